// Tests of the question commands on the catalogue and of the search hits after a delete.

#include "core/editing/questioncommands.h"

#include "core/editing/search.h"
#include "tests/support/catalogues.h"

#include <gtest/gtest.h>

#include <vector>

namespace memoral {
namespace {

using test::Question;
using test::Section;

// Counts the ticks from the questions themselves, which gives a value to hold against the stored
// EnabledCount.
int32_t CountChecked(const TTheme& section)
{
    int32_t n = 0;
    for (const TTest& q : section.Tests)
        n += q.Ena ? 1 : 0;
    return n;
}

// The catalogue the tests start from.
void Fill(Catalogue& bank, Sections root = { Section("Все", 0) })
{
    // The root passed in takes index 0, so A is section 1 and B section 2; the literal indices in
    // the tests rely on that. A starts with three of its four questions checked.
    Sections sections = std::move(root);
    sections.insert(sections.end(),
        {
            Section("A", 0,
                { Question("q0", "a0", 1, true), Question("q1", "a1", 2, false),
                    Question("q2", "a2", 3, true), Question("q3", "a3", 4, true) }),
            Section("B", 0, { Question("only", "x", 5, true) }),
        });
    bank.AdoptLoadBuffer(std::move(sections));
}

TEST(DeleteQuestion, CheckedLowersEnabledCountUncheckedDoesNot)
{
    Catalogue bank;
    Fill(bank);
    bank.DeleteQuestion({ 1, 1 }); // unchecked
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 3);
    // q0 is still at index 0, since removing index 1 shifted only q2 and q3.
    bank.DeleteQuestion({ 1, 0 }); // checked
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 2);
    ASSERT_EQ(bank.Themes()[1].Size(), 2);
    EXPECT_EQ(bank.Themes()[1].Tests[0].Que, "q2");
    EXPECT_EQ(bank.Themes()[1].Tests[1].Que, "q3");
    bank.DeleteQuestion({ 2, 0 });
    EXPECT_EQ(bank.Themes()[2].Size(), 0);
    EXPECT_EQ(bank.Themes()[2].EnabledCount, 0);
    bank.DeleteQuestion({ 2, 0 }); // nothing left to delete
    EXPECT_EQ(bank.Themes()[2].EnabledCount, 0);
}

TEST(CopyQuestion, CopyStandsLastAndKeepsCheck)
{
    Catalogue bank;
    Fill(bank);
    // A holds indices 0 to 3, so the copy lands at 4. q0 is checked, which takes the count from 3
    // to 4; the copy of the unchecked q1 below leaves it there.
    EXPECT_EQ(CopyQuestion(bank, 1, 0), 4);
    EXPECT_EQ(bank.Themes()[1].Tests[4], bank.Themes()[1].Tests[0]);
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 4);
    EXPECT_EQ(CopyQuestion(bank, 1, 1), 5);
    EXPECT_EQ(bank.Themes()[1].Tests[5], bank.Themes()[1].Tests[1]);
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 4);
    EXPECT_EQ(bank.Themes()[1].EnabledCount, CountChecked(bank.Themes()[1]));
    // A now has six questions, 0 to 5, so 6 is the first index past its end.
    EXPECT_FALSE(CopyQuestion(bank, 1, 6).has_value());
}

TEST(MoveQuestion, SwapsWithNeighbourAndStopsAtTheEnds)
{
    Catalogue bank;
    Fill(bank);
    EXPECT_EQ(MoveQuestionUp(bank, 1, 1), 0);
    EXPECT_EQ(bank.Themes()[1].Tests[0].Que, "q1");
    EXPECT_EQ(bank.Themes()[1].Tests[1].Que, "q0");
    EXPECT_FALSE(MoveQuestionUp(bank, 1, 0).has_value());
    // The move up touched only indices 0 and 1, so q2 still stands at 2 and trades places with q3,
    // taking its score along.
    EXPECT_EQ(MoveQuestionDown(bank, 1, 2), 3);
    EXPECT_EQ(bank.Themes()[1].Tests[3].Que, "q2");
    EXPECT_EQ(bank.Themes()[1].Tests[3].Sco, 3);
    EXPECT_FALSE(MoveQuestionDown(bank, 1, 3).has_value());
    // B's single question is first and last at once, so it has no neighbour to swap with.
    EXPECT_FALSE(MoveQuestionDown(bank, 2, 0).has_value());
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 3);
}

TEST(SetQuestionChecked, KeepsEnabledCount)
{
    Catalogue bank;
    Fill(bank);
    EXPECT_TRUE(bank.SetChecked({ 1, 1 }, true));
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 4);
    // SetChecked reports whether the state changed: repeating the same value returns false and
    // must not count the question twice.
    EXPECT_FALSE(bank.SetChecked({ 1, 1 }, true));
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 4);
    EXPECT_TRUE(bank.SetChecked({ 1, 1 }, false));
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 3);
    bank.SetScore({ 1, 3 }, 0);
    EXPECT_EQ(bank.Themes()[1].Tests[3].Sco, 0);
    // The neighbour's score shows that only the addressed question was reset.
    EXPECT_EQ(bank.Themes()[1].Tests[2].Sco, 3);
}

// Each row must still show the question it showed before the delete.
void ExpectRowsShow(
    const Catalogue& bank, const std::vector<Position>& hits, const std::vector<std::string>& que)
{
    // The loop below indexes que by the size of hits, so unequal sizes have to stop here.
    ASSERT_EQ(hits.size(), que.size());
    for (size_t r = 0; r < hits.size(); ++r) {
        // Checked before the position is used to index the sections and questions, where a stale
        // hit could reach past the end.
        ASSERT_TRUE(bank.IsQuestion(hits[r])) << r;
        EXPECT_EQ(bank.Themes()[static_cast<size_t>(hits[r].Section)]
                      .Tests[static_cast<size_t>(hits[r].Question)]
                      .Que,
            que[r])
            << r;
    }
}

TEST(DeleteHit, OtherRowsKeepTheirQuestions)
{
    Catalogue bank;
    Fill(bank, { Section("Все", 0, { Question("qr", "x", 0, true) }) });
    // The capital needle matches the lower-case texts through case folding. B's question has no q
    // in its text or answer, so five rows are expected.
    auto hits = SearchQuestions(bank.Themes(), "Q", 0, false);
    ASSERT_TRUE(hits.has_value());
    ExpectRowsShow(bank, *hits, { "qr", "q0", "q1", "q2", "q3" });

    // Row 2 is q1 of A: q2 and q3 move up within A, the root's hit stays.
    EXPECT_TRUE(DeleteHit(bank, *hits, 2));
    ExpectRowsShow(bank, *hits, { "qr", "q0", "q2", "q3" });
    // q2 was { 1, 2 } before question 1 of A went.
    EXPECT_EQ((*hits)[2], (Position { 1, 1 }));
    EXPECT_EQ(bank.Themes()[1].EnabledCount, CountChecked(bank.Themes()[1]));

    EXPECT_TRUE(DeleteHit(bank, *hits, 1)); // the first of A's
    ExpectRowsShow(bank, *hits, { "qr", "q2", "q3" });
    EXPECT_TRUE(DeleteHit(bank, *hits, 2)); // the last row
    ExpectRowsShow(bank, *hits, { "qr", "q2" });
    // Two rows are left, so row 2 is refused before the catalogue is touched.
    EXPECT_FALSE(DeleteHit(bank, *hits, 2));
    // Of A's three checked questions q0 and q3 are gone, and q2 remains.
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 1);
}

TEST(DeleteHit, HitsOutOfRowOrderStillFollow)
{
    // Hits are kept aligned by question index, whatever their row order.
    std::vector<Position> hits { { 1, 3 }, { 2, 0 }, { 1, 0 }, { 1, 2 } };
    // Row 3 is erased, { 1, 3 } drops to { 1, 2 }, { 2, 0 } belongs to another section and { 1, 0
    // } stands before the deleted question.
    AlignHitsAfterDelete(hits, 3, { 1, 2 });
    EXPECT_EQ(hits, (std::vector<Position> { { 1, 2 }, { 2, 0 }, { 1, 0 } }));
}

} // namespace
} // namespace memoral
