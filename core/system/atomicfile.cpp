#include "core/system/atomicfile.h"

#include "core/system/diskaccess.h"
#include "core/system/fileerror.h"
#include "core/system/otherusers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace memoral {

namespace {

thread_local DiskAccess* ThreadDiskAccess = nullptr;

// How much of a large file is written before it is sent on to the disk.
constexpr qint64 StartWritingEvery = 4 * 1024 * 1024;

// Links followed at most on the way to the file, as the system's own limit.
constexpr int MaxLinks = 40;

class System final : public DiskAccess
{
public:
    ssize_t Write(int fd, const char* data, size_t size) override
    {
        return ::write(fd, data, size);
    }

    // A folder that cannot be opened for it tells nothing about the write, and neither do
    // EINVAL and EROFS (a folder that cannot be synced at all).
    int SyncFolder(int fd, const QString&) override
    {
        if (fd < 0) {
            return 0;
        }
        if (::fsync(fd) == 0) {
            return 0;
        }
        return errno != EINVAL && errno != EROFS ? errno : 0;
    }
};

QString Failure(const QString& path, const QString& reason)
{
    return QStringLiteral("Не удалось записать файл «%1»: %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString StepReason(int error)
{
    return error == ENOENT ? QStringLiteral("папка файла не существует") : FileErrorReason(error);
}

// Holds the file at a place (if any) from its creation, and lets go of it when it ends: a
// large one on a thread of its own.
class OldFile
{
public:
    OldFile(int folder, const char* name)
        : fd_(::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC))
    {
    }
    ~OldFile()
    {
        if (fd_ < 0) {
            return;
        }
        struct stat about
        {
        };
        if (::fstat(fd_, &about) == 0 && about.st_size >= LetGoAside) {
            try {
                std::thread([fd = fd_] { ::close(fd); }).detach();
                return;
            } catch (const std::system_error&) {
                // No thread to be had: let go of it here.
            }
        }
        ::close(fd_);
    }
    OldFile(const OldFile&) = delete;
    OldFile& operator=(const OldFile&) = delete;

private:
    // Smaller files go at once.
    static constexpr off_t LetGoAside = 8 * 1024 * 1024;
    const int fd_;
};

// Where a write to path goes: the folder opened, the name in it, and what is there now.
struct Target
{
    int folder = -1;
    bool syncable = false; // the folder is open for reading, so it can be synced
    QByteArray folderPath;
    QByteArray name;
    bool exists = false;
    mode_t mode = 0;
    QString refusal; // why nothing can be written there; empty when it can
};

QByteArray ReadLink(int folder, const QByteArray& name)
{
    QByteArray target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.constData(), target.data(), target.size());
        if (length < 0) {
            return {};
        }
        if (length < target.size()) {
            target.truncate(length);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// Follows path to the file it names, link by link, refusing a link that someone other than
// this user could have put there.
Target Resolve(const QString& path)
{
    Target t;
    if (path.isEmpty()) {
        t.refusal = FileErrorReason(ENOENT);
        return t;
    }
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const uid_t user = ::geteuid();
    for (int links = 0; links <= MaxLinks; ++links) {
        const qsizetype slash = current.lastIndexOf('/');
        t.folderPath = slash <= 0 ? QByteArray("/") : current.left(slash);
        t.name = current.mid(slash + 1);
        if (t.folder >= 0) {
            ::close(t.folder);
        }
        t.folder = ::open(t.folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        t.syncable = t.folder >= 0;
        if (t.folder < 0 && errno == EACCES) {
            // A folder this user may enter and write, but not list.
            t.folder = ::open(t.folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        if (t.folder < 0) {
            t.refusal = StepReason(errno);
            return t;
        }
        if (t.name.isEmpty() || t.name == "." || t.name == "..") {
            t.refusal = FileErrorReason(EISDIR);
            return t;
        }
        struct stat st
        {
        };
        if (::fstatat(t.folder, t.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                t.refusal = FileErrorReason(errno);
            }
            return t;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat folder
            {
            };
            if (st.st_uid != user) {
                t.refusal = QStringLiteral("это символическая ссылка другого пользователя, а по "
                                           "чужим ссылкам программа файлы не записывает");
                return t;
            }
            if (::fstat(t.folder, &folder) != 0 || OthersCanReplaceIn(folder, user)) {
                t.refusal = QStringLiteral("это символическая ссылка в папке, куда могут писать "
                                           "другие пользователи, а по таким ссылкам программа "
                                           "файлы не записывает");
                return t;
            }
            const QByteArray target = ReadLink(t.folder, t.name);
            if (target.isEmpty()) {
                t.refusal = FileErrorReason(errno);
                return t;
            }
            current = target.startsWith('/') ? target : t.folderPath + '/' + target;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            t.refusal = FileErrorReason(EISDIR);
        } else if (!S_ISREG(st.st_mode)) {
            t.refusal = QStringLiteral("это не обычный файл, а устройство, канал или сокет");
        } else {
            t.exists = true;
            t.mode = st.st_mode;
        }
        return t;
    }
    t.refusal = FileErrorReason(ELOOP);
    return t;
}

// A name beside the file that nothing else uses, as Qt's QSaveFile makes them.
QByteArray TemporaryName(const QByteArray& name)
{
    static constexpr char Letters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray temporary = name + '.';
    for (int i = 0; i < 6; ++i) {
        temporary += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    }
    return temporary;
}

} // namespace

DiskAccess& SystemDiskAccess()
{
    static System system;
    return system;
}

DiskAccess* SetThreadDiskAccess(DiskAccess* access)
{
    DiskAccess* const before = ThreadDiskAccess;
    ThreadDiskAccess = access;
    return before;
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    AtomicFileWriter file(path);
    file.Write(bytes);
    return file.Commit(error);
}

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : path_(path)
    , disk_(ThreadDiskAccess != nullptr ? ThreadDiskAccess : &SystemDiskAccess())
{
    Target target = Resolve(path);
    folder_ = std::exchange(target.folder, -1);
    syncable_ = target.syncable;
    if (!target.refusal.isEmpty()) {
        Fail(target.refusal);
        return;
    }
    folderPath_ = QFile::decodeName(target.folderPath);
    name_ = target.name;
    // Written straight with write(): every byte reaches the system in the call itself, so
    // its error shows up there. The temporary is kept from others until it has the old
    // file's permissions; a new file gets the usual ones (the umask applies).
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryName(name_);
        file_ = ::openat(folder_, temporary_.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, target.exists ? 0600 : 0666);
        if (file_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (file_ < 0) {
        temporary_.clear();
        FailStep(errno);
        return;
    }
    if (target.exists) {
        // As QSaveFile: the replaced file's permissions, not its owner.
        (void)::fchmod(file_, target.mode & 0777);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (file_ >= 0) {
        ::close(file_);
    }
    if (!temporary_.isEmpty()) {
        ::unlinkat(folder_, temporary_.constData(), 0);
    }
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

void AtomicFileWriter::Fail(const QString& reason)
{
    if (failure_.isEmpty()) {
        failure_ = Failure(path_, reason);
    }
}

void AtomicFileWriter::FailStep(int error)
{
    Fail(StepReason(error));
}

bool AtomicFileWriter::Write(QByteArrayView bytes)
{
    if (!Ok()) {
        return false;
    }
    const char* data = bytes.data();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = disk_->Write(file_, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A regular file takes at least a byte unless it cannot.
            FailStep(written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // A large file goes to the disk while the rest is still being written, so that the
    // sync before the rename has little left to wait for. Errors come back from that sync.
    written_ += bytes.size();
    if (written_ - sent_ >= StartWritingEvery) {
        ::sync_file_range(file_, sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
        sent_ = written_;
    }
    return true;
}

bool AtomicFileWriter::Commit(QString* error)
{
    auto failed = [&] {
        if (error != nullptr) {
            *error = failure_;
        }
        return false;
    };
    if (!Ok()) {
        return failed();
    }
    // Space a file system only claims when the data goes to the disk (network shares,
    // some quotas) fails here rather than in write(). EINVAL and EROFS: a file that cannot
    // be synced at all.
    if (::fdatasync(file_) != 0 && errno != EINVAL && errno != EROFS) {
        FailStep(errno);
        return failed();
    }
    // A network share may report a failed write only when the file is closed.
    const int closed = ::close(std::exchange(file_, -1));
    if (closed != 0 && errno != EINTR) {
        FailStep(errno);
        return failed();
    }
    // The file replaced leaves the system's cache when its last user lets go of it, which
    // for a large file costs a good part of what writing it did: it is held over the rename
    // and let go of on a thread of its own, so the save does not wait for that.
    const OldFile replaced(folder_, name_.constData());
    if (::renameat(folder_, temporary_.constData(), folder_, name_.constData()) != 0) {
        FailStep(errno);
        return failed();
    }
    temporary_.clear();
    const int syncError = disk_->SyncFolder(syncable_ ? folder_ : -1, folderPath_);
    if (syncError != 0) {
        failure_ = QStringLiteral("Файл «%1» записан, но изменение папки не удалось сохранить "
                                  "на диске: %2. После сбоя питания файл может вернуться к "
                                  "прежнему содержимому или пропасть.")
                       .arg(QDir::toNativeSeparators(path_), FileErrorReason(syncError));
        return failed();
    }
    return true;
}

} // namespace memoral
