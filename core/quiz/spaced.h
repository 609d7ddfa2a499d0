#pragma once

#include "core/history/fsrs.h"
#include "core/quiz/activehours.h"

#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace memoral {

// The choice of the next question in "по интервалам", on the memories of the checked
// questions in their list order (nullptr for a question never reviewed).
struct SpacedChoice
{
    enum class Kind
    {
        Due, // a reviewed question whose time has come
        New, // a question never reviewed, within the day's limit
        None // nothing to ask now
    };
    Kind What = Kind::None;
    size_t Index = 0; // into the candidates, for Due and New
    // For None: when something will be there to ask (the earliest due time, or the day's
    // end when new questions wait for the limit); nothing when nothing ever will.
    std::optional<Millis> NextDue;
};

// The most overdue due question (the earliest due time, the first in list order among
// equals); when none is due, the first new one while fewer than newPerDay were introduced
// today; otherwise none. newDayBegins is when the limit starts again (the next midnight).
SpacedChoice ChooseSpaced(const std::vector<const MemoryState*>& candidates, Millis now,
    int32_t introducedToday, int32_t newPerDay, Millis newDayBegins);

// How many questions are to be asked until `until`: the reviewed ones due by then, and the
// new ones the day's limit still lets in.
int64_t QuestionsToAskBy(const std::vector<const MemoryState*>& candidates, Millis until,
    int32_t introducedToday, int32_t newPerDay);

// The time the day's questions are spread over: what is left of the active hours' window,
// or, with the hours off, of the day (until the next midnight).
int64_t SpreadSecondsLeft(const ActiveHours& hours, const QDateTime& now);

// The period until the next pop-up: the seconds left spread evenly over the questions to
// ask (many questions, a short period; few, a long one), within the period bounds of the
// settings (in either order). No question: the longest period.
int64_t SpreadPeriodSeconds(
    int64_t questions, int64_t secondsLeft, int64_t boundSeconds1, int64_t boundSeconds2);

// The quiz's state in words while "по интервалам" has nothing to ask (Windows-1251, after
// "Опрос "): "ждет: следующий вопрос в 14:35", with the date (" dd.MM") when that is on
// another day than now, and "ждет: нет вопросов к повторению" when nothing will be due.
std::string NextDueWords(const QDateTime& due, const QDateTime& now);

} // namespace memoral
