#include "app/singleinstance.h"

#include "core/system/privatefolder.h"

#include "core/system/fileerror.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace memoral {

namespace {

const QByteArray activationMessage = QByteArrayLiteral("raise\n");

// Where the guard goes when every name of its own in the temporary folder is taken by others:
// a folder in the user's cache, where no one else can make anything.
QString HomeRuntimeFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("memoral/runtime"));
}

QString RuntimeFolder()
{
    // The session's XDG_RUNTIME_DIR, when Qt finds it fit (this user's, mode 0700).
    const QString session = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!session.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!folder.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(session)) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return folder;
        }
    }
    // Qt's own fallback is one name in the shared temporary folder, which another user can
    // take and let go of at will: while they hold it one copy would go elsewhere, and once
    // they let go the next copy would take it, and two copies would run. The program's own
    // names come with a last resort no one else can take, and a folder one copy made is
    // found by the next wherever it is. Only a real folder of this user is taken.
    return PrivateFolder(
        QDir::tempPath(), QStringLiteral("memoral-%1").arg(getuid()), HomeRuntimeFolder());
}

bool PeerIsThisUser(QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

// A lock file younger than this may belong to a copy that is writing it this moment.
constexpr qint64 LockWriteTimeMs = 5000;

// One copy at a time does what is done to the lock's name beyond Qt's own locking: two
// copies starting at once must not both remove, or the second would remove the first one's
// fresh lock. The turn is a lock on the folder itself, which nothing at any name can get in
// the way of. A folder that cannot be locked at all (some network file systems) is taken as
// it is.
class FolderTurn
{
public:
    explicit FolderTurn(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , held_(fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
    {
    }
    ~FolderTurn()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

    bool Held() const { return held_; }

private:
    const int fd_;
    const bool held_;
};

QString Quoted(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

// What there is at the lock's name when it is anything but a regular file (the folder is
// the user's own, so only the user put it there). Qt locks only regular files it makes
// itself, so none of it is a copy's lock; but Qt reads what it finds there, and a named pipe
// would keep it waiting forever. It is removed, a folder only when empty; what cannot be
// removed is told. busy: another copy is clearing the name this moment.
QString ClearWhatIsNoLock(const QString& folder, const QString& path, bool& busy)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    const FolderTurn turn(folder);
    if (!turn.Held()) {
        busy = true;
        return {};
    }
    if (::lstat(native.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode)) {
        if (::rmdir(native.constData()) == 0)
            return {};
        const int error = errno;
        if (error == ENOTEMPTY || error == EEXIST) {
            return QStringLiteral("Не удалось запустить программу: на месте её файла блокировки %1 "
                                  "находится папка, и в ней есть файлы. Удалите или "
                                  "переименуйте эту папку.")
                .arg(Quoted(path));
        }
        return QStringLiteral("Не удалось запустить программу: на месте её файла блокировки %1 "
                              "находится папка, а удалить её не удалось: %2.")
            .arg(Quoted(path), FileErrorReason(error));
    }
    if (::unlink(native.constData()) == 0)
        return {};
    const int error = errno;
    const QString kind = S_ISLNK(st.st_mode) ? QStringLiteral("символическая ссылка")
        : S_ISFIFO(st.st_mode)               ? QStringLiteral("именованный канал")
        : S_ISSOCK(st.st_mode)               ? QStringLiteral("сокет")
                                             : QStringLiteral("файл устройства");
    return QStringLiteral("Не удалось запустить программу: на месте её файла блокировки %1 "
                          "находится %2, а удалить это не удалось: %3.")
        .arg(Quoted(path), kind, FileErrorReason(error));
}

// A lock file Qt did not take over, judged again. Removed when it can name no running copy:
// a file without a process in it (empty or garbage, as a crash or a power loss between
// creating the file and writing it leaves), or one that names another host (the host's
// name changed after a crash), once older than a copy takes to write its lock. Only a
// file no process holds locked is removed (removeStaleLockFile() takes Qt's own locks on
// it first), so a live copy keeps its lock even when its text is lost. A lock of another
// host that is held, or was written a moment ago, comes back in otherHost.
bool RemoveLockOfNoCopy(QLockFile& lock, const QString& folder, QString& otherHost)
{
    const FolderTurn turn(folder);
    if (!turn.Held())
        return false;
    const QString path = lock.fileName();
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    qint64 pid = 0;
    QString host, application;
    const bool named = lock.getLockInfo(&pid, &host, &application);
    if (named && (host.isEmpty() || host == QSysInfo::machineHostName()))
        return false; // Qt found the process it names alive
    // A time in the future (a clock set back since) is no sign of a copy at work either.
    const qint64 age = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
    if (std::llabs(age) > LockWriteTimeMs && lock.removeStaleLockFile())
        return true;
    if (named)
        otherHost = host;
    return false;
}

void AskFirstCopyToComeForward(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // The first copy may still be starting and not listen yet: then nothing happens.
    if (!socket.waitForConnected(500))
        return;
    socket.write(activationMessage);
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

QString SingleInstance::LockPathIn(const QString& folder)
{
    return folder.isEmpty() ? folder
                            : QDir(folder).filePath(QStringLiteral("MyHSMutex_English.lock"));
}

QString SingleInstance::SocketPathIn(const QString& folder)
{
    return folder.isEmpty() ? folder : QDir(folder).filePath(QStringLiteral("UnicForm"));
}

QString SingleInstance::LockPath()
{
    return LockPathIn(RuntimeFolder());
}

QString SingleInstance::SocketPath()
{
    return SocketPathIn(RuntimeFolder());
}

bool SingleInstance::Acquire()
{
    refusal_.clear();
    // Looked up once: the lock and the socket must share their folder.
    folder_ = RuntimeFolder();
    const QString path = LockPathIn(folder_);
    // No private folder can be had at all: run unguarded rather than refuse to start.
    if (path.isEmpty())
        return true;
    bool busy = false;
    refusal_ = ClearWhatIsNoLock(folder_, path, busy);
    if (!refusal_.isEmpty())
        return false;
    if (busy) {
        // Another copy is starting this very moment and clears the way for itself.
        AskFirstCopyToComeForward(SocketPathIn(folder_));
        return false;
    }
    lock_ = std::make_unique<QLockFile>(path);
    // Only a dead owner makes a lock stale; age alone never does.
    lock_->setStaleLockTime(0);
    bool locked = lock_->tryLock(0);
    QString otherHost;
    if (!locked && lock_->error() == QLockFile::LockFailedError
        && RemoveLockOfNoCopy(*lock_, folder_, otherHost))
        locked = lock_->tryLock(0);
    if (!locked && !otherHost.isEmpty()) {
        lock_.reset();
        refusal_ = QStringLiteral("Программа уже запущена на компьютере «%1»: её файл блокировки "
                                  "%2 занят. Закройте программу там, чтобы запустить её здесь.")
                       .arg(otherHost, Quoted(path));
        return false;
    }
    if (!locked) {
        if (lock_->error() == QLockFile::LockFailedError) {
            lock_.reset();
            AskFirstCopyToComeForward(SocketPathIn(folder_));
            return false;
        }
        // The lock cannot be made at all (no writable runtime folder): run unguarded
        // rather than refuse to start.
        lock_.reset();
        return true;
    }
    AcceptConnections();
    return true;
}

void SingleInstance::AcceptConnections()
{
    // We hold the lock, so a socket file left behind belongs to a dead copy.
    const QString socketPath = SocketPathIn(folder_);
    QLocalServer::removeServer(socketPath);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!PeerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                const QByteArray data = socket->readAll();
                if (data.startsWith(activationMessage.trimmed()))
                    emit ActivationRequested();
                socket->disconnectFromServer();
            });
        }
    });
}

} // namespace memoral
