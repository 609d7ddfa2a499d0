/*
 * Chooses which question a quiz shows next. Start collects the checked questions as positions in
 * the bank, makes either that list or its lowest-scored part the active one, and draws the first
 * cursor. PositionToShow then turns the cursor into a position, restarting if the bank or the mode
 * no longer fits it, and MoveOn draws the next cursor. The cursor, ActiveCount and the drawn
 * indices all refer to the same list, so a change of list has to renew them together.
 */
#include "core/quiz/selection.h"

#include <algorithm>
#include <limits>

namespace memoral {

bool DrawnRecord::Contains(int32_t index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge number. An index beyond
    // the bits has not been drawn yet.
    return index >= 0 && static_cast<size_t>(index) < drawn_.size()
        && drawn_[static_cast<size_t>(index)];
}

void DrawnRecord::Add(int32_t index)
{
    const auto at = static_cast<size_t>(index);
    if (at >= drawn_.size())
        drawn_.resize(at + 1, false);
    drawn_[at] = true;
    order_.push_back(index);
}

void DrawnRecord::Clear()
{
    // Only the bits listed in order_ are reset, so order_ must be emptied after the loop; drawn_
    // keeps its length for the next cycle.
    for (int32_t index : order_)
        drawn_[static_cast<size_t>(index)] = false;
    order_.clear();
}

bool NamesQuestion(const Sections& bank, Position position)
{
    return position.Section >= 0 && static_cast<size_t>(position.Section) < bank.size()
        && position.Question >= 0
        && position.Question < bank[static_cast<size_t>(position.Section)].Size();
}

std::vector<Position> BuildCandidates(const Sections& bank)
{
    std::vector<Position> candidates;
    for (size_t s = 0; s < bank.size(); ++s) {
        const auto& tests = bank[s].Tests;
        for (size_t q = 0; q < tests.size(); ++q) {
            if (tests[q].Ena)
                candidates.push_back({ static_cast<int32_t>(s), static_cast<int32_t>(q) });
        }
    }
    return candidates;
}

namespace {

int32_t ScoreAt(const Sections& bank, Position position)
{
    return bank[static_cast<size_t>(position.Section)]
        .Tests[static_cast<size_t>(position.Question)]
        .Sco;
}

} // namespace

std::vector<Position> LowScoreOf(const std::vector<Position>& candidates, const Sections& bank)
{
    // The first pass finds the lowest score, the second collects all that share it: scores 0, 2,
    // 0, 5 give the first and the third candidate.
    int32_t lowest = std::numeric_limits<int32_t>::max();
    bool any = false;
    for (Position p : candidates) {
        if (NamesQuestion(bank, p)) {
            lowest = std::min(lowest, ScoreAt(bank, p));
            any = true;
        }
    }
    std::vector<Position> low;
    if (!any)
        return low;
    for (Position p : candidates) {
        if (NamesQuestion(bank, p) && ScoreAt(bank, p) == lowest)
            low.push_back(p);
    }
    return low;
}

void QuizSelection::SetActiveList(bool lowScore)
{
    activeIsLowScore_ = lowScore;
    // The length is a copy taken now. CursorIsCurrent compares it with the list later and so
    // notices a list that has changed its size.
    ActiveCount = static_cast<int32_t>(lowScore ? LowScoreCandidates.size() : Candidates.size());
}

bool QuizSelection::Start(const Sections& bank, const SelectionMode& mode, const Chance& random)
{
    std::vector<Position> candidates = BuildCandidates(bank);
    if (candidates.empty())
        return false;
    Candidates = std::move(candidates);
    if (mode.LowScoreFirst)
        BuildLowScoreCandidates(bank);
    SetActiveList(mode.LowScoreFirst);
    // From -1 an in-order draw gives 0; an old cursor of 1 would make the new quiz begin at 2.
    QuizCursor = -1;
    QuizCursor = DrawNextIndex(ActiveCount, bank, mode, random);
    return true;
}

void QuizSelection::Stop()
{
    // Start does not empty the record, so without this the next quiz would continue the old cycle.
    DrawnIndices.Clear();
}

void QuizSelection::BuildLowScoreCandidates(const Sections& bank)
{
    LowScoreCandidates = LowScoreOf(Candidates, bank);
}

int32_t QuizSelection::DrawNextIndex(
    int32_t n, const Sections& bank, const SelectionMode& mode, const Chance& random)
{
    if (n <= 0)
        return -1;
    if (!mode.Random) {
        // ">=" rather than "==": a cursor left past the end by a changed list ends the pass
        // too instead of walking outside it.
        if (QuizCursor >= n - 1) {
            // With three entries, cursor 2 ends the pass: it is set to -1 and the return below
            // gives 0.
            QuizCursor = -1;
            if (mode.LowScoreFirst) {
                BuildLowScoreCandidates(bank);
                SetActiveList(true);
            }
        }
        return QuizCursor + 1;
    }
    // The end-of-cycle test comes first on every random draw, with or without repeats.
    if (DrawnIndices.Count() >= n) {
        if (mode.LowScoreFirst) {
            BuildLowScoreCandidates(bank);
            SetActiveList(true);
            // The rebuilt list may be shorter or longer, and the draw below must range over that
            // list.
            n = ActiveCount;
        }
        DrawnIndices.Clear();
        if (n <= 0)
            return -1;
    }
    if (!mode.NoRepeats)
        return random(n);
    // Ends: fewer than n indices are recorded, so some index below n is still free.
    int32_t r = random(n);
    while (DrawnIndices.Contains(r))
        r = random(n);
    DrawnIndices.Add(r);
    return r;
}

void QuizSelection::MoveOn(const Sections& bank, const SelectionMode& mode, const Chance& random)
{
    QuizCursor = DrawNextIndex(ActiveCount, bank, mode, random);
}

const std::vector<Position>& QuizSelection::ListRead(bool lowScoreFirst) const
{
    return lowScoreFirst ? LowScoreCandidates : Candidates;
}

bool QuizSelection::CursorIsCurrent(const Sections& bank, bool lowScoreFirst) const
{
    const auto& list = ListRead(lowScoreFirst);
    // The length alone is not enough: after the box is switched, both lists can have the same size
    // but hold different positions.
    if (activeIsLowScore_ != lowScoreFirst || ActiveCount != static_cast<int32_t>(list.size()))
        return false;
    if (QuizCursor < 0 || QuizCursor >= ActiveCount)
        return false;
    return NamesQuestion(bank, list[static_cast<size_t>(QuizCursor)]);
}

bool QuizSelection::Restart(const Sections& bank, const SelectionMode& mode, const Chance& random)
{
    // This has to come before Start, whose first draw may already be recorded for the new cycle.
    DrawnIndices.Clear();
    if (Start(bank, mode, random))
        return true;
    Candidates.clear();
    LowScoreCandidates.clear();
    // Comes after the clearing, so that ActiveCount becomes 0.
    SetActiveList(mode.LowScoreFirst);
    QuizCursor = -1;
    return false;
}

std::optional<Position> QuizSelection::PositionToShow(
    const Sections& bank, const SelectionMode& mode, const Chance& random)
{
    if (!CursorIsCurrent(bank, mode.LowScoreFirst) && !Restart(bank, mode, random))
        return std::nullopt;
    return ListRead(mode.LowScoreFirst)[static_cast<size_t>(QuizCursor)];
}

} // namespace memoral
