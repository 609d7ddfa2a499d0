#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QSaveFile;

namespace memoral {

class ScopedDiskRoom;

// The one way this program writes a file. The bytes go to a temporary file beside path,
// which is flushed and synced (each step checked) and only then renamed over path. So
// either the whole new file is in place, or the old file (if any) stays byte for byte and
// no temporary is left. On failure *error, when given, says why in Russian, naming the
// file: "Не удалось записать файл «/a/b.qls»: на диске нет места." The folder is synced
// after the rename, so that the change survives a power loss; should that fail, the new
// file is in place, but the write is reported as failed all the same.
[[nodiscard]] bool WriteFileAtomically(
    const QString& path, QByteArrayView bytes, QString* error = nullptr);

// The same write for a file made piece by piece, so that a large file never has to be
// whole in memory: the temporary is opened at once, each Write puts its bytes after the
// earlier ones, and Commit does the rest. The first step that fails is the one reported;
// the writes after it do nothing. Without a Commit that succeeds the old file stays as it
// was, and the temporary goes with the object.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once a step has failed: the bytes are dropped, and so are those of later calls.
    bool Write(QByteArrayView bytes);
    // No step has failed so far.
    bool Ok() const { return failure_.isEmpty(); }
    // Flushes, syncs and renames the temporary over the file, then syncs the folder; false
    // when this or any earlier step failed, with *error as WriteFileAtomically gives it.
    [[nodiscard]] bool Commit(QString* error = nullptr);

private:
    void Fail(const QString& reason);

    QString path_;
    std::unique_ptr<QSaveFile> file_;
    // The full message of the first step that failed.
    QString failure_;
    // The test seam of the thread that started the write.
    ScopedDiskRoom* room_;
    // Bytes written, and how many of them were sent on to the disk.
    qint64 written_ = 0;
    qint64 sent_ = 0;
};

// Test seam: a disk that runs full. While one lives, the atomic writes started on its
// thread may put only `room` more bytes into their temporary files in all; the write that
// goes beyond stores what still fits and fails with ENOSPC, as the system's write would.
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
