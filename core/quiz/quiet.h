#pragma once

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace memoral {

// The wall clock in local time; tests give one they set by hand.
using Clock = std::function<QDateTime()>;
Clock SystemClock();

// A tick waits for a pause in the user's typing and pointing this long, looking again this
// often, so that a question never takes keys meant for another program.
constexpr uint32_t TypingPauseMs = 1500;
constexpr uint32_t TypingCheckMs = 500;
// Whether the keyboard and the mouse are in use: idle for less than the pause. An idle
// time nobody can tell means no wait.
bool UserIsTyping(std::optional<uint32_t> idleMs);

// "Отложить" of the tray menu.
enum class SnoozeLength
{
    QuarterHour, // "на 15 минут"
    Hour, // "на 1 час"
    UntilMorning // "до завтра": the next 06:00
};
// When a snooze chosen at `now` ends. "до завтра" is the first 06:00 after now in now's time
// zone: chosen before six in the morning, that same day's.
QDateTime SnoozeEnd(const QDateTime& now, SnoozeLength length);
// The timer's interval from now until end; 0 once end has come.
uint32_t MillisecondsUntil(const QDateTime& now, const QDateTime& end);

// What the quiz does, as the tray icon and its tip show it.
enum class QuizState
{
    Stopped,
    Running,
    WatchedProgram, // the last tick found a watched program running
    FullScreen, // the last tick found the active window full-screen
    Snoozed,
    OutsideHours, // the last tick came outside "Часы опроса"
    NothingDue // "по интервалам": no question due and no new one allowed now
};
// Stopped or held back, as the icon's variants tell.
bool HeldBack(QuizState state);
// The state in words after "Опрос" (Windows-1251): "идет", "отложен до 14:35" (with the date
// when the snooze ends on another day than now) ... The waits for the active hours and for
// the next due question are told with their times by OutsideActiveHoursWords and
// NextDueWords; here they have their words without one.
std::string QuizStateWords(QuizState state, const QDateTime& now, const QDateTime& snoozedUntil);

// The diagnostic message's lines about what holds the quiz back, each after a CR: whether a
// full-screen window does, how long the keyboard and the mouse have been idle, and the
// state's words.
std::string QuietDiagnostic(
    bool fullScreen, std::optional<uint32_t> idleMs, const std::string& stateWords);

} // namespace memoral
