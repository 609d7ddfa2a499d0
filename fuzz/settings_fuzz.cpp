// libFuzzer target for the settings file decoder: any bytes decode without a crash, and
// what was decoded comes back unchanged through the encoder and the decoder.

#include "core/settings/settingsfile.h"

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using memoral::Settings;
using memoral::SettingsFile;
using memoral::SettingsRecordSize;
using memoral::WatchEntrySize;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "settings_fuzz: %s\n", what);
        __builtin_trap();
    }
}

constexpr qsizetype CountOffset = SettingsRecordSize;
constexpr qsizetype EntriesOffset = CountOffset + 4;
constexpr qsizetype SizesLength = 6 * 4;
constexpr qsizetype FlagCount = 6;

// Times are compared bit for bit: a NaN read from the file must come back as it was.
bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool SameRecord(const Settings& a, const Settings& b)
{
    return a.FixedPeriod == b.FixedPeriod && a.InOrder == b.InOrder && a.NoRepeats == b.NoRepeats
        && a.TrayOnStart == b.TrayOnStart && a.RepeatUntilRight == b.RepeatUntilRight
        && a.LowScoreFirst == b.LowScoreFirst && a.Reserved[0] == b.Reserved[0]
        && a.Reserved[1] == b.Reserved[1] && SameBits(a.Period, b.Period)
        && SameBits(a.PeriodMin, b.PeriodMin) && SameBits(a.PeriodMax, b.PeriodMax)
        && SameBits(a.CheckEvery, b.CheckEvery);
}

bool Same(const SettingsFile& a, const SettingsFile& b)
{
    return a.Record.has_value() == b.Record.has_value()
        && (!a.Record || SameRecord(*a.Record, *b.Record)) && a.WatchList == b.WatchList
        && a.Width == b.Width && a.Height == b.Height && a.TreeWidth == b.TreeWidth
        && a.Column0 == b.Column0 && a.Column1 == b.Column1 && a.Column2 == b.Column2;
}

bool HasAllSizes(const SettingsFile& f)
{
    return f.Width && f.Height && f.TreeWidth && f.Column0 && f.Column1 && f.Column2;
}

int32_t StoredCount(const QByteArray& bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t { static_cast<uint8_t>(bytes[CountOffset + i]) } << (8 * i);
    return static_cast<int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace memoral;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SettingsFile decoded = DecodeSettingsFile(bytes);

    // What is there is read, in file order, and nothing beyond the end.
    Require(decoded.Record.has_value() == (bytes.size() >= SettingsRecordSize), "record");
    qsizetype sizesAt = -1;
    if (bytes.size() >= EntriesOffset) {
        const qsizetype wanted = std::max<int32_t>(StoredCount(bytes), 0);
        const qsizetype present = (bytes.size() - EntriesOffset) / WatchEntrySize;
        Require(static_cast<qsizetype>(decoded.WatchList.size()) == std::min(wanted, present),
            "entry count");
        if (wanted <= present)
            sizesAt = EntriesOffset + wanted * WatchEntrySize;
    } else {
        Require(decoded.WatchList.empty(), "entries without a count");
    }
    for (const std::string& name : decoded.WatchList)
        Require(name.size() < static_cast<size_t>(WatchEntrySize), "name longer than its entry");
    Require(
        HasAllSizes(decoded) == (sizesAt >= 0 && bytes.size() >= sizesAt + SizesLength), "sizes");

    // The encoder wants every optional; a missing one takes a value of its own here.
    SettingsFile filled = decoded;
    if (!filled.Record)
        filled.Record = Settings {};
    for (auto* value : { &filled.Width, &filled.Height, &filled.TreeWidth, &filled.Column0,
             &filled.Column1, &filled.Column2 }) {
        if (!*value)
            *value = 0;
    }
    const QByteArray encoded = EncodeSettingsFile(filled);
    Require(encoded.size()
            == EntriesOffset + static_cast<qsizetype>(filled.WatchList.size()) * WatchEntrySize
                + SizesLength,
        "encoded length");

    // Every field read, and every field filled in, comes back as it went in.
    const SettingsFile again = DecodeSettingsFile(encoded);
    Require(Same(again, filled), "decode after encode differs");
    Require(EncodeSettingsFile(again) == encoded, "encoding is not stable");

    // A complete file comes back byte for byte, except for the six flags (any non-zero byte
    // reads as true, which is written as 1), the unused tails of the entries (written as
    // zeros) and a negative count (written as the zero entries it stands for).
    if (decoded.Record && HasAllSizes(decoded)) {
        const bool negativeCount = StoredCount(bytes) < 0;
        for (qsizetype i = 0; i < encoded.size(); ++i) {
            if (i < FlagCount) {
                Require(encoded[i] == (bytes[i] != 0 ? 1 : 0), "a flag changed");
                continue;
            }
            if (i >= CountOffset && i < EntriesOffset && negativeCount)
                continue;
            if (i >= EntriesOffset && i < encoded.size() - SizesLength) {
                const qsizetype entry = (i - EntriesOffset) / WatchEntrySize;
                const qsizetype at = (i - EntriesOffset) % WatchEntrySize;
                if (at > static_cast<qsizetype>(decoded.WatchList[entry].size())) {
                    Require(encoded[i] == 0, "unused entry bytes not zero");
                    continue;
                }
            }
            Require(encoded[i] == bytes[i], "a byte of a complete file changed");
        }
    }
    return 0;
}
