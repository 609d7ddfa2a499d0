#pragma once

// Test seams of the atomic writer (core/system/atomicfile.h): a disk that runs full and a
// folder sync that fails, each put in place for the writes its thread starts.

#include "core/system/diskaccess.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace memoral {

// The writes of a thread reach the disk through the one in place before, so seams nest.
class ScopedDiskAccess : public DiskAccess
{
public:
    ScopedDiskAccess();
    ~ScopedDiskAccess() override;
    ScopedDiskAccess(const ScopedDiskAccess&) = delete;
    ScopedDiskAccess& operator=(const ScopedDiskAccess&) = delete;

    ssize_t Write(int fd, const char* data, size_t size) override;
    int SyncFolder(int fd, const QString& folder) override;

private:
    DiskAccess* outer_;
};

// A disk that runs full. While one lives, the atomic writes started on its thread may put
// only `room` more bytes into their temporary files in all; the write that goes beyond
// stores what still fits and fails with ENOSPC, as the system's write would.
class ScopedDiskRoom final : public ScopedDiskAccess
{
public:
    explicit ScopedDiskRoom(qint64 room)
        : room_(room)
    {
    }

    qint64 Room() const { return room_; }

    ssize_t Write(int fd, const char* data, size_t size) override;

private:
    qint64 room_;
};

// The folder syncs after the renames of the atomic writes of its thread. While one lives,
// each is recorded with its folder (canonical), and, when error is not 0, fails with it
// instead of syncing, as the system's fsync would.
class ScopedFolderSync final : public ScopedDiskAccess
{
public:
    explicit ScopedFolderSync(int error = 0)
        : error_(error)
    {
    }

    const QStringList& Folders() const { return folders_; }

    int SyncFolder(int fd, const QString& folder) override;

private:
    int error_;
    QStringList folders_;
};

} // namespace memoral
