// Tests of the run helpers and of where the menu moves and drops put a run.

#include "core/editing/sectionmoves.h"

#include "core/system/cp1251.h"
#include "tests/support/catalogues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace memoral {
namespace {

using test::Question;
using test::Section;

// "Все"(0) › A(1) › {A1(2), A2(3)}, B(4) › {B1(5)}; each section holds a question named
// after it, so the questions can be seen travelling.
Sections Example()
{
    return {
        Section("Все", 0),
        Section("A", 0, { Question("qA", "a", 3, true) }),
        Section("A1", 1, { Question("qA1", "a", 1, false) }),
        Section("A2", 1, { Question("qA2", "a", 2, true), Question("qA2b", "b", 0, false) }),
        Section("B", 0, { Question("qB", "a") }),
        Section("B1", 4),
    };
}

using Shape = std::vector<std::pair<std::string, int32_t>>; // name and Root, by index

Shape ShapeOf(const Sections& sections)
{
    Shape shape;
    for (const TTheme& section : sections)
        shape.emplace_back(Cp1251ToUtf8(section.Name), section.Root);
    return shape;
}

// Every section's questions are still its own after a move.
void ExpectQuestionsTravelled(const Sections& before, const Sections& after)
{
    for (const TTheme& moved : after) {
        for (const TTheme& original : before) {
            if (original.Name == moved.Name) {
                EXPECT_EQ(moved.Tests, original.Tests) << Cp1251ToUtf8(moved.Name);
                EXPECT_EQ(moved.EnabledCount, original.EnabledCount);
            }
        }
    }
}

TEST(SectionRunLength, CountsTheSectionWithAllItsSubsections)
{
    const Sections sections = Example();
    const std::vector<int32_t> expected { 6, 3, 1, 1, 2, 1 };
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(SectionRunLength(sections, i), expected[static_cast<size_t>(i)]) << i;
}

TEST(SectionRunLength, DeepLastChildReachesTheEnd)
{
    // Все › A › X › Y › Z, the run of X ending with the catalogue.
    const Sections sections { Section("Все", 0), Section("A", 0), Section("X", 1), Section("Y", 2),
        Section("Z", 3) };
    EXPECT_EQ(SectionRunLength(sections, 2), 3);
    EXPECT_EQ(SectionRunLength(sections, 1), 4);
    EXPECT_TRUE(IsSubsection(sections, 1, 4));
    EXPECT_FALSE(IsSubsection(sections, 2, 1));
    EXPECT_FALSE(IsSubsection(sections, 2, 2));
}

TEST(SectionRunLength, ForwardRootCountsAsAChildOfTheRoot)
{
    // Section 2 names a later section as parent; the tree shows it under the root.
    const Sections sections { Section("Все", 0), Section("A", 0), Section("C", 3),
        Section("D", 0) };
    EXPECT_EQ(TreeParent(sections, 2), 0);
    EXPECT_EQ(SectionRunLength(sections, 1), 1);
}

struct MoveCase
{
    const char* name;
    std::function<std::optional<SectionMove>(Sections&)> command;
    Shape expected; // empty: nothing moves
};

class SectionMoveCases : public testing::TestWithParam<MoveCase>
{
};

TEST_P(SectionMoveCases, ExampleTree)
{
    const MoveCase& c = GetParam();
    const Sections before = Example();
    Sections sections = before;
    const auto move = c.command(sections);
    if (c.expected.empty()) {
        EXPECT_FALSE(move.has_value());
        EXPECT_EQ(sections, before);
        return;
    }
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(ShapeOf(sections), c.expected);
    ExpectQuestionsTravelled(before, sections);
}

std::function<std::optional<SectionMove>(Sections&)> Up(int32_t i)
{
    return [i](Sections& s) { return MoveSectionUp(s, i); };
}
std::function<std::optional<SectionMove>(Sections&)> Down(int32_t i)
{
    return [i](Sections& s) { return MoveSectionDown(s, i); };
}
std::function<std::optional<SectionMove>(Sections&)> Drop(int32_t source, int32_t target)
{
    return [=](Sections& s) { return DropSection(s, source, target); };
}

INSTANTIATE_TEST_SUITE_P(Moves, SectionMoveCases,
    testing::Values(
        // A1 leaves A and stands between A and B.
        MoveCase { "DownLeafLeavesItsParent", Down(2),
            { { "Все", 0 }, { "A", 0 }, { "A2", 1 }, { "A1", 0 }, { "B", 0 }, { "B1", 4 } } },
        // A2 becomes B's first subsection.
        MoveCase { "DownLastLeafEntersNextSection", Down(3),
            { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "B", 0 }, { "A2", 3 }, { "B1", 3 } } },
        // A with A1 and A2 becomes B's first subsection.
        MoveCase { "DownRunEntersNextSibling", Down(1),
            { { "Все", 0 }, { "B", 0 }, { "A", 1 }, { "A1", 2 }, { "A2", 2 }, { "B1", 1 } } },
        MoveCase { "DownRunReachingTheEnd", Down(4), {} },
        MoveCase { "DownLastEntry", Down(5), {} }, MoveCase { "DownRoot", Down(0), {} },
        // A first child moves out of its parent, before it.
        MoveCase { "UpFirstChildLeavesItsParent", Up(2),
            { { "Все", 0 }, { "A1", 0 }, { "A", 0 }, { "A2", 2 }, { "B", 0 }, { "B1", 4 } } },
        MoveCase { "UpSwapsWithPreviousSibling", Up(3),
            { { "Все", 0 }, { "A", 0 }, { "A2", 1 }, { "A1", 1 }, { "B", 0 }, { "B1", 4 } } },
        // B enters A's run as a sibling of A2, the deepest last descendant of A.
        MoveCase { "UpIntoPreviousSiblingsRun", Up(4),
            { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "B", 1 }, { "B1", 3 }, { "A2", 1 } } },
        MoveCase { "UpOnlyChildLeavesItsParent", Up(5),
            { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "A2", 1 }, { "B1", 0 }, { "B", 0 } } },
        MoveCase { "UpFirstSection", Up(1), {} }, MoveCase { "UpRoot", Up(0), {} },
        MoveCase { "DropOnLaterNodeOfAnotherParent", Drop(2, 5),
            { { "Все", 0 }, { "A", 0 }, { "A2", 1 }, { "B", 0 }, { "A1", 3 }, { "B1", 3 } } },
        MoveCase { "DropRunOnEarlierNode", Drop(4, 2),
            { { "Все", 0 }, { "A", 0 }, { "B", 1 }, { "B1", 2 }, { "A1", 1 }, { "A2", 1 } } },
        // The node right behind the run: same order, that node's parent.
        MoveCase { "DropOnNodeBehindTheRun", Drop(3, 4),
            { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "A2", 0 }, { "B", 0 }, { "B1", 4 } } },
        MoveCase { "DropOnItself", Drop(1, 1), {} }, MoveCase { "DropOnOwnChild", Drop(1, 2), {} },
        MoveCase { "DropOnOwnLastChild", Drop(1, 3), {} },
        MoveCase { "DropOnRoot", Drop(4, 0), {} }, MoveCase { "DragRoot", Drop(0, 4), {} }),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(DropSection, RefusedAtAnyDepthBelowTheSource)
{
    const Sections sections { Section("Все", 0), Section("A", 0), Section("X", 1), Section("Y", 2),
        Section("Z", 3), Section("B", 0) };
    for (int32_t target = 2; target <= 4; ++target)
        EXPECT_FALSE(CanDropSection(sections, 1, target)) << target;
    EXPECT_TRUE(CanDropSection(sections, 1, 1));
    EXPECT_TRUE(CanDropSection(sections, 1, 5));
    EXPECT_TRUE(CanDropSection(sections, 4, 1));
    EXPECT_FALSE(CanDropSection(sections, 1, 6));
}

TEST(DropSection, SectionBeforeLaterTopLevelSection)
{
    // Все, A, B › B1, C: A dropped on C stands just before C; B and B1 move up by one.
    Sections sections { Section("Все", 0), Section("A", 0), Section("B", 0), Section("B1", 2),
        Section("C", 0) };
    const auto move = DropSection(sections, 1, 4);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(*move, (SectionMove { 1, 4, 0, 1 }));
    EXPECT_EQ(MovedIndex(*move), 3);
    EXPECT_EQ(ShapeOf(sections),
        (Shape { { "Все", 0 }, { "B", 0 }, { "B1", 1 }, { "A", 0 }, { "C", 0 } }));
}

TEST(DropSection, RunReachingTheEndMovesUpWhole)
{
    // Все, A, B › B1 › B2: B's run is the tail of the catalogue.
    Sections sections { Section("Все", 0), Section("A", 0), Section("B", 0), Section("B1", 2),
        Section("B2", 3) };
    ASSERT_TRUE(DropSection(sections, 2, 1).has_value());
    EXPECT_EQ(ShapeOf(sections),
        (Shape { { "Все", 0 }, { "B", 0 }, { "B1", 1 }, { "B2", 2 }, { "A", 0 } }));
}

TEST(MoveSections, SameIndexOrBrokenBlockChangesNothing)
{
    const Sections before = Example();
    Sections sections = before;
    MoveSections(sections, 2, 2, 0, 1);
    MoveSections(sections, 1, 2, 0, 3); // into its own block
    MoveSections(sections, 4, 1, 0, 5); // does not fit
    MoveSections(sections, 4, 1, 0, 0);
    EXPECT_EQ(sections, before);
}

TEST(MoveSections, DownShiftsRootsOfEntriesBehindTheDestination)
{
    // Все, A › A1, B › B1, C › C1; A's run goes before C: B1's parent and C1's parent
    // follow their sections.
    Sections sections { Section("Все", 0), Section("A", 0), Section("A1", 1), Section("B", 0),
        Section("B1", 3), Section("C", 0), Section("C1", 5) };
    MoveSections(sections, 1, 5, 0, 2);
    EXPECT_EQ(ShapeOf(sections),
        (Shape { { "Все", 0 }, { "B", 0 }, { "B1", 1 }, { "A", 0 }, { "A1", 3 }, { "C", 0 },
            { "C1", 5 } }));
}

TEST(MoveTargets, MoveDownNoOpsAtTheEnds)
{
    // Все, A, B › {B1, B2}, C: a leaf at SectionCount - 2 has no node two places below; a
    // section with subsections whose next sibling is the last entry has nothing to go before.
    const Sections sections { Section("Все", 0), Section("A", 0), Section("B", 0), Section("B1", 2),
        Section("B2", 2), Section("C", 0) };
    EXPECT_FALSE(MoveDownTarget(sections, 4).has_value());
    EXPECT_FALSE(MoveDownTarget(sections, 2).has_value());
    EXPECT_FALSE(MoveDownTarget(sections, 5).has_value());
    EXPECT_EQ(MoveDownTarget(sections, 1), (SectionMove { 1, 3, 2, 1 }));
    EXPECT_EQ(MoveUpTarget(sections, 5), (SectionMove { 5, 4, 2, 1 }));
}

} // namespace
} // namespace memoral
