#include "core/system/atomicfile.h"

#include "core/system/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>

namespace memoral {

namespace {

thread_local ScopedDiskRoom* ActiveDiskRoom = nullptr;
thread_local ScopedFolderSync* ActiveFolderSync = nullptr;

// How much of a large file is written before it is sent on to the disk.
constexpr qint64 StartWritingEvery = 4 * 1024 * 1024;

QString Failure(const QString& path, const QString& reason)
{
    return QStringLiteral("Не удалось записать файл «%1»: %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The reason of the step that just failed. errno is read first, before anything else can
// change it; Qt keeps it intact while it records the error. A step that failed without
// errno (Qt's own checks) is explained by Qt.
QString StepReason(int error, const QFileDevice& file)
{
    if (error == ENOENT) {
        return QStringLiteral("папка файла не существует");
    }
    if (error != 0) {
        return FileErrorReason(error);
    }
    const QString qt = file.errorString();
    return qt.isEmpty() ? FileErrorReason(0) : qt;
}

// Holds the file at a path (if any) from its creation, and lets go of it when it ends: a
// large one on a thread of its own.
class OldFile
{
public:
    explicit OldFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC))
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

} // namespace

// Passes writes on to the temporary file until the room of the ScopedDiskRoom (if any) is
// used up.
class DiskRoomWriter
{
public:
    static ScopedDiskRoom* Active() { return ActiveDiskRoom; }

    static qint64 Write(ScopedDiskRoom* room, QIODevice& target, const char* data, qint64 size)
    {
        if (room == nullptr) {
            return target.write(data, size);
        }
        const qint64 fits = std::min(size, room->room_);
        const qint64 written = fits > 0 ? target.write(data, fits) : 0;
        if (written > 0) {
            room->room_ -= written;
        }
        if (written != size) {
            errno = ENOSPC;
            return written > 0 ? written : -1;
        }
        return written;
    }
};

ScopedDiskRoom::ScopedDiskRoom(qint64 room)
    : room_(room)
    , outer_(ActiveDiskRoom)
{
    ActiveDiskRoom = this;
}

ScopedDiskRoom::~ScopedDiskRoom()
{
    ActiveDiskRoom = outer_;
}

ScopedFolderSync::ScopedFolderSync(int error)
    : error_(error)
    , outer_(ActiveFolderSync)
{
    ActiveFolderSync = this;
}

ScopedFolderSync::~ScopedFolderSync()
{
    ActiveFolderSync = outer_;
}

// Syncs the folder, so that the rename in it survives a power loss; the error number of a
// sync that failed, or 0. A folder that cannot be opened for it tells nothing about the
// write, and neither do EINVAL and EROFS (a folder that cannot be synced at all).
int SyncFolder(const QString& folder)
{
    if (ScopedFolderSync* const seam = ActiveFolderSync) {
        seam->folders_.append(folder);
        if (seam->error_ != 0) {
            return seam->error_;
        }
    }
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    return result != 0 && error != EINVAL && error != EROFS ? error : 0;
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    AtomicFileWriter file(path);
    file.Write(bytes);
    return file.Commit(error);
}

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : path_(path)
    , room_(DiskRoomWriter::Active())
{
    // A folder or a loop of links at path: say so, rather than what renaming onto it
    // would report.
    if (const QString reason = NotAFileReason(path); !reason.isEmpty()) {
        Fail(reason);
        return;
    }
    // Unbuffered: every byte reaches the system in write() itself, so its error shows up
    // there. (Through Qt's buffer a small file would only be written by the flush inside
    // commit(), which does not look at that flush's result and would rename a cut or empty
    // file into place.)
    file_ = std::make_unique<QSaveFile>(path);
    errno = 0;
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Fail(StepReason(errno, *file_));
    }
}

// A temporary not committed goes with its QSaveFile.
AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::Fail(const QString& reason)
{
    if (failure_.isEmpty()) {
        failure_ = Failure(path_, reason);
    }
}

bool AtomicFileWriter::Write(QByteArrayView bytes)
{
    if (!Ok()) {
        return false;
    }
    errno = 0;
    const qint64 written = DiskRoomWriter::Write(room_, *file_, bytes.data(), bytes.size());
    if (written != bytes.size()) {
        // A short count comes without an error of Qt's: only errno tells why.
        Fail(StepReason(errno, *file_));
        return false;
    }
    // A large file goes to the disk while the rest is still being written, so that the
    // sync before the rename has little left to wait for. Errors come back from that sync.
    written_ += written;
    if (written_ - sent_ >= StartWritingEvery) {
        ::sync_file_range(file_->handle(), sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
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
    // Nothing is left in a buffer, but a flush costs nothing and keeps this right should
    // the file ever be opened buffered.
    errno = 0;
    if (!file_->flush()) {
        Fail(StepReason(errno, *file_));
        return failed();
    }
    // Space a file system only claims when the data goes to the disk (network shares,
    // some quotas) fails here rather than in write(). commit() syncs too, but does not
    // look at the result. EINVAL and EROFS: a file that cannot be synced at all.
    if (::fdatasync(file_->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        Fail(StepReason(errno, *file_));
        return failed();
    }
    // The file replaced leaves the system's cache when its last user lets go of it, which
    // for a large file costs a good part of what writing it did: it is held over the rename
    // and let go of on a thread of its own, so the save does not wait for that.
    const OldFile replaced(path_);
    errno = 0;
    if (!file_->commit()) {
        Fail(StepReason(errno, *file_));
        return failed();
    }
    // The folder of the file written, where a link at path leads there.
    const QString target = QFileInfo(path_).canonicalFilePath();
    const int syncError = SyncFolder(QFileInfo(target.isEmpty() ? path_ : target).absolutePath());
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
