#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace memoral {

// The one way this program writes a file. The bytes go to a temporary file beside path,
// which is flushed and synced (each step checked) and only then renamed over path. So
// either the whole new file is in place, or the old file (if any) stays byte for byte and
// no temporary is left. On failure *error, when given, says why in Russian, naming the
// file: "Не удалось записать файл «/a/b.qls»: на диске нет места." The folder is synced
// after the rename, so that the change survives a power loss; should that fail, the new
// file is in place, but the write is reported as failed all the same.
[[nodiscard]] bool WriteFileAtomically(
    const QString& path, QByteArrayView bytes, QString* error = nullptr);

// Test seam: a disk that runs full. While one lives, the atomic writes of its thread may
// put only `room` more bytes into their temporary files in all; the write that goes
// beyond stores what still fits and fails with ENOSPC, as the system's write would.
class ScopedDiskRoom
{
public:
    explicit ScopedDiskRoom(qint64 room);
    ~ScopedDiskRoom();
    ScopedDiskRoom(const ScopedDiskRoom&) = delete;
    ScopedDiskRoom& operator=(const ScopedDiskRoom&) = delete;

    qint64 Room() const { return room_; }

private:
    friend class DiskRoomWriter;
    qint64 room_;
    ScopedDiskRoom* outer_;
};

// Test seam: the folder syncs after the renames of the atomic writes of its thread. While
// one lives, each is recorded with its folder (canonical), and, when error is not 0, fails
// with it instead of syncing, as the system's fsync would.
class ScopedFolderSync
{
public:
    explicit ScopedFolderSync(int error = 0);
    ~ScopedFolderSync();
    ScopedFolderSync(const ScopedFolderSync&) = delete;
    ScopedFolderSync& operator=(const ScopedFolderSync&) = delete;

    const QStringList& Folders() const { return folders_; }

private:
    friend int SyncFolder(const QString& folder);
    int error_;
    QStringList folders_;
    ScopedFolderSync* outer_;
};

} // namespace memoral
