/*
 * Works out how long the quiz is held back and words its state for the user. Apart from
 * SystemClock, the functions get the time or idle time as arguments and keep no state. SnoozeEnd
 * gives the moment a snooze ends, MillisecondsUntil turns such a moment into a timer interval, and
 * QuizStateWords puts it into Windows-1251 text that QuietDiagnostic can take in.
 */
#include "core/quiz/quiet.h"

#include "core/system/cp1251.h"

#include <QTime>
#include <QTimeZone>

namespace memoral {

Clock SystemClock()
{
    // The lambda reads the time at each call, so a stored Clock does not go stale.
    return [] { return QDateTime::currentDateTime(); };
}

bool UserIsTyping(std::optional<uint32_t> idleMs)
{
    return idleMs && *idleMs < TypingPauseMs;
}

QDateTime SnoozeEnd(const QDateTime& now, SnoozeLength length)
{
    switch (length) {
    case SnoozeLength::QuarterHour:
        return now.addSecs(15 * 60);
    case SnoozeLength::Hour:
        return now.addSecs(60 * 60);
    case SnoozeLength::UntilMorning:
        break;
    }
    // setTime and addDays keep the time zone and count in its local time, so a change of
    // the clocks in the night still ends the snooze at six.
    QDateTime morning = now;
    morning.setTime(QTime(6, 0));
    // At 05:30 the end is 06:00 the same day; at 06:00 sharp it is the next day's, so the snooze
    // is not over at once.
    if (morning <= now)
        morning = morning.addDays(1);
    return morning;
}

uint32_t MillisecondsUntil(const QDateTime& now, const QDateTime& end)
{
    const qint64 left = now.msecsTo(end);
    // The cast holds up to about 49 days; a snooze from SnoozeEnd lasts about a day at most.
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

bool HeldBack(QuizState state)
{
    return state == QuizState::WatchedProgram || state == QuizState::FullScreen
        || state == QuizState::Snoozed || state == QuizState::OutsideHours
        || state == QuizState::NothingDue;
}

std::string QuizStateWords(QuizState state, const QDateTime& now, const QDateTime& snoozedUntil)
{
    switch (state) {
    case QuizState::Stopped:
        return Utf8ToCp1251("остановлен");
    case QuizState::Running:
        return Utf8ToCp1251("идет");
    case QuizState::WatchedProgram:
        return Utf8ToCp1251("ждет: запущена программа из списка");
    case QuizState::FullScreen:
        return Utf8ToCp1251("ждет: активное окно во весь экран");
    case QuizState::OutsideHours:
        return Utf8ToCp1251("ждет: вне часов опроса");
    case QuizState::NothingDue:
        return Utf8ToCp1251("ждет: нет вопросов к повторению");
    case QuizState::Snoozed:
        break;
    }
    const QDateTime until = snoozedUntil.toTimeZone(now.timeZone());
    QString when = until.toString(QStringLiteral("HH:mm"));
    // Both dates are in now's time zone: 15 minutes from 23:50 reads 00:05 with the next day's
    // date.
    if (until.date() != now.date())
        when += until.toString(QStringLiteral(" dd.MM"));
    return Utf8ToCp1251("отложен до ") + when.toStdString();
}

std::string QuietDiagnostic(
    bool fullScreen, std::optional<uint32_t> idleMs, const std::string& stateWords)
{
    std::string text
        = Utf8ToCp1251(fullScreen ? "\rПолноэкранное окно: есть" : "\rПолноэкранное окно: нет");
    text += Utf8ToCp1251("\rПростой клавиатуры и мыши: ");
    text += idleMs ? std::to_string(*idleMs) + Utf8ToCp1251(" мс") : Utf8ToCp1251("неизвестен");
    text += Utf8ToCp1251("\rОпрос: ") + stateWords;
    return text;
}

} // namespace memoral
