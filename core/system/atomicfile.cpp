#include "core/system/atomicfile.h"

#include "core/system/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace memoral {

namespace {

thread_local ScopedDiskRoom* ActiveDiskRoom = nullptr;
thread_local ScopedFolderSync* ActiveFolderSync = nullptr;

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

} // namespace

// Passes writes on to the temporary file until the room of the thread's ScopedDiskRoom
// is used up.
class DiskRoomWriter
{
public:
    static qint64 Write(QIODevice& target, const char* data, qint64 size)
    {
        ScopedDiskRoom* const room = ActiveDiskRoom;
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
    auto fail = [&](const QString& reason) {
        if (error != nullptr) {
            *error = Failure(path, reason);
        }
        return false;
    };
    // A folder or a loop of links at path: say so, rather than what renaming onto it
    // would report.
    if (const QString reason = NotAFileReason(path); !reason.isEmpty()) {
        return fail(reason);
    }

    // Unbuffered: every byte reaches the system in write() itself, so its error shows up
    // there. (Through Qt's buffer a small file would only be written by the flush inside
    // commit(), which does not look at that flush's result and would rename a cut or empty
    // file into place.)
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return fail(StepReason(errno, file));
    }
    errno = 0;
    const qint64 written = DiskRoomWriter::Write(file, bytes.data(), bytes.size());
    if (written != bytes.size()) {
        // A short count comes without an error of Qt's: only errno tells why. The
        // temporary goes with the QSaveFile.
        return fail(StepReason(errno, file));
    }
    // Nothing is left in a buffer, but a flush costs nothing and keeps this right should
    // the file ever be opened buffered.
    errno = 0;
    if (!file.flush()) {
        return fail(StepReason(errno, file));
    }
    // Space a file system only claims when the data goes to the disk (network shares,
    // some quotas) fails here rather than in write(). commit() syncs too, but does not
    // look at the result. EINVAL and EROFS: a file that cannot be synced at all.
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        return fail(StepReason(errno, file));
    }
    errno = 0;
    if (!file.commit()) {
        return fail(StepReason(errno, file));
    }
    // The folder of the file written, where a link at path leads there.
    const QString target = QFileInfo(path).canonicalFilePath();
    const int syncError = SyncFolder(QFileInfo(target.isEmpty() ? path : target).absolutePath());
    if (syncError != 0) {
        if (error != nullptr) {
            *error = QStringLiteral("Файл «%1» записан, но изменение папки не удалось сохранить "
                                    "на диске: %2. После сбоя питания файл может вернуться к "
                                    "прежнему содержимому или пропасть.")
                         .arg(QDir::toNativeSeparators(path), FileErrorReason(syncError));
        }
        return false;
    }
    return true;
}

} // namespace memoral
