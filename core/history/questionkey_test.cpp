#include "core/history/questionkey.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

TEST(QuestionKey, TheHashIsFixedAndSeparatesTheTwoTexts)
{
    // Stored in every history: it must never change.
    EXPECT_EQ(QuestionHash("", ""), QuestionHash("", ""));
    EXPECT_NE(QuestionHash("ab", "c"), QuestionHash("a", "bc"));
    EXPECT_NE(QuestionHash("Q", "A"), QuestionHash("A", "Q"));
    EXPECT_EQ(QuestionHash("Q", "A"), int64_t { 6421094261206311226 });
}

TEST(QuestionKey, APathNamesTheSectionsFromTheRootsChildDown)
{
    Sections sections(5);
    sections[0].Name = "Все";
    sections[1].Name = "История";
    sections[2].Name = "Даты";
    sections[2].Root = 1;
    sections[3].Name = "Век";
    sections[3].Root = 2;
    sections[4].Name = "География";
    EXPECT_EQ(SectionPath(sections, 0), "Все");
    EXPECT_EQ(SectionPath(sections, 1), "История");
    EXPECT_EQ(SectionPath(sections, 3), "История / Даты / Век");
    EXPECT_EQ(SectionPath(sections, 4), "География");
    EXPECT_EQ(SectionPath(sections, 5), "");
    EXPECT_EQ(SectionPath(sections, -1), "");
    // A parent after its child (never in a catalogue in tree order) ends the walk.
    sections[1].Root = 3;
    EXPECT_EQ(SectionPath(sections, 1), "История");
}

} // namespace
} // namespace memoral
