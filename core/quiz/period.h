#pragma once

#include "core/quiz/chance.h"

#include <cstdint>
#include <string>

namespace memoral {

// Periods of the quiz timer in milliseconds, from date-time values of the time pickers (days
// since 30 Dec 1899, only the time of day counts).

// The interval the quiz timer holds before any start; only the diagnostic message shows it.
constexpr uint32_t InitialTimerInterval = 5000;

// "каждые": the time of day of period.
uint32_t FixedPeriodInterval(double period);
// D of the random period: the whole seconds between the two times of day, by size, so
// bounds in the wrong order still give a positive span; the dates of the values do not
// count.
int32_t RandomPeriodSpan(double periodMin, double periodMax);
// The random period: a whole number of seconds from periodMin + 1 s to periodMin + D
// (periodMin + 1 s when D is 0); periodMin itself is never drawn.
uint32_t RandomPeriodInterval(double periodMin, double periodMax, const Chance& random);
// The period while a watched program runs.
uint32_t CheckEveryInterval(double checkEvery);
// The period a start or a showing sets: fixed or random, as the dialog stands.
uint32_t NextQuizInterval(
    bool fixedPeriod, double period, double periodMin, double periodMax, const Chance& random);

// The text of the message shown from the header "Счет", in Windows-1251 with CR (13) line
// breaks: the timer's interval as whole minutes ":" seconds, whether it is on, and whether
// a watched program runs.
std::string TimerDiagnostic(uint32_t interval, bool timerOn, bool watchedProgramRunning);

} // namespace memoral
