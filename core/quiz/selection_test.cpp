/*
 * Checks the selection in three ways: Quiz plays whole runs tick by tick over a small bank,
 * ScriptedChance dictates the draws where their exact order matters, and other tests call the
 * functions directly. A Quiz holds its own bank and mode, so a test can change either between
 * ticks, as happens under a running quiz. Sequences are compared as joined question texts. Where
 * the order is random, the texts are sorted or gathered in a set first, and fixed seeds make a run
 * repeatable.
 */
#include "core/quiz/selection.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace memoral {
namespace {

// By default a question has score 0 and is checked, which makes it a candidate, so each test
// spells out only what it depends on.
TTest Question(std::string que, int32_t score = 0, bool checked = true)
{
    return { std::move(que), "answer", score, checked };
}

TTheme Section(std::vector<TTest> tests)
{
    TTheme theme;
    theme.Name = "section";
    theme.Tests = std::move(tests);
    return theme;
}

// A quiz driven tick by tick, as the timer would: show the question at the cursor, let the
// user change its score, move on.
struct Quiz
{
    explicit Quiz(Sections catalogue, SelectionMode m = {}, unsigned seed = 7)
        : bank(std::move(catalogue))
        , mode(m)
        , generator(seed)
    {
    }

    bool Start() { return selection.Start(bank, mode, chance); }

    // The question shown, or "-" when there is none.
    std::string Tick(int32_t scoreChange = 0)
    {
        const std::optional<Position> at = selection.PositionToShow(bank, mode, chance);
        if (!at)
            return "-";
        EXPECT_TRUE(NamesQuestion(bank, *at));
        TTest& test
            = bank[static_cast<size_t>(at->Section)].Tests[static_cast<size_t>(at->Question)];
        // The score changes before MoveOn, because a draw that ends a pass or cycle rebuilds the
        // low-score list from the scores it finds then.
        test.Sco += scoreChange;
        selection.MoveOn(bank, mode, chance);
        return test.Que;
    }

    std::string Ticks(int count)
    {
        std::string shown;
        for (int i = 0; i < count; ++i)
            shown += Tick();
        return shown;
    }

    Sections bank;
    SelectionMode mode;
    std::mt19937 generator;
    // Built from generator and therefore declared after it: members are initialised in the order
    // of their declaration.
    Chance chance = ChanceFrom(generator);
    QuizSelection selection;
};

// The three values stand for Random, NoRepeats and LowScoreFirst, in this order, here and in the
// braces further down.
constexpr SelectionMode InOrder {};
constexpr SelectionMode AtRandom { true, false, false };
constexpr SelectionMode NoRepeats { true, true, false };

Sections ThreeQuestions()
{
    return { Section({ Question("A"), Question("B"), Question("C") }) };
}

TEST(QuizSelection, CandidatesAreTheCheckedQuestionsInBankOrder)
{
    const Sections bank = { Section({ Question("a", 0, false), Question("b") }), Section({}),
        Section({ Question("c"), Question("d", 0, false), Question("e") }) };
    // The empty section still takes up index 1, so the questions of the last one are in section 2.
    const std::vector<Position> expected = { { 0, 1 }, { 2, 0 }, { 2, 2 } };
    EXPECT_EQ(BuildCandidates(bank), expected);
}

TEST(QuizSelection, StartWithoutCheckedQuestionsFailsAndChangesNothing)
{
    Quiz quiz({ Section({ Question("A", 0, false) }) });
    // A position and a cursor that no start over this bank could produce, so finding them again
    // proves that Start wrote nothing.
    quiz.selection.Candidates = { { 5, 5 } };
    quiz.selection.QuizCursor = 3;
    EXPECT_FALSE(quiz.Start());
    EXPECT_EQ(quiz.selection.Candidates, (std::vector<Position> { { 5, 5 } }));
    EXPECT_EQ(quiz.selection.QuizCursor, 3);

    Quiz empty({});
    EXPECT_FALSE(empty.Start());
}

TEST(QuizSelection, InOrderShowsEveryCandidateInTurnAndStartsAgain)
{
    Quiz quiz(ThreeQuestions(), InOrder);
    ASSERT_TRUE(quiz.Start());
    // Start makes the first draw itself, so the cursor is valid before any tick.
    EXPECT_EQ(quiz.selection.QuizCursor, 0);
    EXPECT_EQ(quiz.Ticks(8), "ABCABCAB");
    EXPECT_EQ(quiz.selection.DrawnIndices.Count(), 0);
}

TEST(QuizSelection, CheckMarksCountOnlyAtTheStart)
{
    Quiz quiz({ Section({ Question("A"), Question("B", 0, false), Question("C") }) }, InOrder);
    ASSERT_TRUE(quiz.Start());
    quiz.bank[0].Tests[1].Ena = true; // checked after the start: not asked
    quiz.bank[0].Tests[2].Ena = false; // unchecked after the start: still asked
    // The candidates are positions collected at the start, and later draws do not look at the
    // check marks again.
    EXPECT_EQ(quiz.Ticks(4), "ACAC");
    quiz.selection.Stop();
    ASSERT_TRUE(quiz.Start());
    EXPECT_EQ(quiz.Ticks(4), "ABAB");
}

TEST(QuizSelection, NoRepeatCyclesHoldEveryQuestionOnce)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Quiz quiz(ThreeQuestions(), NoRepeats, seed);
        ASSERT_TRUE(quiz.Start());
        for (int cycle = 0; cycle < 30; ++cycle) {
            // Start has drawn the first index of the cycle, and the third tick's MoveOn already
            // opens the next one. Three ticks therefore show exactly one cycle, and the groups
            // stay aligned through all thirty.
            std::string shown = quiz.Ticks(3);
            std::sort(shown.begin(), shown.end());
            ASSERT_EQ(shown, "ABC") << "seed " << seed << ", cycle " << cycle;
        }
    }
}

// Draws that a test decides; every call must ask for the expected range.
struct ScriptedChance
{
    std::deque<int32_t> draws;
    int32_t range = 0;
    int32_t operator()(int32_t n)
    {
        EXPECT_EQ(n, range);
        EXPECT_FALSE(draws.empty());
        // EXPECT_FALSE reports the failure but goes on, and front() of an empty deque is
        // undefined.
        if (draws.empty())
            return 0;
        const int32_t r = draws.front();
        draws.pop_front();
        return r;
    }
};

TEST(QuizSelection, NoRepeatDrawsAgainUntilTheIndexIsNewAndRecordsDrawOrder)
{
    const Sections bank = ThreeQuestions();
    QuizSelection selection;
    // Start takes 1. The second draw rejects 1 and 1 and takes 0, the third rejects 1 and 0 and
    // takes 2, and the last 2 opens the new cycle. All draws ask for range 3.
    ScriptedChance script { { 1, 1, 1, 0, 1, 0, 2, 2 }, 3 };
    // The lambda refers to script instead of copying it, so the final check sees which draws are
    // left.
    const Chance chance = [&script](int32_t n) { return script(n); };
    ASSERT_TRUE(selection.Start(bank, NoRepeats, chance));
    EXPECT_EQ(selection.QuizCursor, 1);
    selection.MoveOn(bank, NoRepeats, chance);
    EXPECT_EQ(selection.QuizCursor, 0);
    selection.MoveOn(bank, NoRepeats, chance);
    EXPECT_EQ(selection.QuizCursor, 2);
    EXPECT_EQ(selection.DrawnIndices.Order(), (std::vector<int32_t> { 1, 0, 2 }));
    // A new cycle; its first draw may repeat the last one of the cycle before.
    selection.MoveOn(bank, NoRepeats, chance);
    EXPECT_EQ(selection.QuizCursor, 2);
    EXPECT_EQ(selection.DrawnIndices.Order(), (std::vector<int32_t> { 2 }));
    // Nothing may be left over: a draw accepted too early would leave numbers in the script.
    EXPECT_TRUE(script.draws.empty());
}

TEST(QuizSelection, RandomWithRepeatsRecordsNothing)
{
    const Sections bank = ThreeQuestions();
    QuizSelection selection;
    ScriptedChance script { { 2, 2, 2, 0 }, 3 };
    const Chance chance = [&script](int32_t n) { return script(n); };
    ASSERT_TRUE(selection.Start(bank, AtRandom, chance));
    // The first cursor comes from Start, so three more draws use up the four scripted numbers.
    std::vector<int32_t> cursors { selection.QuizCursor };
    for (int i = 0; i < 3; ++i) {
        selection.MoveOn(bank, AtRandom, chance);
        cursors.push_back(selection.QuizCursor);
    }
    EXPECT_EQ(cursors, (std::vector<int32_t> { 2, 2, 2, 0 }));
    // With nothing recorded, the count never reaches three and no cycle ever ends.
    EXPECT_EQ(selection.DrawnIndices.Count(), 0);
}

TEST(QuizSelection, ASingleCandidateComesAtEveryTickInEveryMode)
{
    // NoRepeats without Random is not listed, because an in-order draw never reads it.
    const SelectionMode modes[] = { InOrder, AtRandom, NoRepeats, { false, false, true },
        { true, false, true }, { true, true, true } };
    for (const SelectionMode& mode : modes) {
        SCOPED_TRACE(testing::Message() << mode.Random << mode.NoRepeats << mode.LowScoreFirst);
        // The unchecked A puts B at question index 1 while the cursor stays 0, so a mix-up of the
        // two would show the wrong question.
        Quiz quiz({ Section({ Question("A", 0, false), Question("B") }), Section({}) }, mode);
        ASSERT_TRUE(quiz.Start());
        // Without repeats, each draw fills the record of one. The next draw has to empty it first,
        // or it would reject index 0 for ever.
        EXPECT_EQ(quiz.Ticks(6), "BBBBBB");
    }
}

Sections FourScored()
{
    return { Section({ Question("A", 0), Question("B", 2), Question("C", 0), Question("D", 5) }) };
}

TEST(QuizSelection, LowScoreFirstInOrderRebuildsTheListAtTheEndOfEachPass)
{
    Quiz quiz(FourScored(), { false, false, true });
    ASSERT_TRUE(quiz.Start());
    // A and C tie at score 0.
    EXPECT_EQ(quiz.selection.ActiveCount, 2);
    // Both reach 1 during the pass: the rebuilt list holds the same two.
    EXPECT_EQ(quiz.Tick(+1), "A");
    // This tick's MoveOn finds the cursor on the last entry and rebuilds; A and C, now at 1, are
    // still below B at 2.
    EXPECT_EQ(quiz.Tick(+1), "C");
    EXPECT_EQ(quiz.selection.LowScoreCandidates, (std::vector<Position> { { 0, 0 }, { 0, 2 } }));
    // Only A rises: the next pass is C alone, no more and no less.
    EXPECT_EQ(quiz.Tick(+1), "A");
    // At the rebuild A stands at 2 and C still at 1, so C alone is lowest.
    EXPECT_EQ(quiz.Tick(0), "C");
    EXPECT_EQ(quiz.selection.ActiveCount, 1);
    EXPECT_EQ(quiz.Tick(+1), "C"); // A 2, B 2, C 2, D 5
    EXPECT_EQ(quiz.selection.ActiveCount, 3);
    EXPECT_EQ(quiz.Ticks(3), "ABC");
}

TEST(QuizSelection, LowScoreFirstWithRepeatsKeepsTheListOfTheStart)
{
    Quiz quiz(FourScored(), { true, false, true });
    ASSERT_TRUE(quiz.Start());
    std::set<std::string> shown;
    // Draws with repeats record nothing, so no cycle ends and the list is not rebuilt, although
    // the first ten points already lift A or C above B and D.
    for (int i = 0; i < 60; ++i)
        shown.insert(quiz.Tick(+10));
    EXPECT_EQ(shown, (std::set<std::string> { "A", "C" }));
    EXPECT_EQ(quiz.selection.ActiveCount, 2);
}

TEST(QuizSelection, LowScoreFirstWithoutRepeatsRebuildsTheListAtTheEndOfEachCycle)
{
    Quiz quiz(FourScored(), { true, true, true });
    ASSERT_TRUE(quiz.Start());
    // The second tick raises its score first; then its MoveOn finds both indices recorded and
    // rebuilds, which leaves B at 2 as the only lowest.
    std::string cycle = quiz.Tick(+3) + quiz.Tick(+3); // A 3, B 2, C 3, D 5
    std::sort(cycle.begin(), cycle.end());
    EXPECT_EQ(cycle, "AC");
    EXPECT_EQ(quiz.Tick(0), "B");
    EXPECT_EQ(quiz.selection.ActiveCount, 1);
    EXPECT_EQ(quiz.selection.LowScoreCandidates, (std::vector<Position> { { 0, 1 } }));
}

TEST(QuizSelection, TheEndOfCycleTestIsMadeAlsoOnDrawsWithRepeats)
{
    Quiz quiz(FourScored(), { true, true, true });
    ASSERT_TRUE(quiz.Start());
    quiz.Tick(+3); // the second draw fills the record
    // Reads the second question without moving on, so that its score can be raised before the draw
    // that ends the cycle.
    const std::optional<Position> second
        = quiz.selection.PositionToShow(quiz.bank, quiz.mode, quiz.chance);
    ASSERT_TRUE(second);
    quiz.bank[0].Tests[static_cast<size_t>(second->Question)].Sco += 3; // A and C at 3
    quiz.mode.NoRepeats = false;
    // The record still holds both indices from the no-repeat draws, so this draw ends the cycle
    // although repeats are now allowed. It rebuilds the list to B alone, empties the record and
    // then adds nothing to it.
    quiz.selection.MoveOn(quiz.bank, quiz.mode, quiz.chance);
    EXPECT_EQ(quiz.Tick(0), "B");
    EXPECT_EQ(quiz.selection.DrawnIndices.Count(), 0);
    EXPECT_EQ(quiz.selection.LowScoreCandidates, (std::vector<Position> { { 0, 1 } }));
}

TEST(QuizSelection, StopAndStartBeginAFreshCycleAndTheFirstCandidate)
{
    Quiz random(ThreeQuestions(), NoRepeats);
    ASSERT_TRUE(random.Start());
    random.Tick();
    // One index was recorded by Start and one by the MoveOn inside the tick.
    EXPECT_EQ(random.selection.DrawnIndices.Count(), 2);
    random.selection.Stop();
    EXPECT_EQ(random.selection.DrawnIndices.Count(), 0);
    ASSERT_TRUE(random.Start());
    EXPECT_EQ(random.selection.DrawnIndices.Count(), 1);
    std::string cycle = random.Ticks(3);
    std::sort(cycle.begin(), cycle.end());
    EXPECT_EQ(cycle, "ABC");

    Quiz ordered(ThreeQuestions(), InOrder);
    ASSERT_TRUE(ordered.Start());
    EXPECT_EQ(ordered.Ticks(2), "AB");
    ordered.selection.Stop();
    ASSERT_TRUE(ordered.Start());
    // The cursor stood at 2 when the quiz stopped; Start sets it back to -1 before drawing, so A
    // comes first again.
    EXPECT_EQ(ordered.Ticks(2), "AB");
}

TEST(QuizSelection, DrawingForAnEmptyListGivesNoCursor)
{
    const Sections bank = ThreeQuestions();
    QuizSelection selection;
    std::mt19937 generator(1);
    // The test for an empty list comes before the mode is looked at, so no random number is asked
    // for with range 0.
    for (const SelectionMode& mode : { InOrder, AtRandom, NoRepeats })
        EXPECT_EQ(selection.DrawNextIndex(0, bank, mode, ChanceFrom(generator)), -1);
}

TEST(QuizSelection, AWholeCycleOverManyCandidatesIsAPermutation)
{
    // Drawing until all are found takes about 1.2 million tries on average for this many. Each try
    // costs one look at a bit; a search through the drawn indices would make the test far slower.
    constexpr int Count = 100000;
    std::vector<TTest> tests(Count, Question("q"));
    Quiz quiz({ Section(std::move(tests)) }, NoRepeats);
    ASSERT_TRUE(quiz.Start());
    // Counts from 1 because Start has made the first draw. One MoveOn more would open a new cycle
    // and empty the record that is checked below.
    for (int i = 1; i < Count; ++i)
        quiz.selection.MoveOn(quiz.bank, quiz.mode, quiz.chance);
    std::vector<int32_t> order = quiz.selection.DrawnIndices.Order();
    ASSERT_EQ(order.size(), static_cast<size_t>(Count));
    std::sort(order.begin(), order.end());
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(order[static_cast<size_t>(i)], i);
}

// The catalogue under a running quiz is replaced or cut: the tick never reads outside it.
TEST(QuizSelection, StalePositionsAfterTheCatalogueChangedRestartTheSelection)
{
    const SelectionMode modes[]
        = { InOrder, AtRandom, NoRepeats, { false, false, true }, { true, true, true } };
    for (const SelectionMode& mode : modes) {
        SCOPED_TRACE(testing::Message() << mode.Random << mode.NoRepeats << mode.LowScoreFirst);
        Quiz quiz({ Section({}), Section({ Question("a"), Question("b"), Question("c") }),
                      Section({ Question("d"), Question("e") }) },
            mode);
        ASSERT_TRUE(quiz.Start());
        quiz.Ticks(2);
        // The old candidates lie in sections 1 and 2, which are now gone. Section 0 was empty
        // before, so no old position can name X by accident.
        quiz.bank = { Section({ Question("X"), Question("Y", 0, false) }) };
        EXPECT_FALSE(quiz.selection.CursorIsCurrent(quiz.bank, mode.LowScoreFirst));
        // The first tick restarts the selection and finds X as the only checked question; the
        // other two stay on it.
        EXPECT_EQ(quiz.Ticks(3), "XXX");
        EXPECT_EQ(quiz.selection.Candidates, (std::vector<Position> { { 0, 0 } }));
        EXPECT_TRUE(quiz.selection.CursorIsCurrent(quiz.bank, mode.LowScoreFirst));
    }
}

TEST(QuizSelection, AQuestionDeletedAtTheCursorIsNeverRead)
{
    Quiz quiz({ Section({ Question("A"), Question("B"), Question("C") }) }, InOrder);
    ASSERT_TRUE(quiz.Start());
    EXPECT_EQ(quiz.Tick(), "A");
    EXPECT_EQ(quiz.Tick(), "B");
    quiz.bank[0].Tests.pop_back(); // the cursor names C, which is gone
    // The first of these ticks finds that position 2 names nothing and restarts with A and B, so
    // the pass begins anew at A.
    EXPECT_EQ(quiz.Ticks(3), "ABA");
}

TEST(QuizSelection, ACatalogueWithoutCheckedQuestionsLeavesNothingToShow)
{
    Quiz quiz(ThreeQuestions(), NoRepeats);
    ASSERT_TRUE(quiz.Start());
    quiz.bank = { Section({}), Section({ Question("X", 0, false) }) };
    // The restart fails as well, which empties both lists and sets the count to 0 and the cursor
    // to -1.
    EXPECT_EQ(quiz.Tick(), "-");
    EXPECT_EQ(quiz.selection.QuizCursor, -1);
    EXPECT_EQ(quiz.selection.ActiveCount, 0);
    EXPECT_TRUE(quiz.selection.Candidates.empty());
    quiz.bank[1].Tests[0].Ena = true;
    // With cursor -1 each tick tries a restart, so a question checked later appears without a new
    // Start.
    EXPECT_EQ(quiz.Tick(), "X");
}

TEST(QuizSelection, LowScoreFirstSwitchedOnMidQuizWalksTheLowScoreList)
{
    for (const SelectionMode& start : { InOrder, NoRepeats }) {
        Quiz quiz(FourScored(), start);
        ASSERT_TRUE(quiz.Start());
        EXPECT_EQ(quiz.selection.ActiveCount, 4);
        quiz.Tick();
        quiz.mode.LowScoreFirst = true;
        // ActiveCount still measures all four candidates, and a cursor drawn for them could lie
        // outside the list of two.
        EXPECT_FALSE(quiz.selection.CursorIsCurrent(quiz.bank, true));
        std::set<std::string> shown;
        // The first tick restarts on the low-score list. The scores do not change, so each rebuild
        // gives A and C again, and ten ticks hold five full passes or cycles.
        for (int i = 0; i < 10; ++i)
            shown.insert(quiz.Tick());
        EXPECT_EQ(shown, (std::set<std::string> { "A", "C" }));
        EXPECT_TRUE(quiz.selection.ActiveIsLowScore());
        EXPECT_EQ(quiz.selection.ActiveCount, 2);
    }
}

TEST(QuizSelection, LowScoreFirstSwitchedOffMidQuizWalksAllCandidates)
{
    // Taken by value, because the body sets the box on its own copy.
    for (SelectionMode start : { InOrder, NoRepeats }) {
        start.LowScoreFirst = true;
        Quiz quiz(FourScored(), start);
        ASSERT_TRUE(quiz.Start());
        EXPECT_EQ(quiz.selection.ActiveCount, 2);
        quiz.Tick();
        quiz.mode.LowScoreFirst = false;
        EXPECT_FALSE(quiz.selection.CursorIsCurrent(quiz.bank, false));
        std::set<std::string> shown;
        // After the restart in the first tick, eight ticks are two whole passes or cycles of four,
        // so none of the questions can be missing.
        for (int i = 0; i < 8; ++i)
            shown.insert(quiz.Tick());
        EXPECT_EQ(shown, (std::set<std::string> { "A", "B", "C", "D" }));
        EXPECT_FALSE(quiz.selection.ActiveIsLowScore());
        EXPECT_EQ(quiz.selection.ActiveCount, 4);
    }
}

TEST(QuizSelection, LowScoreListTakesNegativeScoresAndSkipsPositionsThatNameNothing)
{
    const Sections bank = { Section({ Question("A", -3), Question("B", 4), Question("C", -3) }) };
    // The last two name nothing: the section has no question 7 and the bank has no section 3.
    const std::vector<Position> candidates = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 7 }, { 3, 0 } };
    EXPECT_EQ(LowScoreOf(candidates, bank), (std::vector<Position> { { 0, 0 }, { 0, 2 } }));
    // Section 1 lies past the end and the other two have a negative part, so there is no lowest
    // score and the result is empty.
    EXPECT_TRUE(LowScoreOf({ { 1, 0 }, { -1, 0 }, { 0, -1 } }, bank).empty());
}

TEST(DrawnRecord, ClearEmptiesTheMembershipToo)
{
    DrawnRecord record;
    // Adding 5 makes room for indices 0 to 5. Index 1 is then inside the bits but not set, while
    // 1000 lies beyond them.
    record.Add(5);
    record.Add(0);
    EXPECT_TRUE(record.Contains(5));
    EXPECT_FALSE(record.Contains(1));
    EXPECT_FALSE(record.Contains(-1));
    EXPECT_FALSE(record.Contains(1000));
    record.Clear();
    EXPECT_EQ(record.Count(), 0);
    EXPECT_FALSE(record.Contains(5));
    EXPECT_FALSE(record.Contains(0));
    // Only the new index is in the order, so nothing of the earlier cycle came back with it.
    record.Add(2);
    EXPECT_EQ(record.Order(), (std::vector<int32_t> { 2 }));
}

} // namespace
} // namespace memoral
