#pragma once

#include <cstdint>

namespace memoral {

// Date-time values are days since 30 Dec 1899; only the time of day counts.
int32_t TimeOfDaySeconds(double dateTime);
double TimeValue(int hours, int minutes, int seconds);

} // namespace memoral
