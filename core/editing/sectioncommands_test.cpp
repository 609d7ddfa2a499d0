// Tests of the section commands on the catalogue.

#include "core/editing/sectioncommands.h"

#include "core/editing/sectionmoves.h"
#include "core/system/cp1251.h"
#include "tests/support/catalogues.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace memoral {
namespace {

using test::Question;
using test::Section;

// "Все"(0) › A(1) › {A1(2), A2(3)}, B(4) › {B1(5)}.
void Example(Catalogue& bank)
{
    // The last number before the questions is the parent's index, so A1 and A2 carry 1 and B1
    // carries 4. Question texts are unique, which lets a test recognise a section's contents after
    // its index has shifted.
    bank.AdoptLoadBuffer({
        Section("Все", 0, { Question("root", "r", 4, true) }),
        Section("A", 0, { Question("qA", "a", 3, true), Question("qA2", "a", 5, false) }),
        Section("A1", 1, { Question("qA1", "a", 1, false) }),
        Section("A2", 1),
        Section("B", 0),
        Section("B1", 4, { Question("qB1", "a", 7, true) }),
    });
}

using Shape = std::vector<std::pair<std::string, int32_t>>;

// Reduces the catalogue to names and parents in index order, so one comparison covers both the
// placement of sections and the correction of every Root. Names are converted to UTF-8 to match
// the literals in this file.
Shape ShapeOf(const Catalogue& bank)
{
    Shape shape;
    for (const TTheme& section : bank.Themes())
        shape.emplace_back(Cp1251ToUtf8(section.Name), section.Root);
    return shape;
}

// One parent to add under: expectedIndex is where the new section must land, expected is the whole
// catalogue afterwards, and name becomes the suffix of the generated test.
struct AddCase
{
    const char* name;
    int32_t parent;
    int32_t expectedIndex;
    Shape expected;
};

class AddSectionCases : public testing::TestWithParam<AddCase>
{
};

TEST_P(AddSectionCases, NewSectionIsTheLastChild)
{
    const AddCase& c = GetParam();
    Catalogue bank;
    Example(bank);
    // The tab and the spaces must be trimmed away, since the expected shapes hold the bare word.
    const auto added = AddSection(bank, c.parent, Utf8ToCp1251(" \tНовый  "));
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(*added, c.expectedIndex);
    EXPECT_EQ(ShapeOf(bank), c.expected);
    const TTheme& section = bank.Themes()[static_cast<size_t>(*added)];
    EXPECT_EQ(section.Size(), 0);
    EXPECT_EQ(section.EnabledCount, 0);
    // B1 ends at index 5 or 6 depending on the case, so it is found by name. Its question must
    // have travelled with it.
    for (const TTheme& other : bank.Themes()) {
        if (other.Name == "B1") {
            ASSERT_EQ(other.Size(), 1);
            EXPECT_EQ(other.Tests[0].Que, "qB1");
        }
    }
}

// The expected index is the parent's index plus the length of its run. A is at 1 with a run of 3,
// giving 4; A1 is at 2 with a run of 1, giving 3; B1 is at 5 with a run of 1, giving 6. In the two
// middle cases B shifts from 4 to 5, so B1's parent becomes 5.
INSTANTIATE_TEST_SUITE_P(Places, AddSectionCases,
    testing::Values(AddCase { "UnderRoot", 0, 6,
                        { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "A2", 1 }, { "B", 0 },
                            { "B1", 4 }, { "Новый", 0 } } },
        // Behind A's run; B and B1 move down and B1's parent follows B.
        AddCase { "UnderSectionFollowedByOthers", 1, 4,
            { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "A2", 1 }, { "Новый", 1 }, { "B", 0 },
                { "B1", 5 } } },
        AddCase { "UnderLeaf", 2, 3,
            { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "Новый", 2 }, { "A2", 1 }, { "B", 0 },
                { "B1", 5 } } },
        AddCase { "UnderLastSection", 5, 6,
            { { "Все", 0 }, { "A", 0 }, { "A1", 1 }, { "A2", 1 }, { "B", 0 }, { "B1", 4 },
                { "Новый", 5 } } }),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST(AddSection, BlankTextChangesNothing)
{
    Catalogue bank;
    Example(bank);
    // A full copy, so the final comparison also notices a changed parent or question, not just an
    // extra section.
    const Sections before = bank.Themes();
    EXPECT_FALSE(AddSection(bank, 1, "").has_value());
    EXPECT_FALSE(AddSection(bank, 1, " \t\r\n ").has_value());
    // The text is usable here; the call fails because the six sections end at index 5.
    EXPECT_FALSE(AddSection(bank, 9, "X").has_value());
    EXPECT_EQ(bank.Themes(), before);
}

TEST(RenameSection, TrimsAndRefusesTheRootAndEmptyText)
{
    Catalogue bank;
    Example(bank);
    EXPECT_TRUE(RenameSection(bank, 2, Utf8ToCp1251("  Ёлки ")));
    EXPECT_EQ(bank.Themes()[2].Name, Utf8ToCp1251("Ёлки"));
    // The name is valid, so this refusal comes from the root alone.
    EXPECT_FALSE(RenameSection(bank, 0, "X"));
    EXPECT_EQ(bank.Themes()[0].Name, Utf8ToCp1251("Все"));
    EXPECT_FALSE(RenameSection(bank, 2, ""));
    EXPECT_EQ(bank.Themes()[2].Name, Utf8ToCp1251("Ёлки"));
    // A text of blanks only is not empty: the name becomes empty.
    EXPECT_TRUE(RenameSection(bank, 2, "   "));
    EXPECT_EQ(bank.Themes()[2].Name, "");
}

TEST(DeleteSection, AsksForQuestionsOrSubsectionsOnly)
{
    Catalogue bank;
    Example(bank);
    EXPECT_TRUE(DeleteNeedsConfirmation(bank, 1)); // questions and subsections
    EXPECT_TRUE(DeleteNeedsConfirmation(bank, 2)); // questions only
    EXPECT_FALSE(DeleteNeedsConfirmation(bank, 3)); // an empty leaf
    // B has no questions of its own, but its run is 2 long because of B1.
    EXPECT_TRUE(DeleteNeedsConfirmation(bank, 4)); // subsections only
}

TEST(DeleteSection, RemovesTheWholeRun)
{
    Catalogue bank;
    Example(bank);
    // A, A1 and A2 go as one block. B moves from 4 to 1, and B1's parent has to follow it.
    EXPECT_EQ(DeleteSection(bank, 1), 3);
    EXPECT_EQ(ShapeOf(bank), (Shape { { "Все", 0 }, { "B", 0 }, { "B1", 1 } }));
    EXPECT_EQ(bank.Themes()[2].Tests[0].Que, "qB1");
    // A run reaching the end: SectionCount - index entries go.
    EXPECT_EQ(DeleteSection(bank, 1), 2);
    EXPECT_EQ(bank.SectionCount(), 1);
    // The root's run is the whole catalogue, so without the refusal this would empty it.
    EXPECT_EQ(DeleteSection(bank, 0), 0);
    EXPECT_EQ(bank.SectionCount(), 1);
}

TEST(ResetSectionScores, OwnQuestionsOnly)
{
    Catalogue bank;
    Example(bank);
    // A1 is a subsection of A and keeps its score of 1, as the root keeps its 4.
    ResetSectionScores(bank, 1);
    EXPECT_EQ(bank.Themes()[1].Tests[0].Sco, 0);
    EXPECT_EQ(bank.Themes()[1].Tests[1].Sco, 0);
    EXPECT_EQ(bank.Themes()[2].Tests[0].Sco, 1);
    EXPECT_EQ(bank.Themes()[0].Tests[0].Sco, 4);
    // Although all sections lie under the root, only the root's own question is reset; B1 keeps
    // its 7.
    ResetSectionScores(bank, 0);
    EXPECT_EQ(bank.Themes()[0].Tests[0].Sco, 0);
    EXPECT_EQ(bank.Themes()[5].Tests[0].Sco, 7);
}

TEST(ToggleSectionChecks, ChecksAllUnlessAllAreChecked)
{
    Catalogue bank;
    Example(bank);
    ToggleSectionChecks(bank, 1); // one of two checked: check all
    EXPECT_TRUE(bank.Themes()[1].Tests[0].Ena && bank.Themes()[1].Tests[1].Ena);
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 2);
    EXPECT_FALSE(bank.Themes()[2].Tests[0].Ena); // a subsection is not touched
    ToggleSectionChecks(bank, 1); // all checked: uncheck all
    EXPECT_FALSE(bank.Themes()[1].Tests[0].Ena || bank.Themes()[1].Tests[1].Ena);
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 0);
    ToggleSectionChecks(bank, 2); // none of one checked
    EXPECT_TRUE(bank.Themes()[2].Tests[0].Ena);
    EXPECT_EQ(bank.Themes()[2].EnabledCount, 1);
    // Zero checked equals zero questions, so this takes the uncheck branch and finds nothing to
    // change.
    ToggleSectionChecks(bank, 3); // no questions
    EXPECT_EQ(bank.Themes()[3].EnabledCount, 0);
    EXPECT_EQ(bank.Themes()[3].Size(), 0);
}

} // namespace
} // namespace memoral
