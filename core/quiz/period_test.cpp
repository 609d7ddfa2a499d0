/*
 * Checks the interval arithmetic with picker values built from a time of day and a date. Scripted
 * draws at both ends of the range pin the exact bounds of the random period, and a seeded
 * generator then shows that the values between them are reached. The message text is compared byte
 * for byte after conversion to Windows-1251.
 */
#include "core/quiz/period.h"

#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace memoral {
namespace {

std::string W(const char* utf8)
{
    return ToCp1251(QString::fromUtf8(utf8));
}

// A picker's value: a time of day on some date.
double Picker(int hours, int minutes, int seconds, double date = 45000)
{
    // The fraction of a day is added to a whole date, so the same clock time can be tried on
    // different dates.
    return date + TimeValue(hours, minutes, seconds);
}

TEST(Period, FixedAndCheckIntervalsAreWholeSecondsOfTheTimeOfDay)
{
    EXPECT_EQ(FixedPeriodInterval(Picker(0, 5, 0)), 300000u);
    // The largest double below 300 / 86400 must still count as 300 seconds, so a tiny loss in the
    // fraction may not cost a second.
    EXPECT_EQ(FixedPeriodInterval(std::nextafter(300 / 86400.0, 0.0)), 300000u);
    EXPECT_EQ(FixedPeriodInterval(Picker(0, 0, 1, 0)), 1000u);
    EXPECT_EQ(FixedPeriodInterval(Picker(23, 59, 59)), 86399000u);
    EXPECT_EQ(CheckEveryInterval(Picker(0, 3, 0)), 180000u);
    EXPECT_EQ(CheckEveryInterval(Picker(1, 0, 0, 2)), 3600000u);
}

struct RandomCase
{
    const char* name;
    double periodMin;
    double periodMax;
    int32_t span;
    uint32_t shortest;
    uint32_t longest;
};

TEST(Period, RandomPeriodsLieAfterTheMinimumUpToTheMaximum)
{
    // With the bounds reversed the span is still 240 but is added to the later time: 300 + 1 to
    // 300 + 240 seconds, so the longest interval is 540000 and lies past both bounds.
    const RandomCase cases[] = {
        { "one to five minutes", Picker(0, 1, 0), Picker(0, 5, 0), 240, 61000, 300000 },
        { "one second apart", Picker(0, 1, 0), Picker(0, 1, 1), 1, 61000, 61000 },
        { "equal bounds", Picker(0, 1, 0), Picker(0, 1, 0), 0, 61000, 61000 },
        { "minimum later than maximum", Picker(0, 5, 0), Picker(0, 1, 0), 240, 301000, 540000 },
        { "a whole day", Picker(0, 0, 1), Picker(23, 59, 59), 86398, 2000, 86399000 },
        // The date parts carry no meaning: only the two times of day count.
        { "minimum on a later date", Picker(0, 0, 3, 45001), Picker(0, 0, 8, 45000), 5, 4000,
            8000 },
        { "maximum on a later date", Picker(0, 1, 0, 45000), Picker(0, 5, 0, 45003), 240, 61000,
            300000 },
        { "one second apart on other dates", Picker(0, 1, 0, 2), Picker(0, 1, 1, 44000), 1, 61000,
            61000 },
        { "minimum later than maximum, other dates", Picker(0, 5, 0, 45002), Picker(0, 1, 0, 45000),
            240, 301000, 540000 },
        { "minimum later than maximum, maximum on a later date", Picker(0, 5, 0, 45000),
            Picker(0, 1, 0, 45001), 240, 301000, 540000 },
        { "equal times on other dates", Picker(0, 1, 0, 45000), Picker(0, 1, 0, 0), 0, 61000,
            61000 },
    };
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RandomPeriodSpan(c.periodMin, c.periodMax), c.span);
        // The extreme draws of Random(D) give the bounds exactly.
        const Chance lowest = [&](int32_t n) {
            EXPECT_EQ(n, c.span);
            return 0;
        };
        const Chance highest = [&](int32_t n) {
            EXPECT_EQ(n, c.span);
            // For equal bounds n is 0, and n - 1 would undo the added second; the 0 matches what
            // Chance promises.
            return n > 0 ? n - 1 : 0;
        };
        EXPECT_EQ(RandomPeriodInterval(c.periodMin, c.periodMax, lowest), c.shortest);
        EXPECT_EQ(RandomPeriodInterval(c.periodMin, c.periodMax, highest), c.longest);
    }
}

TEST(Period, RandomPeriodsFromTheGeneratorCoverEveryWholeSecondOfTheRange)
{
    // The fixed seed keeps runs repeatable. With 240 possible values, 20000 draws average about 83
    // for each, so a missed second is practically ruled out.
    std::mt19937 generator(3);
    const Chance chance = ChanceFrom(generator);
    std::set<uint32_t> seen;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t interval = RandomPeriodInterval(Picker(0, 1, 0), Picker(0, 5, 0), chance);
        ASSERT_GE(interval, 61000u);
        ASSERT_LE(interval, 300000u);
        ASSERT_EQ(interval % 1000, 0u);
        seen.insert(interval);
    }
    EXPECT_EQ(seen.size(), 240u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RandomPeriodInterval(Picker(0, 1, 0), Picker(0, 1, 1), chance), 61000u);
}

TEST(Period, NextIntervalFollowsTheChosenKind)
{
    // The random period below spans 60 seconds, so the last draw is 59 and gives 60 + 1 + 59 = 120
    // seconds; the fixed period ignores it.
    const Chance last = [](int32_t n) { return n - 1; };
    EXPECT_EQ(
        NextQuizInterval(true, Picker(0, 5, 0), Picker(0, 1, 0), Picker(0, 2, 0), last), 300000u);
    EXPECT_EQ(
        NextQuizInterval(false, Picker(0, 5, 0), Picker(0, 1, 0), Picker(0, 2, 0), last), 120000u);
}

struct DiagnosticCase
{
    uint32_t interval;
    bool timerOn;
    bool running;
    const char* text;
};

TEST(TimerDiagnostic, Table)
{
    // Both divisions drop the remainder: 999 ms reads 0:0, and 86399000 ms is 1439 minutes and 59
    // seconds. Minutes are not folded into hours.
    const DiagnosticCase cases[] = {
        { InitialTimerInterval, false, false,
            "Интервал таймера: 0:5\rТаймер: отключен\rПрограмм из списка: нет" },
        { 65000, true, true, "Интервал таймера: 1:5\rТаймер: включен\rПрограмм из списка: есть" },
        { 3600000, true, false,
            "Интервал таймера: 60:0\rТаймер: включен\rПрограмм из списка: нет" },
        { 86399000, false, true,
            "Интервал таймера: 1439:59\rТаймер: отключен\rПрограмм из списка: есть" },
        { 999, false, false, "Интервал таймера: 0:0\rТаймер: отключен\rПрограмм из списка: нет" },
    };
    for (const DiagnosticCase& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(TimerDiagnostic(c.interval, c.timerOn, c.running), W(c.text));
    }
}

} // namespace
} // namespace memoral
