#pragma once

#include <QDateTime>
#include <QTime>
#include <cstdint>
#include <optional>
#include <string>

namespace memoral {

// "Часы опроса": the hours of the day, on the chosen weekdays, in which a question may pop
// up. A window begins at From on a chosen weekday and lasts until To, the next day when To
// is not after From (so 22:00 to 02:00 is the night after each chosen day); From equal to To
// is the whole day. Times are the wall clock's in the time zone of the instant they are
// asked about: a From that the clocks skip begins when they have skipped it, a From they
// show twice begins at the first.
struct ActiveHours
{
    bool Enabled = false; // off: every moment is inside
    QTime From = QTime(9, 0);
    QTime To = QTime(21, 0);
    uint8_t Weekdays = AllWeekdays; // bit 0 Monday … bit 6 Sunday

    static constexpr uint8_t AllWeekdays = 0x7f;
    friend bool operator==(const ActiveHours&, const ActiveHours&) = default;
};

// isoDay: 1 Monday … 7 Sunday.
bool WeekdayChosen(uint8_t weekdays, int isoDay);

// The instant the wall clock shows time on date, in the time zone of like (its time spec:
// a zone, local time or UTC), as a QDateTime of that spec.
QDateTime WallClockAt(const QDate& date, const QTime& time, const QDateTime& like);

struct ActiveWindow
{
    QDateTime Begin;
    QDateTime End; // the first instant after it
};

// The window now lies in; nothing outside the hours, or when they are off.
std::optional<ActiveWindow> ActiveWindowAt(const ActiveHours& hours, const QDateTime& now);
// Always true when the hours are off.
bool InsideActiveHours(const ActiveHours& hours, const QDateTime& now);
// When they next begin: now when inside; invalid when no weekday is chosen.
QDateTime NextActiveBegin(const ActiveHours& hours, const QDateTime& now);
// Seconds from now until the window now lies in ends; nothing when the hours are off or now
// is outside them.
std::optional<int64_t> ActiveSecondsLeft(const ActiveHours& hours, const QDateTime& now);

// The quiz's state in words while it waits for the hours (Windows-1251, after "Опрос "):
// "ждет: вне часов опроса до 09:00", with the date (" dd.MM") when they begin more than a
// day after now, and "ждет: вне часов опроса" when no weekday is chosen.
std::string OutsideActiveHoursWords(const ActiveHours& hours, const QDateTime& now);

} // namespace memoral
