// The memo texts: line breaks going into a box, what a commit stores, the drop arithmetic
// and the drag state.
#include "core/editing/memotext.h"

#include "core/protect/cipher.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

struct LineBreakCase
{
    const char* name;
    std::string stored;
    std::string shown;
};

void PrintTo(const LineBreakCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExpandLineBreaksCase : public ::testing::TestWithParam<LineBreakCase>
{
};

TEST_P(ExpandLineBreaksCase, GivesCrLfForEveryLineBreak)
{
    EXPECT_EQ(ExpandLineBreaks(GetParam().stored), GetParam().shown);
}

TEST_P(ExpandLineBreaksCase, GivesTheSameTextWhenAppliedAgain)
{
    // A text typed in the editor is stored with CR LF and comes back unchanged, so reopening
    // it adds no empty line.
    const std::string once = ExpandLineBreaks(GetParam().stored);
    EXPECT_EQ(ExpandLineBreaks(once), once);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExpandLineBreaksCase,
    ::testing::Values(LineBreakCase { "Empty", "", "" },
        LineBreakCase { "NoBreak", "one line", "one line" },
        LineBreakCase { "LfAlone", "one\ntwo", "one\r\ntwo" },
        LineBreakCase { "CrLf", "one\r\ntwo", "one\r\ntwo" },
        LineBreakCase { "CrAlone", "one\rtwo", "one\r\ntwo" },
        LineBreakCase { "CrThenCrLf", "a\r\r\nb", "a\r\n\r\nb" },
        LineBreakCase { "EmptyLinesAtBothEnds", "\n\nmiddle\n\n", "\r\n\r\nmiddle\r\n\r\n" },
        LineBreakCase { "MixedBreaks", "\na\r\nb\nc\r", "\r\na\r\nb\r\nc\r\n" },
        LineBreakCase { "LfCr", "a\n\rb", "a\r\n\r\nb" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredText, TrimsBlanksAndControlCharacters)
{
    EXPECT_EQ(StoredText(" \t\r\nтекст  два\r\n \x01"), "текст  два");
    EXPECT_EQ(StoredText(" \r\n\t "), "");
    EXPECT_EQ(StoredText(""), "");
}

// An enciphered text whose first character is a blank and which fails the check without
// it, found by enciphering texts with every first character.
std::string EncipheredWithLeadingBlank()
{
    for (int first = 33; first < 256; ++first) {
        const std::string text
            = EncipherText(std::string(1, static_cast<char>(first)) + " text", "secret1");
        if (text.front() == ' ' && !IsEnciphered(std::string_view(text).substr(1)))
            return text;
    }
    return {};
}

TEST(StoredText, AnEncipheredTextKeepsTheBlankItBeginsWith)
{
    const std::string enciphered = EncipheredWithLeadingBlank();
    ASSERT_FALSE(enciphered.empty());
    ASSERT_TRUE(IsEnciphered(enciphered));
    ASSERT_FALSE(IsEnciphered(enciphered.substr(1)));
    EXPECT_EQ(StoredText(enciphered), enciphered);
    // Blanks typed around it go, the ones it begins with stay.
    EXPECT_EQ(StoredText("\r\n" + enciphered + " \r\n"), enciphered);
    const std::string stored = StoredText(enciphered);
    EXPECT_EQ(DecipherText(stored, "secret1"), DecipherText(enciphered, "secret1"));
}

TEST(StoredText, APlainTextLosesItsBlanksEvenWhenItsRestIsEnciphered)
{
    const std::string enciphered = EncipherText("plain words", "secret1");
    ASSERT_NE(enciphered.front(), ' ');
    EXPECT_EQ(StoredText("  " + enciphered), enciphered);
}

// The editor keeps the first blanks only of a text it knows to be enciphered.
TEST(StoredBoxText, KeepsTheBlanksOfAnEncipheredTextOnlyWhenItIsKnownToBeOne)
{
    const std::string enciphered = EncipheredWithLeadingBlank();
    ASSERT_FALSE(enciphered.empty());
    EXPECT_EQ(StoredBoxText(enciphered + "\r\n", true), enciphered);
    EXPECT_EQ(StoredBoxText(enciphered, false), enciphered.substr(1));
    EXPECT_EQ(StoredBoxText(" \t" + std::string("текст") + " \r\n", false), "текст");
    EXPECT_EQ(StoredBoxText(" \t" + std::string("текст") + " \r\n", true), "текст");
}

// About 0.35 % of plain texts pass the integrity test by chance; typed after a blank they
// used to keep it, and could never be answered.
TEST(StoredBoxText, APlainNumberTypedAfterABlankLosesItWhateverTheIntegrityTestSays)
{
    int passing = 0;
    for (int number = 1; number <= 2100; ++number) {
        const std::string typed = " " + std::to_string(number);
        if (IsEnciphered(typed))
            ++passing;
        EXPECT_EQ(StoredBoxText(typed, false), std::to_string(number));
    }
    EXPECT_GT(passing, 0);
}

// A seven-character text, its fourth character a blank.
constexpr std::string_view Seven = "abc def";

TEST(DropIntoSameMemo, TheFirstThreeDroppedAtTheEndMoveThereSelected)
{
    const MemoDrop drop = DropIntoSameMemo(Seven, 0, 3, 7);
    EXPECT_EQ(drop.Text, " defabc");
    EXPECT_EQ(drop.Selection, (MemoSelection { 4, 3 }));
}

TEST(DropIntoSameMemo, DroppedBackInsideTheirSelectionNothingChanges)
{
    for (int32_t p = 0; p <= 3; ++p) {
        const MemoDrop drop = DropIntoSameMemo(Seven, 0, 3, p);
        EXPECT_EQ(drop.Text, Seven) << p;
        EXPECT_EQ(drop.Selection, (MemoSelection { p, 0 })) << p;
    }
}

TEST(DropIntoSameMemo, DroppedBeforeTheSelectionTheyMoveThere)
{
    const MemoDrop drop = DropIntoSameMemo(Seven, 4, 3, 1);
    EXPECT_EQ(drop.Text, "adefbc ");
    EXPECT_EQ(drop.Selection, (MemoSelection { 1, 3 }));
}

TEST(DropIntoSameMemo, ALineBreakMovesAsItsTwoCharacters)
{
    // "one" CR LF "two": the line break and "two" dropped in front of "one".
    const MemoDrop drop = DropIntoSameMemo("one\r\ntwo", 3, 5, 0);
    EXPECT_EQ(drop.Text, "\r\ntwoone");
    EXPECT_EQ(drop.Selection, (MemoSelection { 0, 5 }));
}

TEST(DropIntoSameMemo, ASelectionPastTheEndTakesWhatThereIs)
{
    const MemoDrop drop = DropIntoSameMemo(Seven, 5, 10, 0);
    EXPECT_EQ(drop.Text, "efabc d");
    EXPECT_EQ(drop.Selection, (MemoSelection { 0, 2 }));
}

TEST(DropIntoOtherMemo, TheTextMovesAndIsSelectedInTheTarget)
{
    const MemoMove move = DropIntoOtherMemo("question text", "answer", 0, 9, 6);
    EXPECT_EQ(move.Source, "text");
    EXPECT_EQ(move.Target, "answerquestion ");
    EXPECT_EQ(move.Selection, (MemoSelection { 6, 9 }));
}

TEST(DropIntoOtherMemo, ADropPointPastTheEndAppends)
{
    const MemoMove move = DropIntoOtherMemo("abc", "xy", 1, 1, 99);
    EXPECT_EQ(move.Source, "ac");
    EXPECT_EQ(move.Target, "xyb");
    EXPECT_EQ(move.Selection, (MemoSelection { 2, 1 }));
}

TEST(DropIntoOtherMemo, NothingRecordedMovesNothing)
{
    const MemoMove move = DropIntoOtherMemo("abc", "xy", 3, 0, 1);
    EXPECT_EQ(move.Source, "abc");
    EXPECT_EQ(move.Target, "xy");
    EXPECT_EQ(move.Selection, (MemoSelection { 1, 0 }));
}

TEST(MemoDragState, APressInsideTheSelectionDragsOnlyAfterTheDragDistance)
{
    MemoDragState drag;
    EXPECT_TRUE(drag.LeftButtonDown(2, 4, true, 50, 10));
    EXPECT_TRUE(drag.DragPending);
    EXPECT_EQ(drag.DragStart, 2);
    EXPECT_EQ(drag.DragLength, 4);
    EXPECT_FALSE(drag.MouseMove(52, 11, 10)); // a hand's tremble
    EXPECT_FALSE(drag.MouseMove(44, 13, 10));
    EXPECT_TRUE(drag.DragPending);
    EXPECT_TRUE(drag.MouseMove(56, 6, 10)); // 6 + 4 pixels
    EXPECT_FALSE(drag.DragPending);
    EXPECT_FALSE(drag.MouseMove(80, 6, 10)); // it started once
    EXPECT_FALSE(drag.LeftButtonUp()); // the drop, not a click
}

TEST(MemoDragState, APressInsideTheSelectionLetGoBeforeTheDistanceIsAClick)
{
    MemoDragState drag;
    EXPECT_TRUE(drag.LeftButtonDown(0, 3, true, 5, 5));
    EXPECT_FALSE(drag.MouseMove(7, 5, 10));
    EXPECT_TRUE(drag.LeftButtonUp());
    EXPECT_FALSE(drag.DragPending);
    EXPECT_FALSE(drag.LeftButtonUp());
}

TEST(MemoDragState, APressOutsideTheSelectionOrWithoutOneIsAnOrdinaryPress)
{
    MemoDragState drag;
    EXPECT_FALSE(drag.LeftButtonDown(2, 4, false, 5, 5));
    EXPECT_FALSE(drag.LeftButtonDown(2, 0, true, 5, 5));
    EXPECT_FALSE(drag.MouseMove(100, 100, 10));
    EXPECT_FALSE(drag.LeftButtonUp());
    EXPECT_EQ(drag, MemoDragState {});
}

TEST(MemoDragState, ResetAndTheDragsEndEmptyIt)
{
    MemoDragState drag;
    drag.LeftButtonDown(1, 2, true, 3, 4);
    drag.DragEnded();
    EXPECT_FALSE(drag.DragPending);
    drag.LeftButtonDown(1, 2, true, 3, 4);
    drag.Reset();
    EXPECT_EQ(drag, MemoDragState {});
}

} // namespace
} // namespace memoral
