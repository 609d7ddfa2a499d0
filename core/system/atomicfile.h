#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace memoral {

class DiskAccess;

// The one way this program writes a file. The bytes go to a temporary file beside path,
// which is flushed and synced (each step checked) and only then renamed over path. So
// either the whole new file is in place, or the old file (if any) stays byte for byte and
// no temporary is left. On failure *error, when given, says why in Russian, naming the
// file: "Не удалось записать файл «/a/b.qls»: на диске нет места." The folder is synced
// after the rename, so that the change survives a power loss; should that fail, the new
// file is in place, but the write is reported as failed all the same.
//
// A symbolic link at path is followed only where no one else can have put it there: it
// must be this user's own, in a folder where no other user can replace it (one they cannot
// write, or a sticky one of this user's or root's). Any other link is refused with the
// reason, and nothing is written: a link another user planted in a shared folder would
// otherwise make this user replace a file of their choosing. The folder is opened once and
// the file made and renamed inside it, so nothing can be swapped in between.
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
    // The reason of the step that just failed, from errno.
    void FailStep(int error);

    QString path_;
    // The folder the file goes into (path's, or that of the file a link at path leads to),
    // opened once; the file's name in it, and the temporary's.
    int folder_ = -1;
    bool syncable_ = false; // open for reading, so that it can be synced
    QString folderPath_;
    QByteArray name_;
    QByteArray temporary_;
    int file_ = -1;
    // The full message of the first step that failed.
    QString failure_;
    // How this write reaches the disk: what the starting thread had in place.
    DiskAccess* disk_;
    // Bytes written, and how many of them were sent on to the disk.
    qint64 written_ = 0;
    qint64 sent_ = 0;
};

} // namespace memoral
