#include "core/settings/timeofday.h"

#include <cmath>

namespace memoral {

int32_t TimeOfDaySeconds(double dateTime)
{
    constexpr double MillisecondsPerDay = 86'400'000.0;
    // Rounding to the millisecond first absorbs the error of the stored fraction: five
    // minutes may be kept a hair below 300/86400 and must still count as 300 seconds. A negative
    // value counts by its magnitude, as the time part of a date before 30 Dec 1899 does.
    const double milliseconds = std::round(std::fabs(dateTime) * MillisecondsPerDay);
    if (!std::isfinite(milliseconds))
        return 0; // NaN or infinity holds no time of day
    // fmod is exact, so even a huge date keeps its whole milliseconds of the day.
    const auto ofDay = static_cast<int64_t>(std::fmod(milliseconds, MillisecondsPerDay));
    return static_cast<int32_t>(ofDay / 1000);
}

double TimeValue(int hours, int minutes, int seconds)
{
    const int64_t total = int64_t { hours } * 3600 + int64_t { minutes } * 60 + seconds;
    return static_cast<double>(total) / 86400.0;
}

} // namespace memoral
