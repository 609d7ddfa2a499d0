/*
 * Checks the learning settings against real files in a temporary folder. The tests cover the
 * defaults, the exact bytes written, files produced by QSettings, damaged values, files that must
 * be refused and writes that fail. Most compare whole LearningSettings values, so a field that
 * changes by mistake fails a test even when it is not named there.
 */
#include "core/settings/learningsettings.h"

#include "core/system/atomicfile.h"
#include "tests/support/diskseams.h"
#include "tests/support/files.h"

#include <QSettings>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace memoral {
namespace {

class Learning : public ::testing::Test
{
protected:
    QString File() const { return folder_.Path(QStringLiteral("memoral.ini")); }
    test::TempFolder folder_;
};

TEST_F(Learning, NoFileGivesTheDefaults)
{
    const LearningSettings settings = ReadLearningSettings(folder_.Path());
    EXPECT_EQ(settings, LearningSettings {});
    EXPECT_FALSE(settings.Intervals);
    EXPECT_DOUBLE_EQ(settings.Retention, 0.9);
    EXPECT_EQ(settings.NewPerDay, 20);
    EXPECT_FALSE(settings.Hours.Enabled);
    EXPECT_EQ(settings.Hours.Weekdays, ActiveHours::AllWeekdays);
    // Reading must not create the file as a side effect.
    EXPECT_TRUE(folder_.Entries().isEmpty());
}

TEST_F(Learning, WhatIsWrittenIsReadBackAndQSettingsReadsItToo)
{
    LearningSettings settings;
    settings.Intervals = true;
    settings.Retention = 0.85;
    // Zero is the lowest accepted value and differs from the default 20, so losing it on the way
    // back would show.
    settings.NewPerDay = 0;
    // The hours run past midnight, and the mask has bits 0 to 4 set, which is written as "1 2 3 4
    // 5".
    settings.Hours = ActiveHours { true, QTime(22, 30), QTime(7, 0), 0b0011111 };
    QString error;
    ASSERT_TRUE(WriteLearningSettings(folder_.Path(), settings, &error)) << error.toStdString();
    EXPECT_EQ(ReadLearningSettings(folder_.Path()), settings);
    // Pins the bytes themselves: a round trip alone would still pass if writer and reader changed
    // a key together.
    EXPECT_EQ(test::ReadBytes(File()),
        "[Intervals]\nOn=true\nRetention=0.85\nNewPerDay=0\n\n"
        "[ActiveHours]\nOn=true\nFrom=22:30\nTo=07:00\nWeekdays=1 2 3 4 5\n");
    const QSettings ini(File(), QSettings::IniFormat);
    EXPECT_EQ(ini.status(), QSettings::NoError);
    EXPECT_EQ(ini.value(QStringLiteral("ActiveHours/From")).toString(), QStringLiteral("22:30"));
    EXPECT_EQ(ini.value(QStringLiteral("Intervals/On")).toBool(), true);
}

TEST_F(Learning, AFileQSettingsWroteIsRead)
{
    {
        // The inner block ends this object before the file is read back, so the reader meets
        // finished contents on disk.
        QSettings ini(File(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Intervals/On"), true);
        ini.setValue(QStringLiteral("Intervals/NewPerDay"), 35);
        ini.setValue(QStringLiteral("ActiveHours/Weekdays"), QStringLiteral("6 7"));
        // A key the reader does not know must not disturb the others.
        ini.setValue(QStringLiteral("Other/Key"), 1);
        ini.sync();
        ASSERT_EQ(ini.status(), QSettings::NoError);
    }
    const LearningSettings settings = ReadLearningSettings(folder_.Path());
    EXPECT_TRUE(settings.Intervals);
    EXPECT_EQ(settings.NewPerDay, 35);
    // Days 6 and 7 are bits 5 and 6. The keys not written here keep their defaults.
    EXPECT_EQ(settings.Hours.Weekdays, 0b1100000);
}

// One row of the table: the file's raw text and the settings it must give. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores.
struct DamagedValue
{
    const char* name;
    QByteArray text;
    LearningSettings expected;
};

// GoogleTest finds this function by argument-dependent lookup and prints the row's name in place
// of a dump of its bytes.
void PrintTo(const DamagedValue& c, std::ostream* out)
{
    *out << c.name;
}

class LearningValues : public ::testing::TestWithParam<DamagedValue>
{
protected:
    test::TempFolder folder_;
};

TEST_P(LearningValues, AWrongValueGivesItsDefaultAndKeepsTheOthers)
{
    test::WriteBytes(folder_.Path(QStringLiteral("memoral.ini")), GetParam().text);
    EXPECT_EQ(ReadLearningSettings(folder_.Path()), GetParam().expected);
}

// Builds an expected value from the defaults plus one change, so a row states just what its file
// should alter.
LearningSettings With(const std::function<void(LearningSettings&)>& change)
{
    LearningSettings settings;
    change(settings);
    return settings;
}

INSTANTIATE_TEST_SUITE_P(Values, LearningValues,
    ::testing::Values(DamagedValue { "Empty", "", LearningSettings {} },
        DamagedValue {
            "Garbage", QByteArray::fromHex("00ff015b5b5b3d0a8081"), LearningSettings {} },
        DamagedValue { "RetentionAboveTheRange", "[Intervals]\nOn=true\nRetention=1.5\n",
            With([](LearningSettings& s) { s.Intervals = true; }) },
        DamagedValue { "RetentionBelowTheRange", "[Intervals]\nRetention=0.5\nNewPerDay=7\n",
            With([](LearningSettings& s) { s.NewPerDay = 7; }) },
        DamagedValue {
            "RetentionNotANumber", "[Intervals]\nRetention=much\n", LearningSettings {} },
        DamagedValue { "RetentionAtTheBounds", "[Intervals]\nRetention=0.99\n",
            With([](LearningSettings& s) { s.Retention = 0.99; }) },
        DamagedValue { "NegativeNewPerDay", "[Intervals]\nNewPerDay=-3\n", LearningSettings {} },
        DamagedValue {
            "HugeNewPerDay", "[Intervals]\nNewPerDay=99999999999\n", LearningSettings {} },
        DamagedValue {
            "FlagNotABoolean", "[Intervals]\nOn=1\n[ActiveHours]\nOn=yes\n", LearningSettings {} },
        DamagedValue { "TimeOutOfRange", "[ActiveHours]\nOn=true\nFrom=25:00\nTo=06:30\n",
            With([](LearningSettings& s) {
                // From is left out here on purpose: 25:00 is no valid time, so the default stays
                // while On and To are taken.
                s.Hours.Enabled = true;
                s.Hours.To = QTime(6, 30);
            }) },
        DamagedValue { "WeekdayOutOfRange", "[ActiveHours]\nWeekdays=1 8\n", LearningSettings {} },
        DamagedValue { "WeekdaysWithCommas", "[ActiveHours]\nWeekdays=1, 3\n",
            With([](LearningSettings& s) { s.Hours.Weekdays = 0b101; }) },
        DamagedValue { "NoWeekday", "[ActiveHours]\nWeekdays=\n",
            With([](LearningSettings& s) { s.Hours.Weekdays = 0; }) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Learning, ANamedPipeIsNotRead)
{
    // Nothing writes to this pipe, so an ordinary blocking open for reading would wait without
    // end.
    ASSERT_EQ(::mkfifo(File().toUtf8().constData(), 0600), 0);
    LearningSettings settings;
    EXPECT_TRUE(test::RunsWithoutBlockingOn(
        File(), [&] { settings = ReadLearningSettings(folder_.Path()); }));
    EXPECT_EQ(settings, LearningSettings {});
}

TEST_F(Learning, AnOverlongFileIsNotRead)
{
    // The text starts with a valid On=true, so getting the defaults proves that the file was
    // refused for its size: about 100 KiB against the limit of 64 KiB.
    test::WriteBytes(File(), "[Intervals]\nOn=true\n" + QByteArray(100 * 1024, '\n'));
    EXPECT_EQ(ReadLearningSettings(folder_.Path()), LearningSettings {});
}

TEST_F(Learning, AFailedWriteIsToldAndKeepsTheOldFile)
{
    LearningSettings settings;
    ASSERT_TRUE(WriteLearningSettings(folder_.Path(), settings));
    // The first write leaves a good file, whose bytes are compared after the failed write.
    const QByteArray before = test::ReadBytes(File());
    settings.Intervals = true;
    QString error;
    {
        // The restriction lasts for this block; the settings text is far longer than 10 bytes, so
        // the write cannot fit.
        ScopedDiskRoom full(10);
        EXPECT_FALSE(WriteLearningSettings(folder_.Path(), settings, &error));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("memoral.ini"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("на диске нет места"))) << error.toStdString();
    EXPECT_EQ(test::ReadBytes(File()), before);
    // Here the folder itself does not exist, a second cause of failure that must also be reported
    // through the error text.
    EXPECT_FALSE(WriteLearningSettings(folder_.Path(QStringLiteral("missing")), settings, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл")))
        << error.toStdString();
}

} // namespace
} // namespace memoral
