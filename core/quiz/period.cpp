/*
 * Turns picker values into timer intervals in milliseconds. Each value is first reduced to the
 * whole seconds of its time of day, a random extra is added when the period is not fixed, and the
 * scaling by 1000 comes last, so the intervals are whole seconds. A separate function formats an
 * interval as text for a message.
 */
#include "core/quiz/period.h"

#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"

namespace memoral {

namespace {

uint32_t Milliseconds(int64_t seconds)
{
    // The largest random sum is under two days, or 172,800,000 ms, which fits uint32_t.
    return static_cast<uint32_t>(seconds * 1000);
}

} // namespace

uint32_t FixedPeriodInterval(double period)
{
    return Milliseconds(TimeOfDaySeconds(period));
}

int32_t RandomPeriodSpan(double periodMin, double periodMax)
{
    // The difference of the two times of day, not the time of day of the difference: the
    // dates the values carry mean nothing, and a file may hold any.
    const int32_t span = TimeOfDaySeconds(periodMax) - TimeOfDaySeconds(periodMin);
    return span < 0 ? -span : span;
}

uint32_t RandomPeriodInterval(double periodMin, double periodMax, const Chance& random)
{
    const int32_t span = RandomPeriodSpan(periodMin, periodMax);
    // From 0:01:00 to 0:05:00 the span is 240, so draws of 0 to 239 give 60 + 1 to 60 + 240
    // seconds.
    const int64_t seconds = int64_t { random(span) } + 1 + TimeOfDaySeconds(periodMin);
    return Milliseconds(seconds);
}

uint32_t CheckEveryInterval(double checkEvery)
{
    return Milliseconds(TimeOfDaySeconds(checkEvery));
}

uint32_t NextQuizInterval(
    bool fixedPeriod, double period, double periodMin, double periodMax, const Chance& random)
{
    return fixedPeriod ? FixedPeriodInterval(period)
                       : RandomPeriodInterval(periodMin, periodMax, random);
}

std::string TimerDiagnostic(uint32_t interval, bool timerOn, bool watchedProgramRunning)
{
    std::string text = Utf8ToCp1251("Интервал таймера: ");
    text += std::to_string(interval / 60000);
    text += ':';
    // No zero is padded: 65000 ms reads 1:5.
    text += std::to_string(interval / 1000 % 60);
    text += '\r';
    text += Utf8ToCp1251(timerOn ? "Таймер: включен" : "Таймер: отключен");
    text += '\r';
    text += Utf8ToCp1251(
        watchedProgramRunning ? "Программ из списка: есть" : "Программ из списка: нет");
    return text;
}

} // namespace memoral
