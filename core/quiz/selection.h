#pragma once

#include "core/bank/position.h"
#include "core/bank/questionbank.h"
#include "core/quiz/chance.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace memoral {

// The three controls of the settings dialog that a draw reads, as they stand at the call.
struct SelectionMode
{
    bool Random = false; // "случайные"; off means "по порядку"
    bool NoRepeats = false; // "без повторов"
    bool LowScoreFirst = false; // "приоритет вопросов с низким счетом"
};

// The indices drawn in the current no-repeat cycle, in draw order. Membership is a bit per
// index, so a whole cycle of rejection draws stays linear in its draws.
class DrawnRecord
{
public:
    int32_t Count() const { return static_cast<int32_t>(order_.size()); }
    bool Contains(int32_t index) const;
    // index must not be negative.
    void Add(int32_t index);
    // Costs the number of drawn indices, not the size of the list.
    void Clear();
    const std::vector<int32_t>& Order() const { return order_; }

private:
    std::vector<int32_t> order_;
    std::vector<bool> drawn_;
};

// True when the position names a question of the bank.
bool NamesQuestion(const Sections& bank, Position position);
// Every checked question, sections by index and questions in list order.
std::vector<Position> BuildCandidates(const Sections& bank);
// The candidates tied at the lowest score, in candidate order. Positions that no longer
// name a question (the catalogue changed under a running quiz) are left out.
std::vector<Position> LowScoreOf(const std::vector<Position>& candidates, const Sections& bank);

// The selection state of a quiz and its draws. The bank is passed to every call that reads
// it, so the state holds no reference that could outlive a replaced catalogue.
class QuizSelection
{
public:
    std::vector<Position> Candidates;
    std::vector<Position> LowScoreCandidates;
    // Length of the list the quiz walks; which list that is, see ActiveIsLowScore.
    int32_t ActiveCount = 0;
    // Index into the list the next tick reads; -1 before the first draw.
    int32_t QuizCursor = -1;
    DrawnRecord DrawnIndices;

    // Start of a quiz: candidates, the active list, cursor -1 and the first draw. Returns
    // false, changing nothing, when no question is checked.
    bool Start(const Sections& bank, const SelectionMode& mode, const Chance& random);
    // Stop of a quiz: the next start begins a fresh no-repeat cycle.
    void Stop();

    void BuildLowScoreCandidates(const Sections& bank);
    // The next cursor for a list of n entries; may rebuild the low-score list at the end of a
    // pass or cycle and then changes ActiveCount. Does not assign QuizCursor itself.
    int32_t DrawNextIndex(
        int32_t n, const Sections& bank, const SelectionMode& mode, const Chance& random);
    // QuizCursor = DrawNextIndex(ActiveCount, ...): a showing that moves on.
    void MoveOn(const Sections& bank, const SelectionMode& mode, const Chance& random);

    // True when ActiveCount measures the low-score list, false when it measures Candidates.
    bool ActiveIsLowScore() const { return activeIsLowScore_; }
    // The list a tick reads: decided by the low-score box as it stands at the tick.
    const std::vector<Position>& ListRead(bool lowScoreFirst) const;
    // True when the tick may show the position at the cursor: the list it reads is the one
    // ActiveCount measures, the cursor lies inside it and the position names a question.
    bool CursorIsCurrent(const Sections& bank, bool lowScoreFirst) const;
    // Everything again as at a start (candidates, active list, record emptied, cursor -1,
    // one draw). Returns false, with empty lists and cursor -1, when no question is checked.
    bool Restart(const Sections& bank, const SelectionMode& mode, const Chance& random);
    // For the tick: the position to show, after a Restart when the cursor was not current;
    // nothing when no question is checked any more.
    std::optional<Position> PositionToShow(
        const Sections& bank, const SelectionMode& mode, const Chance& random);

private:
    void SetActiveList(bool lowScore);

    bool activeIsLowScore_ = false;
};

} // namespace memoral
