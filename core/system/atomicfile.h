#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace memoral {

// The one way this program writes a file. The bytes go to a temporary file beside path,
// which is flushed and synced (each step checked) and only then renamed over path. So
// either the whole new file is in place, or the old file (if any) stays byte for byte and
// no temporary is left. On failure *error, when given, says why in Russian, naming the
// file: "Не удалось записать файл «/a/b.qls»: на диске нет места."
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

} // namespace memoral
