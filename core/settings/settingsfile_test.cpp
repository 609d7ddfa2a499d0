/*
 * Pins the byte layout of the settings file and how the decoder treats short, damaged or odd
 * input. The first tests work on byte arrays in memory, with expected bytes from a hex literal or
 * from small helpers that do not use the encoder. The later ones go through real files in a
 * temporary folder and cover replacement, paths that are not regular files, the read limit and
 * failed writes. Most offsets follow from one sum: a 40-byte record, a 4-byte count, 256 bytes for
 * each entry, then six 4-byte sizes.
 */
#include "core/settings/settingsfile.h"

#include "core/settings/designsettings.h"
#include "core/settings/timeofday.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

#include <sys/stat.h>

namespace memoral {

// Readable failures instead of raw object bytes.
void PrintTo(const SettingsFile& f, std::ostream* os)
{
    // A missing size prints as '-', so a failure message tells it apart from a stored 0.
    auto opt = [os](const char* name, const std::optional<int32_t>& v) {
        *os << ' ' << name << '=';
        if (v)
            *os << *v;
        else
            *os << '-';
    };
    *os << "{record=";
    if (f.Record) {
        const Settings& s = *f.Record;
        *os << s.FixedPeriod << s.InOrder << s.NoRepeats << s.TrayOnStart << s.RepeatUntilRight
            << s.LowScoreFirst << '/' << int(s.Reserved[0]) << ',' << int(s.Reserved[1]) << '/'
            << s.Period << ',' << s.PeriodMin << ',' << s.PeriodMax << ',' << s.CheckEvery;
    } else {
        *os << '-';
    }
    *os << " entries=" << f.WatchList.size();
    opt("w", f.Width);
    opt("h", f.Height);
    opt("tree", f.TreeWidth);
    opt("c0", f.Column0);
    opt("c1", f.Column1);
    opt("c2", f.Column2);
    *os << '}';
}

namespace {

// The two-entry sample: 44 + 2 * 256 + 24 = 580 bytes once encoded.
SettingsFile TwoEntryFile()
{
    SettingsFile f = DesignSettingsFile();
    f.WatchList = { "notepad.exe", "calc.exe" };
    return f;
}

// Test-side little-endian writer, kept apart from the code under test.
QByteArray Le32(uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
    return b;
}

// Reads four bytes as a little-endian signed number. Each byte goes through uint8_t first; where
// char is signed, 0xF9 would otherwise widen to 0xFFFFFFF9 and overwrite the higher bytes.
int32_t At32(const QByteArray& b, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[offset + i])) << (8 * i);
    return int32_t(v);
}

// Builds one 256-byte entry: length byte, name, then filler. A filler other than zero stands for
// junk that the decoder has to ignore. The name may have at most 255 bytes, or it would not fit
// behind its length byte.
QByteArray Entry(const QByteArray& name, char filler = 0)
{
    QByteArray e(WatchEntrySize, filler);
    e[0] = char(name.size());
    for (int i = 0; i < name.size(); ++i)
        e[1 + i] = name[i];
    return e;
}

// The 24 bytes of sizes in file order; only the first can be varied.
QByteArray Sizes(int32_t first = 761)
{
    QByteArray b;
    for (int32_t v : { first, 497, 161, 245, 230, 45 })
        b += Le32(uint32_t(v));
    return b;
}

// The file a first exit writes with the design values and no watched programs.
const char DefaultFileHex[] = "010100010000"
                              "0000"
                              "1cc7711cc7716c3f" // 0:05:00
                              "176cc1166cc1463f" // 0:01:00
                              "1cc7711cc7716c3f" // 0:05:00
                              "111111111111613f" // 0:03:00
                              "00000000"
                              "f9020000" // 761
                              "f1010000" // 497
                              "a1000000" // 161
                              "f5000000" // 245
                              "e6000000" // 230
                              "2d000000"; // 45

TEST(SettingsFile, DefaultFileIsExactly68KnownBytes)
{
    const QByteArray golden = QByteArray::fromHex(DefaultFileHex);
    ASSERT_EQ(golden.size(), 68);
    // Compared as hex text so that a mismatch is readable in the failure message.
    EXPECT_EQ(EncodeSettingsFile(DesignSettingsFile()).toHex(), golden.toHex());
    EXPECT_EQ(DecodeSettingsFile(golden), DesignSettingsFile());
}

TEST(SettingsFile, TwoEntriesLayout)
{
    const QByteArray b = EncodeSettingsFile(TwoEntryFile());
    // The count sits at 40, the first entry at 44, the second at 44 + 256 = 300 and the sizes at
    // 556.
    ASSERT_EQ(b.size(), 580);
    EXPECT_EQ(At32(b, 40), 2);
    EXPECT_EQ(uint8_t(b[44]), 11);
    EXPECT_EQ(b.mid(45, 11), QByteArray("notepad.exe"));
    // The rest of the first entry, from the end of its 11-byte name to the start of the second
    // entry, has to be zero.
    EXPECT_EQ(b.mid(56, 300 - 56), QByteArray(300 - 56, '\0'));
    EXPECT_EQ(uint8_t(b[300]), 8);
    EXPECT_EQ(b.mid(301, 8), QByteArray("calc.exe"));
    EXPECT_EQ(b.mid(309, 556 - 309), QByteArray(556 - 309, '\0'));
    EXPECT_EQ(b.mid(556), Sizes());
    EXPECT_EQ(DecodeSettingsFile(b), TwoEntryFile());
}

TEST(SettingsFile, LongNamesAreCutTo255Bytes)
{
    struct Case
    {
        size_t length;
        size_t stored;
    };
    // 255 is the most a length byte can hold. A length of 256 is the telling case: stored without
    // the cut it would wrap to 0 and the name would be lost.
    for (const Case c :
        { Case { 300, 255 }, Case { 256, 255 }, Case { 255, 255 }, Case { 0, 0 } }) {
        SCOPED_TRACE(c.length);
        std::string name;
        // A running alphabet rather than one repeated letter, so that a shifted copy would show.
        for (size_t i = 0; i < c.length; ++i)
            name += char('a' + i % 26);
        SettingsFile f = DesignSettingsFile();
        f.WatchList = { name };
        const QByteArray b = EncodeSettingsFile(f);
        ASSERT_EQ(b.size(), 68 + 256);
        EXPECT_EQ(uint8_t(b[44]), c.stored);
        EXPECT_EQ(b.mid(45, c.stored), QByteArray::fromStdString(name.substr(0, c.stored)));
        // The sizes start at 300 for all four lengths, because an entry takes 256 bytes however
        // short its name is.
        EXPECT_EQ(b.mid(300), Sizes());
        const SettingsFile back = DecodeSettingsFile(b);
        ASSERT_EQ(back.WatchList.size(), 1u);
        EXPECT_EQ(back.WatchList[0], name.substr(0, c.stored));
        EXPECT_EQ(back.Width, 761);
    }
}

TEST(SettingsFile, Windows1251NameBytesAreKept)
{
    const std::string name = "\xE1\xEB\xEE\xEA\xED\xEE\xF2.exe"; // "блокнот.exe"
    SettingsFile f = DesignSettingsFile();
    f.WatchList = { name };
    const QByteArray b = EncodeSettingsFile(f);
    // The length byte counts Windows-1251 bytes: seven letters and ".exe" make 11.
    EXPECT_EQ(b.mid(44, 1 + 11), QByteArray("\x0B\xE1\xEB\xEE\xEA\xED\xEE\xF2.exe"));
    EXPECT_EQ(DecodeSettingsFile(b).WatchList, std::vector<std::string> { name });
}

TEST(SettingsFile, TreeWidthIsCarriedAsStored)
{
    SettingsFile f = DesignSettingsFile();
    f.TreeWidth = 400;
    const QByteArray b = EncodeSettingsFile(f);
    // Offset 52 is the count at 40 plus its 4 bytes, then 4 bytes each for width and height.
    EXPECT_EQ(At32(b, 52), 400);
    EXPECT_EQ(DecodeSettingsFile(b).TreeWidth, 400);
}

TEST(SettingsFile, RoundTripOfUnusualValues)
{
    SettingsFile f;
    Settings s;
    s.FixedPeriod = false;
    s.InOrder = true;
    s.NoRepeats = true;
    s.TrayOnStart = false;
    s.RepeatUntilRight = true;
    s.LowScoreFirst = true;
    s.Reserved[0] = 0xAB;
    s.Reserved[1] = 0xCD;
    // A date part in front of the time has to survive, since the decoder does not reduce the value
    // to a time of day.
    s.Period = 45000 + TimeValue(1, 2, 3);
    s.PeriodMin = -2.75;
    s.PeriodMax = 1e300;
    s.CheckEvery = -0.0;
    f.Record = s;
    // An empty name, a name with a zero byte inside, one of the full 255 bytes and an ordinary
    // one. The explicit length 3 keeps the "b" after the zero.
    f.WatchList = { "", std::string("a\0b", 3), std::string(255, '\xFF'), "x.exe" };
    f.Width = -1;
    f.Height = INT32_MIN;
    f.TreeWidth = INT32_MAX;
    // A stored 0 has to come back as a set value, not as a missing one.
    f.Column0 = 0;
    f.Column1 = 0x12345678;
    f.Column2 = -300;
    const QByteArray b = EncodeSettingsFile(f);
    ASSERT_EQ(b.size(), 68 + 256 * 4);
    EXPECT_EQ(uint8_t(b[6]), 0xAB);
    EXPECT_EQ(uint8_t(b[7]), 0xCD);
    EXPECT_EQ(b.mid(0, 6), QByteArray::fromHex("000101000101"));
    const SettingsFile back = DecodeSettingsFile(b);
    EXPECT_EQ(back, f);
    // Needed besides the comparison above, because -0.0 == 0.0 and a lost sign would go unnoticed
    // there.
    EXPECT_TRUE(std::signbit(back.Record->CheckEvery));
    EXPECT_EQ(EncodeSettingsFile(back), b);
}

// For every prefix of a real file, exactly the fields whose bytes are all there come back.
TEST(SettingsFile, EveryCutDecodesTheCompleteFields)
{
    const SettingsFile full = TwoEntryFile();
    const QByteArray b = EncodeSettingsFile(full);
    // Member pointers in file order, so that index i also gives the offset of the size within the
    // file.
    const std::optional<int32_t> SettingsFile::*sizes[]
        = { &SettingsFile::Width, &SettingsFile::Height, &SettingsFile::TreeWidth,
              &SettingsFile::Column0, &SettingsFile::Column1, &SettingsFile::Column2 };
    for (qsizetype length = 0; length <= b.size(); ++length) {
        SCOPED_TRACE(length);
        const SettingsFile got = DecodeSettingsFile(b.left(length));
        EXPECT_EQ(got.Record.has_value(), length >= 40);
        if (got.Record) {
            EXPECT_EQ(*got.Record, *full.Record);
        }
        // An entry counts only when all its 256 bytes are present: a cut at 299 gives none, a cut
        // at 300 gives one.
        const size_t entries = length < 44 ? 0 : std::min<size_t>(2, (length - 44) / 256);
        ASSERT_EQ(got.WatchList.size(), entries);
        for (size_t i = 0; i < entries; ++i)
            EXPECT_EQ(got.WatchList[i], full.WatchList[i]);
        for (int i = 0; i < 6; ++i) {
            // Size i ends at 556 + 4 * (i + 1), so the width needs 560 bytes and the last size
            // needs all 580.
            const bool complete = entries == 2 && length >= 556 + 4 * (i + 1);
            EXPECT_EQ(got.*sizes[i], complete ? full.*sizes[i] : std::nullopt) << "size " << i;
        }
    }
}

// One damaged file with what should still be readable: the number of entries, and the first size
// if the sizes can be reached.
struct DamagedCase
{
    const char* name;
    QByteArray bytes;
    size_t entries;
    std::optional<int32_t> width; // the first size; the others follow it in these cases
};

TEST(SettingsFile, DamagedFiles)
{
    const QByteArray record = QByteArray::fromHex(DefaultFileHex).left(40);
    const QByteArray one = Entry("a.exe");
    // The entries read are the smaller of the stored count and the whole entries present. With a
    // count of 3, two entries and the sizes, (512 + 24) / 256 = 2 are read, and the sizes are left
    // missing because their place lies after a third entry. A count that is too small cannot be
    // noticed: the next entry is taken for sizes, and its first bytes 05 'a' '.' 'e' become the
    // width.
    const DamagedCase cases[] = {
        { "negative count, sizes follow the count", record + Le32(uint32_t(-1)) + Sizes(), 0, 761 },
        { "most negative count", record + Le32(0x80000000u) + Sizes(), 0, 761 },
        { "negative count, nothing after it", record + Le32(uint32_t(-7)), 0, std::nullopt },
        { "huge count, one entry and sizes", record + Le32(0x7fffffffu) + one + Sizes(), 1,
            std::nullopt },
        { "huge count, nothing after it", record + Le32(0x7fffffffu), 0, std::nullopt },
        { "count one too many", record + Le32(3) + one + one + Sizes(), 2, std::nullopt },
        { "count one too few reads the next entry as sizes", record + Le32(1) + one + one, 1,
            At32(one, 0) },
        { "trailing junk is ignored", record + Le32(1) + one + Sizes() + QByteArray(100, 'z'), 1,
            761 },
        { "count cut in half", record + QByteArray("\x01\x00", 2), 0, std::nullopt },
        { "record cut short", record.left(39), 0, std::nullopt },
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsFile got = DecodeSettingsFile(c.bytes);
        // The record depends only on its own 40 bytes, whatever damage follows it.
        EXPECT_EQ(got.Record.has_value(), c.bytes.size() >= 40);
        ASSERT_EQ(got.WatchList.size(), c.entries);
        for (const std::string& name : got.WatchList)
            EXPECT_EQ(name, "a.exe");
        EXPECT_EQ(got.Width, c.width);
        // In these cases either all six sizes have bytes behind them or none is read, so the last
        // one must agree with the first.
        EXPECT_EQ(got.Column2.has_value(), c.width.has_value());
    }
}

TEST(SettingsFile, AnyNonZeroFlagByteIsTrueAndReservedBytesAreKept)
{
    QByteArray b = QByteArray::fromHex(DefaultFileHex);
    // Flag bytes other than 0 and 1, some with the top bit set, to show that the test is "not
    // zero" and not "equals 1".
    const char flags[] = { 0x05, char(0xFF), 0x00, char(0x80), 0x02, 0x00 };
    for (int i = 0; i < 6; ++i)
        b[i] = flags[i];
    b[6] = char(0x5A);
    b[7] = char(0xA5);
    const SettingsFile got = DecodeSettingsFile(b);
    ASSERT_TRUE(got.Record);
    const Settings& s = *got.Record;
    EXPECT_TRUE(s.FixedPeriod);
    EXPECT_TRUE(s.InOrder);
    EXPECT_FALSE(s.NoRepeats);
    EXPECT_TRUE(s.TrayOnStart);
    EXPECT_TRUE(s.RepeatUntilRight);
    EXPECT_FALSE(s.LowScoreFirst);
    EXPECT_EQ(s.Reserved[0], 0x5A);
    EXPECT_EQ(s.Reserved[1], 0xA5);
    // Written back, the flags become 1/0 and the reserved bytes stay.
    EXPECT_EQ(EncodeSettingsFile(got).left(8).toHex(),
        QByteArray("010100010100"
                   "5aa5"));
}

TEST(SettingsFile, NameIsTheStoredLengthEvenWithAZeroByteInside)
{
    // The explicit length 5 carries the zero byte into the name, and the 'q' filler marks what
    // lies beyond it.
    QByteArray entry = Entry(QByteArray("ab\0cd", 5), 'q'); // junk after the name
    const QByteArray b = QByteArray::fromHex(DefaultFileHex).left(40) + Le32(1) + entry + Sizes();
    const SettingsFile got = DecodeSettingsFile(b);
    ASSERT_EQ(got.WatchList.size(), 1u);
    EXPECT_EQ(got.WatchList[0], std::string("ab\0cd", 5));
    const QByteArray again = EncodeSettingsFile(got);
    // The literal is split after "\x05" because 'a' and 'b' are hex digits and would be read as
    // part of the escape.
    EXPECT_EQ(again.mid(44, 6),
        QByteArray("\x05"
                   "ab\0cd",
            6));
    // The 'q' junk was not taken into the name, so writing back gives zeros from the end of the
    // name at 50 up to the sizes at 300.
    EXPECT_EQ(again.mid(50, 250), QByteArray(250, '\0'));
}

// The fixture for tests on real files. Googletest builds a new one for each test, so each has a
// TempFolder object of its own.
class SettingsFileOnDisk : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    QString Path(const QString& name) const { return folder.Path(name); }
    static QByteArray Contents(const QString& path) { return test::ReadBytes(path); }
    QStringList Entries() const { return folder.Entries(); }

    test::TempFolder folder;
};

TEST_F(SettingsFileOnDisk, WriteThenRead)
{
    const QString path = Path("settings.ini");
    ASSERT_TRUE(WriteSettingsFile(path, TwoEntryFile()));
    EXPECT_EQ(Contents(path), EncodeSettingsFile(TwoEntryFile()));
    EXPECT_EQ(ReadSettingsFile(path), TwoEntryFile());
    // A second write replaces the file as a whole.
    ASSERT_TRUE(WriteSettingsFile(path, DesignSettingsFile()));
    EXPECT_EQ(Contents(path).size(), 68);
    EXPECT_EQ(ReadSettingsFile(path), DesignSettingsFile());
    // The save must leave nothing else in the folder, such as a temporary file.
    EXPECT_EQ(Entries(), QStringList { "settings.ini" });
}

TEST_F(SettingsFileOnDisk, MissingOrUnreadableGivesNothing)
{
    EXPECT_EQ(ReadSettingsFile(Path("settings.ini")), std::nullopt);
    ASSERT_TRUE(QDir(folder.Path()).mkdir("folder.ini"));
    // A folder exists at this path and still gives nullopt, just like the missing file above.
    EXPECT_EQ(ReadSettingsFile(Path("folder.ini")), std::nullopt);
}

// What is not a regular file is never opened: a named pipe would hold the start for ever,
// a device could hand over anything. The start then has the design settings.
TEST_F(SettingsFileOnDisk, WhatIsNotAFileGivesNothing)
{
    const QString fifo = Path("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The links check that the kind of the target decides, not the link itself: a pipe, a device
    // and a target that does not exist.
    ASSERT_TRUE(QFile::link(fifo, Path("link-to-pipe.ini")));
    ASSERT_TRUE(QFile::link("/dev/zero", Path("device.ini")));
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path("dangling.ini")));
    for (const char* name : { "pipe.ini", "link-to-pipe.ini", "device.ini", "dangling.ini" }) {
        SCOPED_TRACE(name);
        // Starts with a value, so a read that never finished could not pass for one that returned
        // nullopt.
        std::optional<SettingsFile> read = SettingsFile {};
        EXPECT_TRUE(test::RunsWithoutBlockingOn(fifo, [&] { read = ReadSettingsFile(Path(name)); }))
            << "the read waited on the pipe";
        EXPECT_EQ(read, std::nullopt);
    }
    // The refused paths are all still in place after the reads.
    EXPECT_EQ(
        Entries(), (QStringList { "dangling.ini", "device.ini", "link-to-pipe.ini", "pipe.ini" }));
}

TEST_F(SettingsFileOnDisk, EmptyFileReadsAsAllMissing)
{
    QFile f(Path("settings.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An existing empty file gives a value with every field missing, which is different from the
    // nullopt of a missing file.
    EXPECT_EQ(ReadSettingsFile(f.fileName()), SettingsFile {});
}

TEST_F(SettingsFileOnDisk, JunkBeyondTheReadLimitIsNotRead)
{
    // A count that promises more entries than the limit lets through.
    const int32_t count = int32_t(SettingsFileReadLimit / WatchEntrySize) + 10;
    QFile f(Path("settings.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray::fromHex(DefaultFileHex).left(40) + Le32(uint32_t(count))), 44);
    // Gives the file its full promised length, sizes included, so only the read limit can cut the
    // list short. The file grows without 16 MB being written.
    ASSERT_TRUE(f.resize(44 + qint64(count) * WatchEntrySize + 24)); // sparse zeros
    f.close();
    const std::optional<SettingsFile> got = ReadSettingsFile(f.fileName());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Record, DesignSettings());
    // The count promises 65536 + 10 entries, but (16777216 - 44) / 256 leaves room for 65535 whole
    // ones.
    EXPECT_EQ(got->WatchList.size(), size_t((SettingsFileReadLimit - 44) / WatchEntrySize));
    // Entries are missing from what was read, so the decoder stops before the sizes.
    EXPECT_EQ(got->Width, std::nullopt);
}

TEST_F(SettingsFileOnDisk, UnwritablePlaceFailsAndTouchesNothing)
{
    // The tests may run as root, so permissions prove nothing: use paths no one can write.
    const QString regular = Path("regular");
    {
        // The inner block closes the file, so its bytes are on disk before they are compared
        // below.
        QFile f(regular);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("keep"), 4);
    }
    ASSERT_TRUE(QDir(folder.Path()).mkdir("folder.ini"));
    {
        // A file inside keeps the folder from being empty and shows whether a failed save
        // disturbed what it holds.
        QFile f(Path("folder.ini/inside"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("inner"), 5);
    }
    // The first path uses a regular file as if it were a folder; the second names a folder where
    // the settings file should go. Both fail for root as well.
    for (const QString& path : { regular + "/settings.ini", Path("folder.ini") }) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(WriteSettingsFile(path, DesignSettingsFile()));
        EXPECT_EQ(Contents(regular), QByteArray("keep"));
        EXPECT_EQ(Contents(Path("folder.ini/inside")), QByteArray("inner"));
        // A failed save must not leave a temporary file behind either.
        EXPECT_EQ(Entries(), (QStringList { "folder.ini", "regular" }));
        EXPECT_EQ(QDir(Path("folder.ini")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList { "inside" });
    }
}

} // namespace
} // namespace memoral
