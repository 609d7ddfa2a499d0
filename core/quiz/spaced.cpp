/*
 * Decides what the interval mode asks next, how many questions remain for a stretch of time and
 * how far apart to show them. The functions keep no state: the caller passes the memories, the
 * current time and the count of new questions introduced. The count from QuestionsToAskBy and the
 * time from SpreadSecondsLeft are the inputs SpreadPeriodSeconds divides.
 */
#include "core/quiz/spaced.h"

#include "core/system/cp1251.h"

#include <QTimeZone>
#include <algorithm>

namespace memoral {

namespace {

// A null memory and one still in the New phase are the same to the callers. A true result also
// guarantees that the pointer may be dereferenced.
bool Reviewed(const MemoryState* memory)
{
    return memory && memory->Phase != MemoryPhase::New;
}

} // namespace

SpacedChoice ChooseSpaced(const std::vector<const MemoryState*>& candidates, Millis now,
    int32_t introducedToday, int32_t newPerDay, Millis newDayBegins)
{
    std::optional<size_t> due;
    std::optional<size_t> fresh;
    std::optional<Millis> nextDue;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const MemoryState* memory = candidates[i];
        // The continue keeps null pointers away from the reads of Due below.
        if (!Reviewed(memory)) {
            if (!fresh)
                fresh = i;
            continue;
        }
        if (memory->Due <= now) {
            // The strict comparison keeps the earlier index when due times are equal.
            if (!due || memory->Due < candidates[*due]->Due)
                due = i;
        } else if (!nextDue || memory->Due < *nextDue) {
            nextDue = memory->Due;
        }
    }
    if (due)
        return { SpacedChoice::Kind::Due, *due, std::nullopt };
    if (fresh && introducedToday < newPerDay)
        return { SpacedChoice::Kind::New, *fresh, std::nullopt };
    // Reached with new questions only when the limit is used up. A limit of 0 gives no midnight,
    // as new questions would not come then either.
    if (fresh && newPerDay > 0 && (!nextDue || newDayBegins < *nextDue))
        nextDue = newDayBegins;
    return { SpacedChoice::Kind::None, 0, nextDue };
}

int64_t QuestionsToAskBy(const std::vector<const MemoryState*>& candidates, Millis until,
    int32_t introducedToday, int32_t newPerDay)
{
    int64_t due = 0;
    int64_t fresh = 0;
    for (const MemoryState* memory : candidates) {
        if (!Reviewed(memory))
            ++fresh;
        else if (memory->Due <= until)
            ++due;
    }
    // With 25 introduced of 20 the allowance is 0, not -5, so it cannot eat into the due count.
    return due + std::min<int64_t>(fresh, std::max(0, newPerDay - introducedToday));
}

int64_t SpreadSecondsLeft(const ActiveHours& hours, const QDateTime& now)
{
    if (hours.Enabled)
        return ActiveSecondsLeft(hours, now).value_or(0);
    return now.secsTo(WallClockAt(now.date().addDays(1), QTime(0, 0), now));
}

int64_t SpreadPeriodSeconds(
    int64_t questions, int64_t secondsLeft, int64_t boundSeconds1, int64_t boundSeconds2)
{
    const int64_t shortest = std::min(boundSeconds1, boundSeconds2);
    const int64_t longest = std::max(boundSeconds1, boundSeconds2);
    if (questions <= 0)
        return longest;
    // 21600 s over 12 questions gives 1800; over 2 it gives 10800, cut to a longest bound of 3600.
    // std::clamp needs its bounds in order, hence the min and max above.
    return std::clamp(std::max<int64_t>(0, secondsLeft) / questions, shortest, longest);
}

std::string NextDueWords(const QDateTime& due, const QDateTime& now)
{
    if (!due.isValid())
        return Utf8ToCp1251("ждет: нет вопросов к повторению");
    // Both the time and the same-day test must use the zone of now.
    const QDateTime at = due.toTimeZone(now.timeZone());
    QString when = at.toString(QStringLiteral("HH:mm"));
    if (at.date() != now.date())
        when += at.toString(QStringLiteral(" dd.MM"));
    // The digits and punctuation in when are ASCII, the same bytes in Windows-1251, so they need
    // no conversion.
    return Utf8ToCp1251("ждет: следующий вопрос в ") + when.toStdString();
}

} // namespace memoral
