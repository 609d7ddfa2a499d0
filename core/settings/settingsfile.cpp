#include "core/settings/settingsfile.h"

#include "core/system/atomicfile.h"
#include "core/system/fileerror.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace memoral {

static_assert(std::numeric_limits<double>::is_iec559, "the file stores IEEE-754 doubles");

namespace {

constexpr int CountOffset = SettingsRecordSize;
constexpr int EntriesOffset = CountOffset + 4;
constexpr int MaxNameLength = WatchEntrySize - 1;

// Every value goes out byte by byte, least significant first, so the file is the same
// whatever the host's byte order and struct layout.
class ByteWriter
{
public:
    explicit ByteWriter(QByteArray& out)
        : m_out(out)
    {
    }

    void Byte(uint8_t value) { m_out.append(static_cast<char>(value)); }
    void Flag(bool value) { Byte(value ? 1 : 0); }
    void UInt(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Int32(int32_t value) { UInt(static_cast<uint32_t>(value), 4); }
    void Double(double value) { UInt(std::bit_cast<uint64_t>(value), 8); }

private:
    QByteArray& m_out;
};

// Reads at fixed offsets; the caller checks that the bytes are there.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray& in)
        : m_in(in)
    {
    }

    bool Has(qsizetype offset, qsizetype width) const
    {
        return offset >= 0 && width >= 0 && offset <= m_in.size() - width;
    }
    uint8_t Byte(qsizetype offset) const { return static_cast<uint8_t>(m_in[offset]); }
    uint64_t UInt(qsizetype offset, int width) const
    {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= uint64_t { Byte(offset + i) } << (8 * i);
        return value;
    }
    int32_t Int32(qsizetype offset) const { return static_cast<int32_t>(UInt(offset, 4)); }
    double Double(qsizetype offset) const { return std::bit_cast<double>(UInt(offset, 8)); }
    const char* Data(qsizetype offset) const { return m_in.constData() + offset; }

private:
    const QByteArray& m_in;
};

void WriteRecord(ByteWriter& w, const Settings& s)
{
    w.Flag(s.FixedPeriod);
    w.Flag(s.InOrder);
    w.Flag(s.NoRepeats);
    w.Flag(s.TrayOnStart);
    w.Flag(s.RepeatUntilRight);
    w.Flag(s.LowScoreFirst);
    w.Byte(s.Reserved[0]);
    w.Byte(s.Reserved[1]);
    w.Double(s.Period);
    w.Double(s.PeriodMin);
    w.Double(s.PeriodMax);
    w.Double(s.CheckEvery);
}

Settings ReadRecord(const ByteReader& r)
{
    Settings s;
    s.FixedPeriod = r.Byte(0) != 0;
    s.InOrder = r.Byte(1) != 0;
    s.NoRepeats = r.Byte(2) != 0;
    s.TrayOnStart = r.Byte(3) != 0;
    s.RepeatUntilRight = r.Byte(4) != 0;
    s.LowScoreFirst = r.Byte(5) != 0;
    s.Reserved[0] = r.Byte(6);
    s.Reserved[1] = r.Byte(7);
    s.Period = r.Double(8);
    s.PeriodMin = r.Double(16);
    s.PeriodMax = r.Double(24);
    s.CheckEvery = r.Double(32);
    return s;
}

void WriteEntry(ByteWriter& w, const std::string& name)
{
    const auto length = static_cast<int>(std::min<size_t>(name.size(), MaxNameLength));
    w.Byte(static_cast<uint8_t>(length));
    for (int i = 0; i < length; ++i)
        w.Byte(static_cast<uint8_t>(name[i]));
    // The unused tail is zeroed so that equal settings give equal files.
    for (int i = length; i < MaxNameLength; ++i)
        w.Byte(0);
}

// The name is exactly the L bytes after the length byte. A zero byte among them is kept
// as a character of the name (no C-string cut), so reading and writing an entry back
// gives the same bytes; whatever lies after the L bytes is ignored.
std::string ReadEntry(const ByteReader& r, qsizetype offset)
{
    const int length = r.Byte(offset); // 0..255: always inside the entry's 256 bytes
    return std::string(r.Data(offset + 1), static_cast<size_t>(length));
}

// The six sizes after the entries, in file order.
template<class File> auto SizeFields(File& file)
{
    return std::array { &file.Width, &file.Height, &file.TreeWidth, &file.Column0, &file.Column1,
        &file.Column2 };
}

} // namespace

QByteArray EncodeSettingsFile(const SettingsFile& file)
{
    QByteArray out;
    ByteWriter w(out);
    WriteRecord(w, file.Record.value_or(Settings {}));
    w.Int32(static_cast<int32_t>(file.WatchList.size()));
    for (const std::string& name : file.WatchList)
        WriteEntry(w, name);
    for (const auto* value : SizeFields(file))
        w.Int32(value->value_or(0));
    return out;
}

SettingsFile DecodeSettingsFile(const QByteArray& bytes)
{
    SettingsFile file;
    const ByteReader r(bytes);
    if (r.Has(0, SettingsRecordSize))
        file.Record = ReadRecord(r);
    if (!r.Has(CountOffset, 4))
        return file;

    // The stored count is only believed as far as whole entries are present. A negative
    // count means no entries, and the sizes follow the count directly.
    const int32_t count = r.Int32(CountOffset);
    const qsizetype wanted = std::max<int32_t>(count, 0);
    const qsizetype present = (bytes.size() - EntriesOffset) / WatchEntrySize;
    const qsizetype entries = std::min(wanted, present);
    file.WatchList.reserve(static_cast<size_t>(entries));
    for (qsizetype i = 0; i < entries; ++i)
        file.WatchList.push_back(ReadEntry(r, EntriesOffset + i * WatchEntrySize));
    if (entries < wanted)
        return file; // the sizes would sit after the missing entries

    qsizetype offset = EntriesOffset + entries * WatchEntrySize;
    for (auto* value : SizeFields(file)) {
        if (!r.Has(offset, 4))
            break;
        *value = r.Int32(offset);
        offset += 4;
    }
    return file;
}

bool WriteSettingsFile(const QString& path, const SettingsFile& file, QString* error)
{
    return WriteFileAtomically(path, EncodeSettingsFile(file), error);
}

std::optional<SettingsFile> ReadSettingsFile(const QString& path)
{
    // Only a regular file is read. A named pipe would hold the start for ever and a device
    // is never opened at all, so they are turned down by their kind first; opening without
    // blocking and looking again at what was opened covers a swap in between.
    if (!NotAFileReason(path).isEmpty())
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    QFile in;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // Read in pieces: asking for the whole limit at once would allocate it up front.
    QByteArray bytes;
    while (bytes.size() < SettingsFileReadLimit) {
        const QByteArray piece
            = in.read(std::min<qint64>(64 * 1024, SettingsFileReadLimit - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (in.error() != QFileDevice::NoError)
        return std::nullopt;
    return DecodeSettingsFile(bytes);
}

} // namespace memoral
