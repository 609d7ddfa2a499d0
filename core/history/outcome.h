#pragma once

#include "core/history/fsrs.h"

#include <QDateTime>
#include <optional>
#include <string>

namespace memoral {

// How one showing of a question ended. The numbers are stored in "history.db".
enum class Outcome
{
    RightAtOnce = 1, // the stored answer typed exactly
    RightWithTypo = 2, // accepted with the one tolerated error
    GaveUp = 3, // the answer was shown: a give-up, or "Показать ответ"
    Skipped = 4, // passed over without an answer
    Closed = 5 // the window closed without an answer
};
constexpr int OutcomeCount = 5;

bool IsOutcome(int value);
// The review an outcome counts as: Good, Hard, Again; none for a skip or a close.
std::optional<Rating> RatingOf(Outcome outcome);

// One showing as the history keeps it. A question is known by its stored texts, so it
// keeps its history when moved to another section; a changed text is a new question.
struct ShowingOutcome
{
    QDateTime At; // when the showing ended, in the user's time zone (its date is the day)
    std::string Question; // Windows-1251, as stored in the catalogue
    std::string Answer;
    std::string Section; // the section's path at the time, Windows-1251 (SectionPath)
    Outcome Result = Outcome::Closed;
    double Seconds = 0; // from the showing's start until the answer (or the close)
};

} // namespace memoral
