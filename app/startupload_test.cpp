/*
 * Starts the program over a settings file and question file prepared on disk, then checks the
 * controls, the window and the bytes written at exit. Most tests follow one path: StoredFile
 * builds the settings, EncodeSettingsFile turns them into bytes, Start reads them, and closing
 * Form1 writes them back. The Expect helpers compare the live windows with either the design
 * values or the stored ones, which differ so that a skipped restore shows. The files must be in
 * place before Start, because StartupLoad reads them there. Watchers hooked in before Start catch
 * states that exist only while it runs.
 */
#include "core/bank/questionfile.h"
#include "core/settings/settingsfile.h"
#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"
#include "core/system/programfolder.h"
#include "gui/catalogue/tform1.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "gui/widgets/timepicker.h"
#include "tests/support/catalogues.h"
#include "tests/support/files.h"
#include "tests/support/form1inside.h"
#include "tests/support/programfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <bit>
#include <limits>

#include <sys/stat.h>

namespace memoral::test {
namespace {

const QString SettingsName = QStringLiteral("settings.ini");

// Puts the lowest byte first, as the settings file stores its numbers: 44 02 00 00 gives 0x44 +
// 0x02 * 256 = 580. The range is not checked here, so callers assert the file's size first, and
// width may be at most 8.
uint64_t UIntAt(const QByteArray& bytes, int offset, int width)
{
    // The step through uint8_t matters where char is signed: a byte such as 0xFF would otherwise
    // be a negative number instead of 255.
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= uint64_t { static_cast<uint8_t>(bytes[offset + i]) } << (8 * i);
    return value;
}
// Reads the four bytes as two's complement, so FF FF FF FF comes back as -1.
int32_t Int32At(const QByteArray& bytes, int offset)
{
    return static_cast<int32_t>(UIntAt(bytes, offset, 4));
}
// Takes the eight bytes as the bit pattern of a double. A static_cast would instead convert the
// integer's numeric value and give a meaningless time.
double DoubleAt(const QByteArray& bytes, int offset)
{
    return std::bit_cast<double>(UIntAt(bytes, offset, 8));
}
// The inverse of Int32At, used to build damaged files by hand. Shifting the unsigned form and
// keeping the low byte of the result works for negative numbers too: -1 becomes four 0xFF bytes.
QByteArray Int32Bytes(int32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
    return bytes;
}

// A record unlike the design values in every field, with dates in the times.
Settings StoredRecord()
{
    Settings record;
    record.FixedPeriod = false;
    record.InOrder = false;
    record.NoRepeats = true;
    record.TrayOnStart = false;
    record.RepeatUntilRight = true;
    record.LowScoreFirst = true;
    // Values other than zero show that the reserved bytes are carried through a load and a save
    // rather than cleared.
    record.Reserved[0] = 7;
    record.Reserved[1] = 200;
    // The whole part of a time is a date and the fraction is the time of day, so this is day 45000
    // plus 600 / 86400. The pickers then report 600 seconds, while the comparison of whole files
    // proves that the date survives as well.
    record.Period = 45000.0 + TimeValue(0, 10, 0);
    record.PeriodMin = 45000.0 + TimeValue(0, 2, 0);
    record.PeriodMax = 45000.0 + TimeValue(0, 20, 0);
    record.CheckEvery = 45000.0 + TimeValue(0, 4, 0);
    return record;
}

// The length is checked literally in the saved file, as the byte at offset 44, so another name
// here needs another number there.
const std::string FirstProgram = "notepad.exe"; // 11 characters
// In code page 1251 a Cyrillic letter takes one byte, so this name has 11 + 4 = 15 bytes, against
// 26 in UTF-8. It shows that the length byte counts encoded bytes and that the text is decoded for
// the list box.
const std::string SecondProgram = Utf8ToCp1251("калькулятор.exe");

// The members stand in the order in which the six sizes end the settings file. The braced
// initialisers below rely on that order.
struct Sizes
{
    int width, height, tree, column0, column1, column2;
};
// What the window has when no settings file supplies a size. StoredSizes differs from it in all
// six places, so a size that was not restored cannot pass unnoticed.
constexpr Sizes DesignSizes { 761, 497, 161, 245, 230, 45 };
constexpr Sizes StoredSizes { 700, 450, 200, 300, 210, 60 };

// Encoded, this is 580 bytes: 40 for the record, 4 for the count of entries, 2 * 256 for the
// entries and 6 * 4 for the sizes. The cut points and offsets in the tests follow from this
// layout.
SettingsFile StoredFile()
{
    SettingsFile file;
    file.Record = StoredRecord();
    file.WatchList = { FirstProgram, SecondProgram };
    file.Width = StoredSizes.width;
    file.Height = StoredSizes.height;
    file.TreeWidth = StoredSizes.tree;
    file.Column0 = StoredSizes.column0;
    file.Column1 = StoredSizes.column1;
    file.Column2 = StoredSizes.column2;
    return file;
}

// Reads the live widgets, not the stored settings. Width and height are those of the window
// without its frame, which is also how they are saved.
Sizes SizesOf(const TForm1& window)
{
    const TListView& list = *Inside(window).ListView1;
    return { window.width(), window.height(), Form1Inside::TreeWidth(window), list.columnWidth(0),
        list.columnWidth(1), list.columnWidth(2) };
}

// Separate EXPECT checks let one run report every size that is wrong, instead of stopping at the
// first.
void ExpectSizes(const TForm1& form, const Sizes& expected)
{
    const Sizes actual = SizesOf(form);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.tree, expected.tree);
    EXPECT_EQ(actual.column0, expected.column0);
    EXPECT_EQ(actual.column1, expected.column1);
    EXPECT_EQ(actual.column2, expected.column2);
}

QStringList ListItems(const TForm4& form)
{
    QStringList items;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        items.append(form.ListBox1->item(i)->text());
    return items;
}

// The order is period, shortest period, longest period and check interval, in whole seconds
// without the date. The stored record therefore gives 600, 120, 1200, 240.
std::array<int, 4> PickerSeconds(const TForm4& form)
{
    return { TimeOfDaySeconds(form.DateTimePicker1->DateTime()),
        TimeOfDaySeconds(form.DateTimePicker2->DateTime()),
        TimeOfDaySeconds(form.DateTimePicker3->DateTime()),
        TimeOfDaySeconds(form.DateTimePicker4->DateTime()) };
}
// In seconds: 5 minutes, 1 minute, 5 minutes and 3 minutes, in the order of PickerSeconds. The
// first exit writes the same four times to the file.
constexpr std::array<int, 4> DesignTimes { 300, 60, 300, 180 };

// The controls hold the stored record: its flags, and its enabled states by the rules.
void ExpectStoredFlags(const TForm4& form)
{
    // FixedPeriod is false, so the second radio button is on and the two range pickers are enabled
    // in place of the single period. InOrder is false, which selects RadioButton4 and makes
    // CheckBox2 available. CheckBox1 shows TrayOnStart, the one flag among the check boxes that is
    // stored as false.
    EXPECT_TRUE(form.RadioButton2->isChecked());
    EXPECT_FALSE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.DateTimePicker1->isEnabled());
    EXPECT_TRUE(form.DateTimePicker2->isEnabled());
    EXPECT_TRUE(form.DateTimePicker3->isEnabled());
    EXPECT_TRUE(form.RadioButton4->isChecked());
    EXPECT_TRUE(form.CheckBox2->isEnabled());
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.CheckBox3->isChecked());
    EXPECT_TRUE(form.CheckBox4->isChecked());
}

// The opposite state: a fixed period, and questions in order. CheckBox2 is disabled as well as
// unchecked, because it is available only with RadioButton4.
void ExpectDesignFlags(const TForm4& form)
{
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_TRUE(form.DateTimePicker1->isEnabled());
    EXPECT_FALSE(form.DateTimePicker2->isEnabled());
    EXPECT_TRUE(form.RadioButton3->isChecked());
    EXPECT_FALSE(form.CheckBox2->isEnabled());
    EXPECT_FALSE(form.CheckBox2->isChecked());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox3->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());
}

using StartupLoader = ProgramFixture;

TEST_F(StartupLoader, TheFirstExitWritesTheDesignValues)
{
    Start();
    ASSERT_FALSE(FileExists(SettingsName));
    ASSERT_TRUE(program->Form1->close());
    const QByteArray bytes = ReadFile(SettingsName);
    // With no watched programs the file is 40 + 4 + 6 * 4 = 68 bytes, and the sizes follow the
    // count directly at offset 44.
    ASSERT_EQ(bytes.size(), 68);
    // The explicit length is needed because the literal holds zero bytes; without it the array
    // would end after the first two flags.
    EXPECT_EQ(bytes.left(8), QByteArray("\x01\x01\x00\x01\x00\x00\x00\x00", 8));
    EXPECT_EQ(TimeOfDaySeconds(DoubleAt(bytes, 8)), 300);
    EXPECT_EQ(TimeOfDaySeconds(DoubleAt(bytes, 16)), 60);
    EXPECT_EQ(TimeOfDaySeconds(DoubleAt(bytes, 24)), 300);
    EXPECT_EQ(TimeOfDaySeconds(DoubleAt(bytes, 32)), 180);
    EXPECT_EQ(Int32At(bytes, 40), 0);
    const int32_t sizes[] = { 761, 497, 161, 245, 230, 45 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Int32At(bytes, 44 + 4 * i), sizes[i]) << "size " << i;
    // The exit's save leaves the dialog's undo snapshot alone: only a showing, "ОК" and
    // "Применить" take it, so the record is still the zero one of a dialog never shown.
    EXPECT_EQ(program->Form4->Record, Settings {});
}

TEST_F(StartupLoader, RestoresEverySettingAndTheExitWritesTheSameFileBack)
{
    // The bytes are kept so that the file written at exit can be compared with them as a whole,
    // including parts that no control shows.
    const QByteArray stored = EncodeSettingsFile(StoredFile());
    WriteFile(SettingsName, stored);
    Start();
    TForm4& form = *program->Form4;
    ExpectStoredFlags(form);
    EXPECT_EQ(form.Record, StoredRecord());
    // An exact comparison of the doubles, so the picker must hold the date too and not just the
    // ten minutes.
    EXPECT_EQ(form.DateTimePicker1->DateTime(), StoredRecord().Period);
    EXPECT_EQ(PickerSeconds(form), (std::array { 600, 120, 1200, 240 }));
    EXPECT_EQ(ListItems(form),
        (QStringList { QStringLiteral("notepad.exe"), QStringLiteral("калькулятор.exe") }));
    ExpectSizes(*program->Form1, StoredSizes);
    EXPECT_EQ(Inside(*program->Form1).StatusBar1->PanelWidth(0), StoredSizes.tree + 2);
    EXPECT_TRUE(dialogs.messages.empty());

    ASSERT_TRUE(program->Form1->close());
    const QByteArray saved = ReadFile(SettingsName);
    ASSERT_EQ(saved.size(), 580);
    EXPECT_EQ(Int32At(saved, 40), 2);
    // An entry is a fixed slot of 256 bytes, a length byte followed by the text. The first slot
    // covers offsets 44 to 299, so the second has its length at 300 and its text from 301.
    EXPECT_EQ(static_cast<uint8_t>(saved[44]), 11);
    EXPECT_EQ(saved.mid(45, 11), QByteArray("notepad.exe"));
    EXPECT_EQ(static_cast<uint8_t>(saved[300]), SecondProgram.size());
    EXPECT_EQ(saved.mid(301, static_cast<int>(SecondProgram.size())),
        QByteArray::fromStdString(SecondProgram));
    // Reserved bytes, the dates in the times and the sizes all come back unchanged.
    EXPECT_EQ(saved, stored);
    // The record is the one read; the exit took no undo snapshot.
    EXPECT_EQ(form.Record, StoredRecord());
    EXPECT_TRUE(form.WatchListSnapshot.isEmpty());
}

// Holds the width in the file, the width the tree then has, and the width of status bar panel
// zero, which can differ from the tree's.
struct TreeCase
{
    const char* name;
    int32_t stored;
    int tree;
    int panel;
};

// The tree is held between 30 and 250, while the panel takes the value read plus 2: a stored 400
// gives a tree of 250 and a panel of 402. For the last two cases the panel follows the limited
// tree instead, so -5 gives 30 + 2 = 32. Adding 2 to the largest int32_t would overflow.
const TreeCase TreeCases[] = {
    { "AboveTheLimit", 400, 250, 402 },
    { "WithinTheLimits", 200, 200, 202 },
    { "BelowTheLimit", 10, 30, 12 },
    // Values no window could show leave the panel beside the tree.
    { "Negative", -5, 30, 32 },
    { "Huge", std::numeric_limits<int32_t>::max(), 250, 252 },
};

class StoredTreeWidth : public ProgramFixture, public ::testing::WithParamInterface<TreeCase>
{
};

TEST_P(StoredTreeWidth, TheTreeKeepsItsLimitsAndPanelZeroFollowsTheValueRead)
{
    SettingsFile file = StoredFile();
    file.TreeWidth = GetParam().stored;
    WriteFile(SettingsName, EncodeSettingsFile(file));
    Start();
    EXPECT_EQ(Form1Inside::TreeWidth(*program->Form1), GetParam().tree);
    EXPECT_EQ(Inside(*program->Form1).StatusBar1->PanelWidth(0), GetParam().panel);
    EXPECT_TRUE(program->Form1->isVisible());
}

// The lambda names a test after its case instead of its index. GoogleTest requires such names to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Values, StoredTreeWidth, ::testing::ValuesIn(TreeCases),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer to member lets one test body overwrite a different time of the record in each case.
struct ZeroTimeCase
{
    const char* name;
    double Settings::*field;
    double value;
};

// A time counts as zero when its time of day is below one whole second. Day 45000 at midnight is
// therefore zero despite its large value, and so is 0.999 of a second.
const ZeroTimeCase ZeroTimeCases[] = {
    { "Period", &Settings::Period, 0.0 },
    { "PeriodMin", &Settings::PeriodMin, 0.0 },
    { "PeriodMax", &Settings::PeriodMax, 0.0 },
    { "CheckEvery", &Settings::CheckEvery, 0.0 },
    { "PeriodMinWithADate", &Settings::PeriodMin, 45000.0 },
    { "PeriodMinBelowOneSecond", &Settings::PeriodMin, 0.999 / 86400.0 },
};

class ZeroStoredTime : public ProgramFixture, public ::testing::WithParamInterface<ZeroTimeCase>
{
};

// One zero time is enough to keep all four pickers at their design values, even though the other
// three times in the file are usable. Flags, watch list and sizes are still restored.
TEST_P(ZeroStoredTime, RestoresAllButTheTimesWhichKeepTheirDesignValues)
{
    SettingsFile file = StoredFile();
    (*file.Record).*GetParam().field = GetParam().value;
    WriteFile(SettingsName, EncodeSettingsFile(file));
    Start();
    TForm4& form = *program->Form4;
    ExpectStoredFlags(form);
    // The record keeps the times exactly as read, the zero included, so it differs here from what
    // the pickers show.
    EXPECT_EQ(form.Record, *file.Record);
    EXPECT_EQ(PickerSeconds(form), DesignTimes);
    EXPECT_EQ(form.ListBox1->count(), 2);
    ExpectSizes(*program->Form1, StoredSizes);
}

INSTANTIATE_TEST_SUITE_P(Fields, ZeroStoredTime, ::testing::ValuesIn(ZeroTimeCases),
    [](const auto& info) { return std::string(info.param.name); });

// What a damaged file restores; what it lacks keeps the design value.
struct DamagedCase
{
    const char* name;
    QByteArray bytes;
    bool record;
    int entries;
    Sizes sizes;
};

QByteArray Stored()
{
    return EncodeSettingsFile(StoredFile());
}

// Changes the count alone; the two entries and the sizes behind it stay where they were.
QByteArray WithCount(int32_t count)
{
    QByteArray bytes = Stored();
    bytes.replace(40, 4, Int32Bytes(count));
    return bytes;
}

std::vector<DamagedCase> DamagedCases()
{
    const QByteArray full = Stored();
    const QByteArray recordOnly = full.left(40);
    // A count of -1 is read as no entries, so the sizes are expected right behind it at offset 44.
    // They are placed there and must be restored in full.
    QByteArray negative = recordOnly + Int32Bytes(-1);
    for (int32_t size : { 700, 450, 200, 300, 210, 60 })
        negative += Int32Bytes(size);
    // Sizes are judged separately: of these six the tree's 200 is usable and is restored, while
    // the other five fall back to the design values.
    QByteArray insane = recordOnly + Int32Bytes(0);
    for (int32_t size : { 50, 20000, 200, 0, -30, 100000 })
        insane += Int32Bytes(size);
    const Sizes widthAndHeight { 700, 450, 161, 245, 230, 45 };
    const Sizes allButLastColumn { 700, 450, 200, 300, 210, 45 };
    const Sizes insaneKept { 761, 497, 200, 245, 230, 45 };
    // The cuts run through the file in order, and a part counts only when it is complete.
    // "OneEntry" ends 10 bytes into the second slot, so one name is restored. With a count of 5,
    // the 24 bytes of sizes fall where a third entry would be; they are too few for one, so two
    // names remain and the sizes keep their design values. Bytes behind a complete file are
    // ignored.
    return {
        { "Empty", QByteArray(), false, 0, DesignSizes },
        { "InsideTheRecord", full.left(20), false, 0, DesignSizes },
        { "RecordOnly", recordOnly, true, 0, DesignSizes },
        { "InsideTheCount", full.left(42), true, 0, DesignSizes },
        { "InsideTheFirstEntry", full.left(44 + 100), true, 0, DesignSizes },
        { "OneEntry", full.left(44 + 256 + 10), true, 1, DesignSizes },
        { "BothEntries", full.left(44 + 512), true, 2, DesignSizes },
        { "WidthAndHeight", full.left(44 + 512 + 8), true, 2, widthAndHeight },
        { "InsideTheLastColumn", full.left(full.size() - 2), true, 2, allButLastColumn },
        { "Whole", full, true, 2, StoredSizes },
        { "CountLargerThanTheEntries", WithCount(5), true, 2, DesignSizes },
        { "HugeCount", WithCount(std::numeric_limits<int32_t>::max()), true, 2, DesignSizes },
        { "NegativeCount", negative, true, 0, StoredSizes },
        { "SizesNoWindowCanUse", insane, true, 0, insaneKept },
        { "JunkAfterTheFile", full + QByteArray(1000, '\xff'), true, 2, StoredSizes },
    };
}

class DamagedSettingsFile : public ProgramFixture, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedSettingsFile, StartsWithWhatIsThereAndTheDefaultsForTheRest)
{
    const DamagedCase& damaged = GetParam();
    WriteFile(SettingsName, damaged.bytes);
    Start();
    TForm4& form = *program->Form4;
    EXPECT_TRUE(program->Form1->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    // The record is restored as a unit: 20 of its 40 bytes restore nothing, not even the flags,
    // which lie wholly within those 20.
    if (damaged.record) {
        ExpectStoredFlags(form);
        EXPECT_EQ(form.Record, StoredRecord());
        EXPECT_EQ(PickerSeconds(form), (std::array { 600, 120, 1200, 240 }));
    } else {
        ExpectDesignFlags(form);
        EXPECT_EQ(form.Record, Settings {});
        EXPECT_EQ(PickerSeconds(form), DesignTimes);
    }
    const QStringList expectedItems
        = QStringList { QStringLiteral("notepad.exe"), QStringLiteral("калькулятор.exe") }.mid(
            0, damaged.entries);
    EXPECT_EQ(ListItems(form), expectedItems);
    ExpectSizes(*program->Form1, damaged.sizes);
    // The next exit writes a whole file again.
    ASSERT_TRUE(program->Form1->close());
    // The size depends on the entries restored and not on the damage: 68 bytes for none, 324 for
    // one, 580 for two. The 1000 bytes of junk are gone as well.
    EXPECT_EQ(ReadFile(SettingsName).size(), 68 + 256 * damaged.entries);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsFile, ::testing::ValuesIn(DamagedCases()),
    [](const auto& info) { return std::string(info.param.name); });

// A stored size beyond the screen (9999 × 9999 from a file made elsewhere) would put the
// title bar and the menu out of reach: the window is fitted into the screen's free area
// and placed on it, and the exit writes the fitted size.
struct OversizedCase
{
    const char* name;
    int32_t width;
    int32_t height;
};

class OversizedWindow : public ProgramFixture, public ::testing::WithParamInterface<OversizedCase>
{
};

TEST_P(OversizedWindow, IsFittedIntoTheScreenAndWrittenBackSo)
{
    SettingsFile file = StoredFile();
    file.Width = GetParam().width;
    file.Height = GetParam().height;
    WriteFile(SettingsName, EncodeSettingsFile(file));
    Start();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // Makes sure that 9999 really is too wide for this screen; otherwise the case would test
    // nothing.
    ASSERT_LT(room.width(), 9999);
    TForm1& form = *program->Form1;
    ASSERT_TRUE(form.isVisible());
    // With its frame the window fills the free area where the stored size is too large.
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(room.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const int width = form.width();
    const int height = form.height();
    // The two directions are checked separately. A direction that was too large is compared with
    // its frame, since the frame has to fit the free area, and one that fits keeps the stored size
    // without the frame.
    if (GetParam().width > room.width())
        EXPECT_EQ(frame.width(), room.width());
    else
        EXPECT_EQ(width, GetParam().width);
    if (GetParam().height > room.height())
        EXPECT_EQ(frame.height(), room.height());
    else
        EXPECT_EQ(height, GetParam().height);
    EXPECT_EQ(Form1Inside::TreeWidth(form), StoredSizes.tree);
    EXPECT_EQ(Inside(form).ListView1->columnWidth(0), StoredSizes.column0);

    ASSERT_TRUE(form.close());
    const QByteArray saved = ReadFile(SettingsName);
    ASSERT_EQ(saved.size(), 580);
    // The sizes begin behind two entries, at 44 + 512 = 556, with the height four bytes later.
    // They must equal the size measured before closing, not the one first stored.
    EXPECT_EQ(Int32At(saved, 44 + 512), width);
    EXPECT_EQ(Int32At(saved, 48 + 512), height);
}

const OversizedCase OversizedCases[] = {
    { "Both", 9999, 9999 },
    { "Wider", 9999, 450 },
    { "Taller", 700, 5000 },
};

INSTANTIATE_TEST_SUITE_P(Sizes, OversizedWindow, ::testing::ValuesIn(OversizedCases),
    [](const auto& info) { return std::string(info.param.name); });

// A "settings.ini" that is no regular file is never opened (a named pipe would hold the
// start for ever): the program starts with the design settings, and the exit leaves the
// thing as it is, since writes of the settings report nothing.
enum class NotAFile
{
    NamedPipe,
    Folder,
    LinkToADevice,
};

class SettingsThatAreNoFile : public ProgramFixture, public ::testing::WithParamInterface<NotAFile>
{
};

TEST_P(SettingsThatAreNoFile, StartWithTheDesignSettings)
{
    const QString path = FilePath(SettingsName);
    switch (GetParam()) {
    case NotAFile::NamedPipe:
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does so here.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case NotAFile::Folder:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case NotAFile::LinkToADevice:
        // The link resolves to a device that delivers zero bytes without end, so reading it to the
        // end would not finish.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    }
    const QFileInfo before(path);
    EXPECT_TRUE(RunsWithoutBlockingOn(path, [this] { Start(); })) << "the start waited on the pipe";
    ASSERT_TRUE(program);
    TForm4& form = *program->Form4;
    ExpectDesignFlags(form);
    EXPECT_EQ(PickerSeconds(form), DesignTimes);
    EXPECT_EQ(form.ListBox1->count(), 0);
    ExpectSizes(*program->Form1, DesignSizes);
    EXPECT_TRUE(program->Form1->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());

    // The exit cannot write the settings there: it says so, and ends all the same.
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(program->Form1->close());
    EXPECT_TRUE(program->Ended());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    // The reason follows the colon and depends on the kind of thing at the path, so just the fixed
    // beginning is compared.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Не удалось записать файл «%1»: ").arg(path)))
        << dialogs.messages[0].text.toStdString();
    const QFileInfo after(path);
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_EQ(after.isFile(), before.isFile());
    // QFileInfo follows links, so this holds for the link to the device too. It would fail if the
    // exit had put a regular settings file in place of the pipe, the folder or the link.
    EXPECT_FALSE(after.isFile());
}

std::string NotAFileName(const ::testing::TestParamInfo<NotAFile>& info)
{
    // Indexed by the enumerator's value, so the names must stay in the order of NotAFile.
    static const char* const names[] = { "NamedPipe", "Folder", "LinkToADevice" };
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsThatAreNoFile,
    ::testing::Values(NotAFile::NamedPipe, NotAFile::Folder, NotAFile::LinkToADevice),
    NotAFileName);

// Looks at the catalogue window when it is first shown.
class ShowWatcher final : public QObject
{
public:
    int shows = 0;
    Sizes sizes {};
    int treeNodes = 0;

protected:
    // Installed on the application, the filter sees events of other objects as well, hence the
    // cast to TForm1. It runs before the window handles the event, and returning false lets the
    // event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* form = qobject_cast<TForm1*>(watched)) {
                ++shows;
                sizes = SizesOf(*form);
                treeNodes = Inside(*form).TreeView1->NodeCount();
            }
        }
        return false;
    }
};

Sections TwoSections()
{
    return { Section("Английский", 0, { Question("дом", "house"), Question("кот", "cat") }),
        Section("Глаголы", 0, { Question("идти", "go") }) };
}

TEST_F(StartupLoader, TheWindowIsShownLastWithTheSizesAndTheTreeInPlace)
{
    WriteFile(SettingsName, Stored());
    SaveBank(TwoSections(), FilePath(QStringLiteral("questions.qls")));
    ShowWatcher watcher;
    // This has to come before Start, because the window is created and shown inside it.
    qApp->installEventFilter(&watcher);
    Start();
    qApp->removeEventFilter(&watcher);
    // A window shown early and then shown again after loading would count twice.
    EXPECT_EQ(watcher.shows, 1);
    EXPECT_EQ(watcher.sizes.width, StoredSizes.width);
    EXPECT_EQ(watcher.sizes.height, StoredSizes.height);
    EXPECT_EQ(watcher.sizes.column0, StoredSizes.column0);
    EXPECT_EQ(watcher.treeNodes, 2);
    EXPECT_EQ(program->Form1->Catalogue().SectionCount(), 2);
    EXPECT_TRUE(program->Form1->isVisible());
}

// A program whose own folder it may not write in (here: an installed one) keeps its files
// in the data folder. The user's catalogue beside the executable comes over with it, and
// the start says once where the files now are.
TEST_F(StartupLoader, FilesBesideTheProgramComeToTheDataFolderAndTheStartSaysSoOnce)
{
    const QString bin = FilePath(QStringLiteral("bin"));
    const QString data = FilePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(FilePath(QStringLiteral("share/applications"))));
    WriteFile(QStringLiteral("share/applications/memoral.desktop"), QByteArray());
    const QString beside = QDir(bin).filePath(QStringLiteral("questions.qls"));
    SaveBank(TwoSections(), beside);
    WriteFile(QStringLiteral("bin/settings.ini"), Stored());
    const QByteArray original = ReadFile(QStringLiteral("bin/questions.qls"));

    // The folder must be chosen before Start: StartupLoad reads the settings from it and then
    // takes the note about the moved files.
    ASSERT_EQ(UseProgramFolderFor(bin, data), data);
    dialogs.answers = { QMessageBox::Ok }; // the note
    Start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ShownMessage& note = dialogs.messages[0];
    EXPECT_EQ(note.icon, QMessageBox::Information);
    EXPECT_EQ(note.buttons, QMessageBox::Ok);
    EXPECT_EQ(note.caption, QCoreApplication::applicationName());
    // The first list names the files that were carried over, and the second is empty.
    EXPECT_EQ(note.text.toStdString(),
        CarriedFilesMessage(
            bin, data, { { QStringLiteral("questions.qls"), QStringLiteral("settings.ini") }, {} })
            .toStdString());
    EXPECT_EQ(Inside(*program->Form1).Bank.SectionCount(), 2);
    ExpectSizes(*program->Form1, StoredSizes);
    EXPECT_TRUE(program->Form1->isVisible());

    // The exit writes the data folder's files; the ones beside the program stay.
    ASSERT_TRUE(program->Form1->close());
    EXPECT_EQ(ReadFile(QStringLiteral("bin/questions.qls")), original);
    EXPECT_EQ(ReadFile(QStringLiteral("bin/settings.ini")), Stored());
    EXPECT_TRUE(FileExists(QStringLiteral("data/questions.qls")));

    // The next start has its catalogue in the data folder and nothing to say.
    program.reset();
    dialogs.messages.clear();
    ASSERT_EQ(UseProgramFolderFor(bin, data), data);
    Start();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Inside(*program->Form1).Bank.SectionCount(), 2);
}

// Records the state of the start at the moment an error box appears.
class ErrorMoment final : public DialogSeam
{
public:
    int boxes = 0;
    // The initial values are the opposite of what the test expects, so it fails if no box appears
    // or if the windows are not found.
    bool windowVisible = true;
    int windowWidth = 0;
    int watchEntries = -1;

    QMessageBox::StandardButton MessageBox(const QString&, const QString&, QMessageBox::Icon,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        ++boxes;
        // The box appears while Start is still running, so the windows are looked up through the
        // application.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TForm1*>(window)) {
                windowVisible = form->isVisible();
                windowWidth = form->width();
            }
            if (auto* form = qobject_cast<TForm4*>(window))
                watchEntries = form->ListBox1->count();
        }
        return QMessageBox::Ok;
    }
    int ShowModal(QWidget&) override { return 0; }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

TEST_F(StartupLoader, AnUnreadableQuestionFileIsReportedAfterTheSettingsAndTheStartGoesOn)
{
    WriteFile(SettingsName, Stored());
    // The XML breaks off inside a tag, so the file exists but cannot be parsed.
    WriteFile(QStringLiteral("questions.qls"), "<?xml version=\"1.0\"?><Interrogation><t");
    ErrorMoment moment;
    SetDialogs(&moment);
    Start();
    // The fixture's dialogs go back in before the local object is destroyed.
    SetDialogs(&dialogs);
    EXPECT_EQ(moment.boxes, 1);
    // Hidden, yet with the stored width and both watched programs: the settings were applied
    // before the question file was tried, and the window is shown after it.
    EXPECT_FALSE(moment.windowVisible);
    EXPECT_EQ(moment.windowWidth, StoredSizes.width);
    EXPECT_EQ(moment.watchEntries, 2);
    EXPECT_TRUE(program->Form1->isVisible());
    // An empty catalogue still has one section, so the tree shows one node rather than none.
    EXPECT_EQ(program->Form1->Catalogue().SectionCount(), 1);
    EXPECT_EQ(Inside(*program->Form1).TreeView1->NodeCount(), 1);
}

} // namespace
} // namespace memoral::test
