/*
 * Checks the active hours against a table of cases in one fixed zone, where the clocks change
 * twice in the year used, and then once more in local time. One parameterised test puts each case
 * through the query functions, so a row states the whole answer for one instant: inside or not,
 * the next begin, the seconds left and the words. Begins are compared as instants, which lets a
 * row give in UTC a begin whose wall clock time is skipped or shown twice.
 */
#include "core/quiz/activehours.h"

#include "core/system/cp1251.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace memoral {
namespace {

const QTimeZone& Zone()
{
    // Made on first use, so the helpers can be called from static initialisers in any order. The
    // zone is looked up in the time zone data at hand and is invalid if that lacks it.
    static const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
    return zone;
}

// 2026: 2 March is a Monday; the clocks go forward on 29 March, back on 25 October.
QDateTime Berlin(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Zone());
}

QDateTime Utc(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

// Days must be 1 to 7, and day d sets bit d - 1: { 1, 2, 3, 4, 5 } gives 31 and { 5 } gives 16.
constexpr uint8_t Weekdays(std::initializer_list<int> days)
{
    uint8_t bits = 0;
    for (int day : days)
        bits |= static_cast<uint8_t>(1 << (day - 1));
    return bits;
}

ActiveHours Hours(QTime from, QTime to, uint8_t weekdays = ActiveHours::AllWeekdays)
{
    return ActiveHours { true, from, to, weekdays };
}

struct HoursCase
{
    const char* name;
    ActiveHours hours;
    QDateTime now;
    bool inside;
    QDateTime nextBegin; // invalid: never
    std::optional<int64_t> secondsLeft;
    const char* words; // the tip's words when outside
};

// Found by googletest through the parameter's namespace; failures then show the name of the case
// instead of the raw bytes of the struct.
void PrintTo(const HoursCase& c, std::ostream* out)
{
    *out << c.name;
}

class Active : public ::testing::TestWithParam<HoursCase>
{
};

TEST_P(Active, InsideNextBeginAndTimeLeft)
{
    const HoursCase& c = GetParam();
    // Stops here if the zone is missing, since the expected values would then be invalid as well.
    ASSERT_TRUE(Zone().isValid()) << "no time zone data";
    EXPECT_EQ(InsideActiveHours(c.hours, c.now), c.inside);
    const QDateTime next = NextActiveBegin(c.hours, c.now);
    // Validity is compared first, because an invalid begin stands for never and has no instant to
    // compare.
    EXPECT_EQ(next.isValid(), c.nextBegin.isValid());
    if (c.nextBegin.isValid()) {
        EXPECT_EQ(next.toMSecsSinceEpoch(), c.nextBegin.toMSecsSinceEpoch())
            << next.toString(Qt::ISODate).toStdString();
        // Equal instants may carry different zones, so the zone of the answer is checked apart
        // from its time.
        EXPECT_EQ(next.timeZone(), Zone());
    }
    EXPECT_EQ(ActiveSecondsLeft(c.hours, c.now), c.secondsLeft);
    // The rows that lie inside the hours leave the words empty, so there is nothing to compare for
    // them.
    if (!c.inside) {
        EXPECT_EQ(FromCp1251(OutsideActiveHoursWords(c.hours, c.now)), QString::fromUtf8(c.words));
    }
}

const QTime Nine(9, 0);
const QTime TwentyOne(21, 0);
// 64 bits wide, so products such as 11 * Hour have the type of secondsLeft.
constexpr int64_t Hour = 3600;

// From belongs to the window and To does not. Saturday 7 March 23:00 waits for Friday 13 March
// 22:00, more than a day, so the words carry the date; Sunday 19:00 to Monday 09:00 is 14 hours,
// so they do not. On 25 October 01:00 to 06:00 lasts 6 hours, because one hour comes twice.
INSTANTIATE_TEST_SUITE_P(Cases, Active,
    ::testing::Values(HoursCase { "OffIsAlwaysInside", ActiveHours {}, Berlin(3, 3, 3), true,
                          Berlin(3, 3, 3), std::nullopt, "" },
        HoursCase { "InTheDay", Hours(Nine, TwentyOne), Berlin(3, 3, 10), true, Berlin(3, 3, 10),
            11 * Hour, "" },
        HoursCase { "BeforeTheBegin", Hours(Nine, TwentyOne), Berlin(3, 3, 8, 59), false,
            Berlin(3, 3, 9), std::nullopt, "ждет: вне часов опроса до 09:00" },
        HoursCase { "TheBeginIsInside", Hours(Nine, TwentyOne), Berlin(3, 3, 9), true,
            Berlin(3, 3, 9), 12 * Hour, "" },
        HoursCase { "TheEndIsOutsideUntilTomorrowMorning", Hours(Nine, TwentyOne), Berlin(3, 3, 21),
            false, Berlin(3, 4, 9), std::nullopt, "ждет: вне часов опроса до 09:00" },
        HoursCase { "OvernightBeforeMidnight", Hours(QTime(22, 0), QTime(2, 0)), Berlin(3, 3, 23),
            true, Berlin(3, 3, 23), 3 * Hour, "" },
        HoursCase { "OvernightAfterMidnight", Hours(QTime(22, 0), QTime(2, 0)), Berlin(3, 4, 1, 30),
            true, Berlin(3, 4, 1, 30), Hour / 2, "" },
        HoursCase { "OvernightInTheMorning", Hours(QTime(22, 0), QTime(2, 0)), Berlin(3, 4, 3),
            false, Berlin(3, 4, 22), std::nullopt, "ждет: вне часов опроса до 22:00" },
        // Friday night's window reaches into Saturday, which is not chosen itself.
        HoursCase { "FridayNightOnSaturday", Hours(QTime(22, 0), QTime(2, 0), Weekdays({ 5 })),
            Berlin(3, 7, 1), true, Berlin(3, 7, 1), Hour, "" },
        HoursCase { "SaturdayNightWaitsForFriday",
            Hours(QTime(22, 0), QTime(2, 0), Weekdays({ 5 })), Berlin(3, 7, 23), false,
            Berlin(3, 13, 22), std::nullopt, "ждет: вне часов опроса до 22:00 13.03" },
        HoursCase { "WeekendWaitsForMonday", Hours(Nine, QTime(18, 0), Weekdays({ 1, 2, 3, 4, 5 })),
            Berlin(3, 7, 10), false, Berlin(3, 9, 9), std::nullopt,
            "ждет: вне часов опроса до 09:00 09.03" },
        HoursCase { "FridayEveningWaitsForMonday",
            Hours(Nine, QTime(18, 0), Weekdays({ 1, 2, 3, 4, 5 })), Berlin(3, 6, 19), false,
            Berlin(3, 9, 9), std::nullopt, "ждет: вне часов опроса до 09:00 09.03" },
        HoursCase { "SundayEveningWaitsForTheMorning",
            Hours(Nine, QTime(18, 0), Weekdays({ 1, 2, 3, 4, 5 })), Berlin(3, 8, 19), false,
            Berlin(3, 9, 9), std::nullopt, "ждет: вне часов опроса до 09:00" },
        HoursCase { "FromEqualToIsTheWholeDay", Hours(Nine, Nine, Weekdays({ 2 })),
            Berlin(3, 4, 8, 59), true, Berlin(3, 4, 8, 59), 60, "" },
        HoursCase { "NoWeekdayNeverBegins", Hours(Nine, TwentyOne, 0), Berlin(3, 3, 10), false,
            QDateTime(), std::nullopt, "ждет: вне часов опроса" },
        // The clocks skip 02:00 to 03:00: a window from 00:00 to 06:00 is five hours long,
        // and one from 02:30 begins when the clocks show 03:30.
        HoursCase { "SpringNightIsAnHourShorter", Hours(QTime(0, 0), QTime(6, 0)), Berlin(3, 29, 1),
            true, Berlin(3, 29, 1), 4 * Hour, "" },
        HoursCase { "ABeginTheClocksSkip", Hours(QTime(2, 30), QTime(7, 0)), Berlin(3, 29, 1),
            false, Utc(3, 29, 1, 30), std::nullopt, "ждет: вне часов опроса до 03:30" },
        // The clocks show 02:00 to 03:00 twice: the first one counts.
        HoursCase { "ABeginTheClocksShowTwice", Hours(QTime(2, 30), QTime(7, 0)), Berlin(10, 25, 1),
            false, Utc(10, 25, 0, 30), std::nullopt, "ждет: вне часов опроса до 02:30" },
        HoursCase { "AutumnNightIsAnHourLonger", Hours(QTime(0, 0), QTime(6, 0)), Berlin(10, 25, 1),
            true, Berlin(10, 25, 1), 6 * Hour, "" },
        HoursCase { "EveningOnTheDayTheClocksGoForward", Hours(Nine, TwentyOne), Berlin(3, 29, 20),
            true, Berlin(3, 29, 20), Hour, "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActiveHoursInLocalTime, FollowTheSystemZone)
{
    // The program passes local time; the answers keep its spec.
    const ActiveHours hours = Hours(Nine, TwentyOne);
    // Without a spec QDateTime takes local time. The expected begin is built the same way, so the
    // test names no zone.
    const QDateTime now(QDate(2026, 3, 3), QTime(8, 0));
    const QDateTime next = NextActiveBegin(hours, now);
    EXPECT_EQ(next.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(next, QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    EXPECT_FALSE(InsideActiveHours(hours, now));
    EXPECT_TRUE(InsideActiveHours(hours, now.addSecs(3600)));
}

} // namespace
} // namespace memoral
