#pragma once

#include <QString>

#include <cstddef>
#include <sys/types.h>

namespace memoral {

// How the atomic writer (atomicfile.h) reaches the disk: the two steps whose failure the
// system reports and a test wants to bring about. By default the system's own calls; the
// tests put a disk that runs full or a folder sync that fails in their place
// (tests/support/diskseams.h).
class DiskAccess
{
public:
    virtual ~DiskAccess() = default;
    // As write(2): the bytes written, or -1 with errno set.
    virtual ssize_t Write(int fd, const char* data, size_t size) = 0;
    // Syncs the folder (its descriptor, -1 when it could not be opened for that, and its
    // name) after a rename in it: 0, or the error number of a sync that failed.
    virtual int SyncFolder(int fd, const QString& folder) = 0;
};

// The system's calls.
DiskAccess& SystemDiskAccess();

// Puts access (nullptr: the system's) in place for the atomic writes this thread starts
// from now on, and gives back what was in place before. A write keeps what was in place
// when it started, on whatever thread it goes on.
DiskAccess* SetThreadDiskAccess(DiskAccess* access);

} // namespace memoral
