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
        LineBreakCase { "CrAlone", "one\rtwo", "one\rtwo" },
        LineBreakCase { "CrThenCrLf", "a\r\r\nb", "a\r\r\nb" },
        LineBreakCase { "EmptyLinesAtBothEnds", "\n\nmiddle\n\n", "\r\n\r\nmiddle\r\n\r\n" },
        LineBreakCase { "MixedBreaks", "\na\r\nb\nc\r", "\r\na\r\nb\r\nc\r" },
        LineBreakCase { "LfCr", "a\n\rb", "a\r\n\rb" }),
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

TEST(MemoDragState, ASelectionMadeWithTheMouseArmsTheNextPress)
{
    MemoDragState drag;
    EXPECT_FALSE(drag.LeftButtonDown()); // an ordinary press: it selects
    EXPECT_TRUE(drag.DragSelecting);
    drag.MouseMove(2, 0);
    EXPECT_FALSE(drag.DragHasSelection);
    drag.MouseMove(2, 4);
    EXPECT_TRUE(drag.DragHasSelection);
    drag.LeftButtonUp();
    EXPECT_TRUE(drag.DragArmed);
    EXPECT_FALSE(drag.DragSelecting);
    EXPECT_FALSE(drag.DragHasSelection);
    // Moving over the box afterwards records its selection again, without a held press.
    drag.MouseMove(2, 4);
    EXPECT_FALSE(drag.DragHasSelection);
    EXPECT_EQ(drag.DragStart, 2);
    EXPECT_EQ(drag.DragLength, 4);
    EXPECT_TRUE(drag.LeftButtonDown()); // picks the selection up
    drag.DragEnded();
    EXPECT_FALSE(drag.DragArmed);
}

TEST(MemoDragState, AClickWithoutASelectionArmsNothing)
{
    MemoDragState drag;
    drag.LeftButtonDown();
    drag.MouseMove(5, 0);
    drag.LeftButtonUp();
    EXPECT_FALSE(drag.DragArmed);
    // The release leaves the press counted as selecting.
    EXPECT_TRUE(drag.DragSelecting);
    EXPECT_FALSE(drag.LeftButtonDown());
}

TEST(MemoDragState, ResetEmptiesEverything)
{
    MemoDragState drag;
    drag.LeftButtonDown();
    drag.MouseMove(1, 2);
    drag.LeftButtonUp();
    drag.Reset();
    EXPECT_EQ(drag, MemoDragState {});
}

} // namespace
} // namespace memoral
