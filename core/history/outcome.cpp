/*
 * Checks whether a number is a valid outcome and maps outcomes to the ratings used for scheduling.
 */
#include "core/history/outcome.h"

namespace memoral {

bool IsOutcome(int value)
{
    return value >= 1 && value <= OutcomeCount;
}

std::optional<Rating> RatingOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::RightAtOnce:
        return Rating::Good;
    case Outcome::RightWithTypo:
        return Rating::Hard;
    case Outcome::GaveUp:
        return Rating::Again;
    // Leaving the switch here yields no rating.
    case Outcome::Skipped:
    case Outcome::Closed:
        break;
    }
    return std::nullopt;
}

} // namespace memoral
