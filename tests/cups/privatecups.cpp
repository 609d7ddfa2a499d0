/*
 * Runs a private cupsd in a temporary folder and lets a caller wait for the files its queues
 * write. The constructor checks the tools, points CUPS_SERVER at a socket in that folder, starts
 * the server and adds the queues q300 and q600, the latter as default; the first step to fail
 * leaves its reason in problem_ and ends the set-up. Waiting is done with inotify and poll rather
 * than by sleeping. An OutputWatch has to be made before the job is sent, since it reports only
 * files closed after that.
 */
#include "tests/cups/privatecups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace memoral::test::cups {

namespace {

// Not owned here: whoever calls SetServer keeps the object alive and passes null before it goes.
PrivateCups* current = nullptr;

// The longest any step waits for its event: generous for a busy machine, and free when
// the event comes at once.
constexpr int StepMs = 60000;

// A queue that takes PDF and passes it through to its file, at the given resolution.
QByteArray Ppd(int dpi)
{
    // Each %1 takes the same number: 300 gives the model "Memoral test printer 300 dpi" and the
    // default 300dpi, which has to be one of the resolutions listed. The filter named in
    // cupsFilter is the script that Start writes to bin/filter, so the two names must agree.
    return QStringLiteral(R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "MEMORAL.PPD"
*Manufacturer: "Memoral"
*Product: "(Memoral test printer)"
*ModelName: "Memoral test printer %1 dpi"
*ShortNickName: "Memoral test printer"
*NickName: "Memoral test printer %1 dpi"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 memoral-pass"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 20 AnySetup *Resolution
*DefaultResolution: %1dpi
*Resolution 150dpi/150 DPI: "<</HWResolution[150 150]>>setpagedevice"
*Resolution 300dpi/300 DPI: "<</HWResolution[300 300]>>setpagedevice"
*Resolution 600dpi/600 DPI: "<</HWResolution[600 600]>>setpagedevice"
*Resolution 1200dpi/1200 DPI: "<</HWResolution[1200 1200]>>setpagedevice"
*CloseUI: *Resolution
)ppd")
        .arg(dpi)
        .toLatin1();
}

// True only when all the bytes were accepted and the permissions set; setting them explicitly
// makes the result independent of the umask.
bool Write(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.setPermissions(permissions);
}

QString Tool(const char* name)
{
    QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // Administration tools often live in the sbin folders, which an ordinary user's PATH may lack.
    // The result stays empty when neither search finds the tool.
    if (found.isEmpty()) {
        found = QStandardPaths::findExecutable(
            QString::fromLatin1(name), { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    }
    return found;
}

// Waits for an event on the inotify descriptor; false when none came in time.
bool WaitForEvent(int fd)
{
    pollfd ready { fd, POLLIN, 0 };
    if (::poll(&ready, 1, StepMs) <= 0)
        return false;
    // Reading takes the events off the queue; left there, they would make the next poll return at
    // once. Their content does not matter, as the caller simply tries to connect again.
    char events[4096];
    return ::read(fd, events, sizeof events) > 0;
}

// Makes a real connection instead of looking for the socket file: the file appears when the server
// binds, but clients are accepted only once it listens.
bool Connects(const QString& socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket);
    // The zeroed structure and a copy one byte shorter than the field keep the path terminated;
    // Linux's 108-byte field leaves 107 bytes for it.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    const bool connected
        = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

PrivateCups::PrivateCups()
{
    if (!folder_.isValid()) {
        problem_ = QStringLiteral("no temporary folder");
        return;
    }
    for (const char* tool : { "cupsd", "lpadmin", "cupsreject", "cupsdisable", "lpstat" }) {
        if (Tool(tool).isEmpty()) {
            problem_ = QStringLiteral("%1 is missing (cups-daemon, cups-client)")
                           .arg(QString::fromLatin1(tool));
            return;
        }
    }
    // Must come before the first lpadmin run, which inherits it; otherwise the queues would be
    // added to the machine's usual server.
    qputenv("CUPS_SERVER", QFile::encodeName(Path(QStringLiteral("cups.sock"))));
    if (!Start())
        return;
    // Needs the running server, since lpadmin sends its requests there. If q300 fails, q600 is not
    // tried.
    if (!AddQueue(QStringLiteral("q300"), false) || !AddQueue(QStringLiteral("q600"), true))
        return;
}

PrivateCups::~PrivateCups()
{
    // The test matters: kill with -1 would signal every process this user may signal, and -1 is
    // what a failed fork or an early exit of the server leaves here.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // Waiting reaps the child and makes sure the server has ended before folder_ is destroyed.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

QString PrivateCups::Path(const QString& name) const
{
    return QDir(folder_.path()).filePath(name);
}

// For q300 this is out/q300.prn. AddQueue's device address and OutputWatch both take the path from
// here, so they name the same file.
QString PrivateCups::Output(const QString& queue) const
{
    return Path(QStringLiteral("out/%1.prn").arg(queue));
}

bool PrivateCups::Start()
{
    // As root, cupsd runs its filters as an unprivileged user, who must reach the folders.
    const bool root = ::getuid() == 0;
    QString user;
    QString group;
    if (root) {
        const passwd* lp = ::getpwnam("lp");
        if (!lp) {
            problem_
                = QStringLiteral("running as root, and there is no user lp for cupsd's filters");
            return false;
        }
        user = QStringLiteral("lp");
        group = QString::number(lp->pw_gid);
    }
    // These flags add up to 0755: other users may enter and read the folder but not write to it.
    QFile::setPermissions(folder_.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    for (const char* sub : { "conf", "spool", "cache", "state", "log", "tmp", "out", "bin/filter",
             "bin/daemon", "bin/backend" }) {
        QDir().mkpath(Path(QString::fromLatin1(sub)));
    }
    // The queues write their files as cupsd's user.
    ::chmod(QFile::encodeName(Path(QStringLiteral("out"))).constData(), 01777);
    const QString socket = Path(QStringLiteral("cups.sock"));
    // The server listens on the socket alone, with no network port, and does not announce its
    // queues. Its policy asks for no login, so lpadmin can run unattended.
    const QByteArray cupsd = QStringLiteral(R"(Listen %1
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)")
                                 .arg(socket)
                                 .toLocal8Bit();
    // FileDevice lets a queue print to a file: address, which cupsd otherwise refuses. The paths
    // are filled in by one arg call, so a percent sign inside one of them is not taken for a
    // placeholder.
    QByteArray files = QStringLiteral(R"(ServerRoot %1
ServerBin %2
RequestRoot %3
CacheDir %4
StateDir %5
TempDir %6
AccessLog %7/access_log
ErrorLog %7/error_log
PageLog %7/page_log
Printcap %5/printcap
FileDevice Yes
)")
                           .arg(Path(QStringLiteral("conf")), Path(QStringLiteral("bin")),
                               Path(QStringLiteral("spool")), Path(QStringLiteral("cache")),
                               Path(QStringLiteral("state")), Path(QStringLiteral("tmp")),
                               Path(QStringLiteral("log")))
                           .toLocal8Bit();
    // Only root can switch to another user; started by anyone else, cupsd stays that user.
    if (root)
        files += QStringLiteral("User %1\nGroup %2\n").arg(user, group).toLocal8Bit();
    const QFile::Permissions readable
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions runnable
        = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // ServerBin points at this bin folder, so the filter and cups-exec must both be present in it.
    // CUPS passes a filter the job's file as the sixth argument, or the job on standard input when
    // there is none.
    if (!Write(Path(QStringLiteral("conf/cupsd.conf")), cupsd, readable)
        || !Write(Path(QStringLiteral("conf/cups-files.conf")), files, readable)
        // The job's file as it came; cupsd starts filters through its cups-exec.
        || !Write(Path(QStringLiteral("bin/filter/memoral-pass")),
            "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n", runnable)
        || !QFile::link(QStringLiteral("/usr/lib/cups/daemon/cups-exec"),
            Path(QStringLiteral("bin/daemon/cups-exec")))) {
        problem_ = QStringLiteral("the server's files could not be written");
        return false;
    }
    // AddQueue builds these names again from the queue's name, so they must stay equal to it.
    if (!Write(Path(QStringLiteral("q300.ppd")), Ppd(300), readable)
        || !Write(Path(QStringLiteral("q600.ppd")), Ppd(600), readable)) {
        problem_ = QStringLiteral("the queues' files could not be written");
        return false;
    }

    // Watched before the start: cupsd logs its listening once the socket takes clients.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ::inotify_add_watch(watch, QFile::encodeName(Path(QStringLiteral("log"))).constData(),
        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
    ::inotify_add_watch(watch, QFile::encodeName(folder_.path()).constData(), IN_CREATE);
    // The strings are made before the fork, so the child needs no allocation, which could hang if
    // another thread held the allocator's lock at that moment.
    const QByteArray program = QFile::encodeName(Tool("cupsd"));
    const QByteArray conf = QFile::encodeName(Path(QStringLiteral("conf/cupsd.conf")));
    const QByteArray filesConf = QFile::encodeName(Path(QStringLiteral("conf/cups-files.conf")));
    const QByteArray log = QFile::encodeName(Path(QStringLiteral("log/cupsd.out")));
    const pid_t parent = ::getpid();
    // The -f option keeps cupsd in the foreground, so pid_ stays the server's own and waitpid and
    // kill reach it.
    pid_ = ::fork();
    if (pid_ == 0) {
        // The server must not outlive a test that crashed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Had the parent died before prctl took effect, no signal would ever come; a changed
        // parent id shows that.
        if (::getppid() != parent)
            ::_exit(127);
        // This file lies in the watched log folder, so output written here also wakes the waiting
        // parent.
        const int output = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (output >= 0) {
            ::dup2(output, 1);
            ::dup2(output, 2);
        }
        ::execl(program.constData(), program.constData(), "-f", "-c", conf.constData(), "-s",
            filesConf.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool ready = false;
    // Connecting comes before waiting, and an event arriving between the two stays queued, so no
    // wake-up is lost. The limit of 60 seconds applies to each wait, not to the whole start.
    while (pid_ > 0 && !(ready = Connects(socket))) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has been reaped and its number may be reused, so the destructor must not
            // signal it.
            pid_ = -1;
            break;
        }
        // After a timeout pid_ stays set, so the destructor still stops the server.
        if (!WaitForEvent(watch))
            break;
    }
    ::close(watch);
    if (!ready) {
        QFile errors(Path(QStringLiteral("log/error_log")));
        errors.open(QIODevice::ReadOnly);
        QFile output(Path(QStringLiteral("log/cupsd.out")));
        output.open(QIODevice::ReadOnly);
        problem_ = QStringLiteral("cupsd did not start: ")
            + QString::fromLocal8Bit(output.readAll())
            + QString::fromLocal8Bit(errors.readAll().right(2000));
        return false;
    }
    return true;
}

bool PrivateCups::AddQueue(const QString& name, bool isDefault)
{
    const QString ppd = Path(name + QStringLiteral(".ppd"));
    if (Run(QStringLiteral("lpadmin"),
            { QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file://") + Output(name), QStringLiteral("-P"), ppd })
            .isNull()) {
        problem_ = QStringLiteral("lpadmin could not add the queue ") + name;
        return false;
    }
    if (isDefault && Run(QStringLiteral("lpadmin"), { QStringLiteral("-d"), name }).isNull()) {
        problem_ = QStringLiteral("lpadmin could not make the queue %1 the default").arg(name);
        return false;
    }
    return true;
}

// A null result means failure and an empty one success without output, which is usual for lpadmin;
// callers must therefore test isNull, not isEmpty.
QString PrivateCups::Run(const QString& tool, const QStringList& arguments) const
{
    QProcess process;
    process.start(Tool(tool.toLatin1().constData()), arguments);
    // waitForFinished is also false when the tool could not be started.
    if (!process.waitForFinished(StepMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return output.isNull() ? QStringLiteral("") : output;
}

// Watches the folder, since the file may not exist yet, and keeps the bare name to tell its
// queue's file from the others. The event comes when a writer closes the file, not at each write.
OutputWatch::OutputWatch(const PrivateCups& server, const QString& queue)
    : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    , name_(QFile::encodeName(QFileInfo(server.Output(queue)).fileName()))
{
    ::inotify_add_watch(fd_,
        QFile::encodeName(QFileInfo(server.Output(queue)).absolutePath()).constData(),
        IN_CLOSE_WRITE);
}

OutputWatch::~OutputWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool OutputWatch::Wait()
{
    // Closings of other files are passed over, and each one starts the time limit anew.
    for (;;) {
        pollfd ready { fd_, POLLIN, 0 };
        if (::poll(&ready, 1, StepMs) <= 0)
            return false;
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        // A failed read gives -1, so the loop is skipped and the wait goes on.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name_ == event->name)
                return true;
            // Events vary in length, as len counts the name with its padding: q300.prn needs 9
            // bytes with its terminator, is padded to 16 and follows a 16-byte header, so the next
            // event starts 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

PrivateCups* Server()
{
    return current;
}

void SetServer(PrivateCups* server)
{
    current = server;
}

} // namespace memoral::test::cups
