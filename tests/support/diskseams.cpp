/*
 * Each object puts itself in as its thread's disk access and passes calls on to the one it
 * replaced, or to the system's when there was none.
 */
#include "tests/support/diskseams.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace memoral {

ScopedDiskAccess::ScopedDiskAccess()
    : outer_(SetThreadDiskAccess(this))
{
}

// Seams must end in reverse order of creation, on the thread that made them.
ScopedDiskAccess::~ScopedDiskAccess()
{
    SetThreadDiskAccess(outer_);
}

ssize_t ScopedDiskAccess::Write(int fd, const char* data, size_t size)
{
    return (outer_ != nullptr ? *outer_ : SystemDiskAccess()).Write(fd, data, size);
}

int ScopedDiskAccess::SyncFolder(int fd, const QString& folder)
{
    return (outer_ != nullptr ? *outer_ : SystemDiskAccess()).SyncFolder(fd, folder);
}

ssize_t ScopedDiskRoom::Write(int fd, const char* data, size_t size)
{
    // With room for 10 bytes, a write of 16 returns 10 and the next one fails.
    const size_t fits = static_cast<size_t>(std::min<qint64>(qint64(size), room_));
    if (fits == 0 && size > 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = ScopedDiskAccess::Write(fd, data, fits);
    if (written > 0) {
        room_ -= written;
    }
    return written;
}

int ScopedFolderSync::SyncFolder(int fd, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a missing folder, so the given path is recorded then.
    folders_.append(canonical.isEmpty() ? folder : canonical);
    return error_ != 0 ? error_ : ScopedDiskAccess::SyncFolder(fd, folder);
}

} // namespace memoral
