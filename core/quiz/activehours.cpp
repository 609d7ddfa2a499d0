/*
 * Works out when a daily time window is open on chosen weekdays and puts the wait for it into
 * words. The answers start from the calendar date of now, turn wall clock times into instants with
 * WallClockAt and compare those, so changes of the clocks are counted. NextActiveBegin searches
 * for a begin only once ActiveWindowAt has found no window around now.
 */
#include "core/quiz/activehours.h"

#include "core/system/cp1251.h"

#include <QTimeZone>
#include <algorithm>

namespace memoral {

bool WeekdayChosen(uint8_t weekdays, int isoDay)
{
    // The range test comes first, so a day outside 1 to 7 is not chosen and never reaches the
    // shift; day 5 reads bit 4.
    return isoDay >= 1 && isoDay <= 7 && (weekdays >> (isoDay - 1)) & 1;
}

QDateTime WallClockAt(const QDate& date, const QTime& time, const QDateTime& like)
{
    if (like.timeSpec() == Qt::UTC)
        return QDateTime(date, time, Qt::UTC);
    if (like.timeSpec() == Qt::OffsetFromUTC)
        return QDateTime(date, time, Qt::OffsetFromUTC, like.offsetFromUtc());
    const QTimeZone zone
        = like.timeSpec() == Qt::TimeZone ? like.timeZone() : QTimeZone::systemTimeZone();
    // The wall time read as UTC, less the zone's offset: the offsets before and after any
    // change of the clocks near it are tried, earliest first.
    const qint64 naive = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 Around = 14 * 3600 * 1000LL;
    const int before = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(naive - Around, Qt::UTC));
    const int after = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(naive + Around, Qt::UTC));
    std::optional<qint64> instant;
    // The larger offset gives the earlier instant, so a time shown twice resolves to its first
    // showing: 02:30 with offsets of 2 and 1 hours tries 00:30 UTC before 01:30.
    for (const int offset : { std::max(before, after), std::min(before, after) }) {
        const qint64 candidate = naive - offset * 1000LL;
        // A candidate counts only if the zone really has that offset at that instant; for a
        // skipped time neither does.
        if (zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(candidate, Qt::UTC)) == offset) {
            instant = candidate;
            break;
        }
    }
    // A time the clocks skip: read with the offset before the skip, which lands as far after
    // it as the time was into the gap.
    if (!instant)
        instant = naive - before * 1000LL;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(*instant, Qt::UTC);
    return like.timeSpec() == Qt::TimeZone ? utc.toTimeZone(zone) : utc.toLocalTime();
}

namespace {

// The window that begins on date, whether or not its weekday is chosen.
ActiveWindow WindowOf(const ActiveHours& hours, const QDate& date, const QDateTime& like)
{
    const QDate endDate = hours.To <= hours.From ? date.addDays(1) : date;
    return { WallClockAt(date, hours.From, like), WallClockAt(endDate, hours.To, like) };
}

} // namespace

std::optional<ActiveWindow> ActiveWindowAt(const ActiveHours& hours, const QDateTime& now)
{
    if (!hours.Enabled)
        return std::nullopt;
    const QDate today = now.date();
    // Yesterday's window may run past midnight, so it is tried too, under yesterday's weekday.
    for (const QDate& date : { today.addDays(-1), today }) {
        if (!WeekdayChosen(hours.Weekdays, date.dayOfWeek()))
            continue;
        const ActiveWindow window = WindowOf(hours, date, now);
        if (window.Begin <= now && now < window.End)
            return window;
    }
    return std::nullopt;
}

bool InsideActiveHours(const ActiveHours& hours, const QDateTime& now)
{
    return !hours.Enabled || ActiveWindowAt(hours, now).has_value();
}

QDateTime NextActiveBegin(const ActiveHours& hours, const QDateTime& now)
{
    if (InsideActiveHours(hours, now))
        return now;
    const QDate today = now.date();
    // Must reach day 7: with only today's weekday chosen and today's begin past, the next one is a
    // week away.
    for (int day = 0; day <= 8; ++day) {
        const QDate date = today.addDays(day);
        if (!WeekdayChosen(hours.Weekdays, date.dayOfWeek()))
            continue;
        const QDateTime begin = WallClockAt(date, hours.From, now);
        if (begin > now)
            return begin;
    }
    return {};
}

std::optional<int64_t> ActiveSecondsLeft(const ActiveHours& hours, const QDateTime& now)
{
    const std::optional<ActiveWindow> window = ActiveWindowAt(hours, now);
    if (!window)
        return std::nullopt;
    return now.secsTo(window->End);
}

std::string OutsideActiveHoursWords(const ActiveHours& hours, const QDateTime& now)
{
    const QDateTime begin = NextActiveBegin(hours, now);
    if (!begin.isValid())
        return Utf8ToCp1251("ждет: вне часов опроса");
    QString when = begin.toString(QStringLiteral("HH:mm"));
    // Exactly 24 hours still goes without the date; one second more adds it.
    if (now.secsTo(begin) > 24 * 3600)
        when += begin.toString(QStringLiteral(" dd.MM"));
    return Utf8ToCp1251("ждет: вне часов опроса до ") + when.toStdString();
}

} // namespace memoral
