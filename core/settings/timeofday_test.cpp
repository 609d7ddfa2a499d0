/*
 * Checks the conversion between seconds and fractions of a day in both directions. A table pins
 * rounding, sign and non-finite input, then a sweep feeds TimeValue's result for each second of a
 * day back through TimeOfDaySeconds. The remaining tests cover huge values and TimeValue alone.
 */
#include "core/settings/timeofday.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace memoral {
namespace {

// A double, so that 300 / Day keeps its fraction instead of dividing integers to 0.
constexpr double Day = 86400.0;

struct TimeCase
{
    const char* name;
    double value;
    int32_t seconds;
};

TEST(TimeOfDaySeconds, Table)
{
    const double fiveMinutes = 300 / Day;
    // Rounding to the millisecond comes before truncation to the second: 299999.6 ms becomes
    // 300000 and gives 300, while 299999.4 ms becomes 299999 and gives 299.
    const TimeCase cases[] = {
        { "zero", 0.0, 0 },
        { "five minutes", fiveMinutes, 300 },
        { "five minutes, one step below", std::nextafter(fiveMinutes, 0.0), 300 },
        { "five minutes, written with ten digits", 0.0034722222, 300 },
        { "five minutes minus 0.4 ms", (300 - 0.0004) / Day, 300 },
        { "five minutes minus 0.6 ms", (300 - 0.0006) / Day, 299 },
        { "seconds are truncated, not rounded", 299.6 / Day, 299 },
        { "one second", 1 / Day, 1 },
        { "one second, one step below", std::nextafter(1 / Day, 0.0), 1 },
        { "noon", 0.5, 43200 },
        { "last second of the day", 86399 / Day, 86399 },
        { "a hair before midnight is midnight", 1.0 - 1e-12, 0 },
        { "whole day", 1.0, 0 },
        { "date part drops out", 12345.25, 21600 },
        { "date part with five minutes", 45000 + fiveMinutes, 300 },
        { "negative, no date", -0.25, 21600 },
        { "negative, with date", -1.25, 21600 },
        { "negative five minutes", -fiveMinutes, 300 },
        { "difference of two times", 60 / Day - 300 / Day, 240 },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), 0 },
        { "infinity", std::numeric_limits<double>::infinity(), 0 },
        { "minus infinity", -std::numeric_limits<double>::infinity(), 0 },
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeOfDaySeconds(c.value), c.seconds);
    }
}

TEST(TimeOfDaySeconds, EverySecondOfTheDaySurvivesItsDateAndFloatingError)
{
    // ASSERT ends the sweep at the first bad second rather than reporting thousands.
    for (int s = 0; s < 86400; ++s) {
        const double t = TimeValue(0, 0, s);
        ASSERT_EQ(TimeOfDaySeconds(t), s);
        ASSERT_EQ(TimeOfDaySeconds(std::nextafter(t, 0.0)), s);
        ASSERT_EQ(TimeOfDaySeconds(std::nextafter(t, 1.0)), s);
        ASSERT_EQ(TimeOfDaySeconds(36526 + t), s); // 1 Jan 2000
        ASSERT_EQ(TimeOfDaySeconds(-(2 + t)), s);
    }
}

TEST(TimeOfDaySeconds, HugeValuesStayInsideADay)
{
    // 1e300 days is still finite in milliseconds (8.64e307), so it goes through fmod; the largest
    // double overflows to infinity and gives 0.
    for (double t : { 1e15, 1e300, -1e300, std::numeric_limits<double>::max() }) {
        SCOPED_TRACE(t);
        const int32_t s = TimeOfDaySeconds(t);
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 86400);
    }
}

TEST(TimeValue, IsTheFractionOfADay)
{
    // Exact comparison holds because both sides divide the same whole number by 86400, such as
    // 3600 + 120 + 3 = 3723.
    EXPECT_EQ(TimeValue(0, 5, 0), 300 / Day);
    EXPECT_EQ(TimeValue(0, 0, 1), 1 / Day);
    EXPECT_EQ(TimeValue(1, 2, 3), 3723 / Day);
    EXPECT_EQ(TimeValue(12, 0, 0), 0.5);
    EXPECT_EQ(TimeValue(24, 0, 0), 1.0);
    EXPECT_EQ(TimeValue(0, 0, 0), 0.0);
}

} // namespace
} // namespace memoral
