// The memo box: every byte given back, a line break counted as two characters in every
// index, what is typed or pasted as it will be stored, and Qt's own drag and drop off.
#include "gui/editor/memo.h"

#include "core/system/cp1251.h"
#include "tests/support/editing.h"
#include "tests/support/pointer.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <memory>

namespace memoral::test {
namespace {

struct MemoText
{
    const char* name;
    std::string bytes;
    int lines; // as the box shows them
};

void PrintTo(const MemoText& text, std::ostream* out)
{
    *out << text.name;
}

// Bytes 0 to 255 in rising order. LF (10) comes before CR (13), and CR is followed by 14, so the
// text has both characters but no CR LF pair and shows as one line.
std::string EveryByte()
{
    std::string bytes;
    // The counter is an int because a one-byte counter could not reach 256 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

class MemoBox : public ::testing::Test
{
protected:
    // Focus, key presses and character positions need a box that is really on screen, so the
    // set-up waits for the window. A failed ASSERT here keeps the test's body from running.
    void SetUp() override
    {
        box = std::make_unique<TMemo>(nullptr);
        box->resize(300, 200);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        box->activateWindow();
        box->setFocus();
    }

    // Whether an index falls between the CR and the LF of a line break.
    static bool InsideLineBreak(const std::string& text, std::size_t index)
    {
        // The two range checks come first, so neither index - 1 nor index leaves the text. In
        // "one\r\ntwo" only index 4 qualifies.
        return index > 0 && index < text.size() && text[index - 1] == '\r' && text[index] == '\n';
    }

    std::unique_ptr<TMemo> box;
};

class MemoTexts : public MemoBox, public ::testing::WithParamInterface<MemoText>
{
};

TEST_P(MemoTexts, GivesBackEveryByteItWasGiven)
{
    box->SetText(GetParam().bytes);
    const std::string back = box->Text();
    // A lost or added byte stops here with two plain numbers, before the texts themselves are
    // compared.
    ASSERT_EQ(back.size(), GetParam().bytes.size());
    EXPECT_EQ(back, GetParam().bytes);
    EXPECT_EQ(box->blockCount(), GetParam().lines);
}

TEST_P(MemoTexts, CountsALineBreakAsTwoInEveryIndex)
{
    const std::string& text = GetParam().bytes;
    box->SetText(text);
    // The end of the text counts as an index too, hence <=; for an empty text it is the one index
    // tried.
    for (std::size_t index = 0; index <= text.size(); ++index) {
        // Such an index has no cursor position of its own: 4 in "one\r\ntwo" goes to position 3,
        // which comes back as 3, so the round trip cannot hold.
        if (InsideLineBreak(text, index))
            continue;
        const auto i = static_cast<int32_t>(index);
        ASSERT_EQ(box->IndexOfPosition(box->PositionOfIndex(i)), i) << index;
        // A selection from here to the end holds the rest of the text, byte for byte.
        box->SetSelection(i, static_cast<int32_t>(text.size()) - i);
        ASSERT_EQ(box->SelStart(), i);
        ASSERT_EQ(box->SelLength(), static_cast<int32_t>(text.size() - index));
    }
}

// In "a\r\r\nb" the second CR belongs to the LF and the first stands alone, which makes two lines.
// Four CR LF pairs make five lines, the empty ones included. The text with zero bytes gives its
// length, 7, because a plain literal would end at the first zero.
INSTANTIATE_TEST_SUITE_P(Texts, MemoTexts,
    ::testing::Values(MemoText { "Empty", "", 1 }, MemoText { "LfAlone", "one\ntwo", 1 },
        MemoText { "CrLf", "one\r\ntwo", 2 }, MemoText { "CrAlone", "one\rtwo", 1 },
        MemoText { "EmptyLinesAtBothEnds", "\r\n\r\nmiddle\r\n\r\n", 5 },
        MemoText { "CrBeforeCrLf", "a\r\r\nb", 2 }, MemoText { "LfBeforeCr", "a\n\rb", 1 },
        MemoText { "NoBreakSpaceAndZero", std::string("a\xA0 b\0c\0", 7), 1 },
        MemoText { "EveryByte", EveryByte(), 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoBox, AnIndexInsideALineBreakStandsAtTheEndOfItsLine)
{
    box->SetText("one\r\ntwo");
    // Index 4 is the LF, so it falls back to the end of "one"; index 5 is the "t", one cursor
    // position further.
    EXPECT_EQ(box->PositionOfIndex(4), 3);
    EXPECT_EQ(box->PositionOfIndex(5), 4);
    EXPECT_EQ(box->IndexOfPosition(4), 5);
    // Past the end: the end.
    EXPECT_EQ(box->PositionOfIndex(100), 7);
    EXPECT_EQ(box->PositionOfIndex(-3), 0);
}

TEST_F(MemoBox, ASelectionOverALineBreakHoldsItsTwoCharacters)
{
    box->SetText("one\r\ntwo");
    box->SetSelection(2, 4);
    // Qt gives a paragraph break in selectedText as the single character U+2029, so three
    // characters here are four memo characters: e, CR, LF, t.
    EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("e\u2029t"));
    EXPECT_EQ(box->SelStart(), 2);
    EXPECT_EQ(box->SelLength(), 4);
    // Made backwards, it still starts at its first character.
    QTextCursor backwards = box->textCursor();
    // The anchor at position 5 is memo index 6, one more for the line break before it; the caret
    // at 1 is index 1. That gives start 1 and length 6 - 1 = 5.
    backwards.setPosition(5);
    backwards.setPosition(1, QTextCursor::KeepAnchor);
    box->setTextCursor(backwards);
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_EQ(box->SelLength(), 5);
}

TEST_F(MemoBox, TheCharacterAtAPointIsCountedLikeTheOthers)
{
    // The indices probe the edges: 10 is the end of the first line, 12 the start of the second, 20
    // the empty line, 22 the start of "last" and 26 the end of the text.
    box->SetText("first line\r\nsecond\r\n\r\nlast");
    for (const int32_t index : { 0, 3, 10, 12, 15, 20, 22, 24, 26 })
        EXPECT_EQ(box->CharFromPos(PointOfIndex(*box, index)), index) << index;
}

TEST_F(MemoBox, ACharacterWithoutAWindows1251ByteBecomesAQuestionMarkWhenTyped)
{
    // The emoji is two UTF-16 units but one character, so it must give one question mark, not two.
    TypeText(box.get(), QStringLiteral("ж\u4E2D\U0001F600z"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ж??z"));
    EXPECT_EQ(box->Text(), Utf8ToCp1251("ж??z"));
}

TEST_F(MemoBox, PastedTextIsStoredAsItShowsAndItsLineBreaksAreCrLf)
{
    // LF, CR, CR LF and U+2028 each give exactly one line break; the CR LF pair must not count
    // twice.
    PasteText(box.get(), QStringLiteral("one\u4E2D\ntwo\rthree\r\nfour\u2028five"));
    EXPECT_EQ(box->Text(), "one?\r\ntwo\r\nthree\r\nfour\r\nfive");
    EXPECT_EQ(box->toPlainText(), QStringLiteral("one?\ntwo\nthree\nfour\nfive"));
}

TEST_F(MemoBox, ShiftEnterStartsALineAsEnterDoes)
{
    TypeText(box.get(), QStringLiteral("a"));
    // A plain text box of Qt answers Shift+Enter with a line separator inside the paragraph; here
    // the result has to be a real line break.
    QTest::keyClick(box.get(), Qt::Key_Return, Qt::ShiftModifier);
    TypeText(box.get(), QStringLiteral("b\nc"));
    EXPECT_EQ(box->Text(), "a\r\nb\r\nc");
}

TEST_F(MemoBox, ALoneLineBreakCopiedWithinTheBoxKeepsItsByte)
{
    box->SetText("a\rb\nc");
    QTest::keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    // Moving to the end also drops the selection; otherwise the paste would replace the text
    // instead of adding a second copy.
    QTest::keyClick(box.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), "a\rb\nca\rb\nc");
}

TEST_F(MemoBox, APressInsideTheSelectionSelectsAnewInsteadOfDraggingIt)
{
    box->SetText("hello wide world");
    box->SetSelection(0, 5);
    // Index 2 lies inside the selected 0 to 5, where Qt would normally pick the text up. A new
    // selection from 2 to 9 has length 7.
    SelectWithMouse(*box, 2, 9);
    EXPECT_EQ(box->Text(), "hello wide world");
    EXPECT_EQ(box->SelStart(), 2);
    EXPECT_EQ(box->SelLength(), 7);
}

TEST_F(MemoBox, NothingDraggedFromElsewhereIsTaken)
{
    // A scroll area gets its pointer events through its viewport, so both widgets must refuse
    // drops.
    EXPECT_FALSE(box->acceptDrops());
    EXPECT_FALSE(box->viewport()->acceptDrops());
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(
        QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
    EXPECT_EQ(box->Text(), "");
}

TEST_F(MemoBox, SettingATextLeavesNothingToUndo)
{
    // Typing first fills the undo history; if SetText kept it, Ctrl+Z would change the text again.
    TypeText(box.get(), QStringLiteral("typed"));
    box->SetText("set");
    QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), "set");
}

} // namespace
} // namespace memoral::test
