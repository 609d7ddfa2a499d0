/*
 * Checks the layout of printed pages against numbers worked out by hand, which is possible because
 * the character widths are made up and no real font is involved. The tests climb from one cell to
 * a row, then to the list of page starts, the drawing of a page and its footer. Small builders
 * make rows whose heights are known for a line height of 12, and filters pick the operations of
 * one kind out of a drawing in their order. Two tests with random rows walk through whole lists to
 * compare drawing with pagination and to account for every character; their generators have fixed
 * seeds, so a failure can be repeated.
 */
#include "core/print/pagelayout.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace memoral {
namespace {

// Every character 10 pixels wide unless the case says otherwise.
TextMeasure Measure(int h, std::map<char16_t, int> widths = {})
{
    // The map is captured by value because TextMeasure keeps the function and calls it later,
    // after this call has returned and its parameter is gone.
    return TextMeasure(
        [widths](QChar ch) {
            const auto found = widths.find(ch.unicode());
            return found == widths.end() ? 10 : found->second;
        },
        h);
}

// Turns the From and Length of each line back into the characters it holds, so that the expected
// breaks can be written as plain strings.
QStringList Texts(QStringView text, const std::vector<CellLine>& lines)
{
    QStringList texts;
    for (const CellLine& line : lines)
        texts.push_back(text.mid(line.From, line.Length).toString());
    return texts;
}

// A text in a rectangle, with the pieces it must break into and the height LayoutCellText must
// return. Characters missing from widths are 10 pixels wide.
struct CellCase
{
    const char* name;
    const char16_t* text;
    PageRect rect;
    int h;
    std::map<char16_t, int> widths;
    QStringList lines;
    int height;
};

// GoogleTest finds this function through the type's namespace and prints the name of a failed case
// in place of its raw bytes.
void PrintTo(const CellCase& cell, std::ostream* out)
{
    *out << cell.name;
}

class CellLayout : public ::testing::TestWithParam<CellCase>
{
};

// The height depends on how many whole lines the rectangle holds. At 40 pixels and h = 12 that is
// 40 / 12 = 3: three lines give 40 + 2 = 42, a fourth gives 4 × 12 + 2 = 50. A rectangle of 5
// pixels holds one line when h is 5 and none when h is 6, so there even a single line sets the
// height, 6 + 2 = 8.
const CellCase CellCases[] = {
    // avail = 60 - 2 * 5 = 50: four characters are 40, five would be 50, not less than 50.
    { "LongWordWrapsCharacterByCharacter", u"abcdefghij", { 0, 0, 60, 5 }, 12, {},
        { "abcd", "efgh", "ij" }, 3 * 12 + 2 },
    { "OnePixelMoreHoldsTheFifthCharacter", u"abcdefghij", { 0, 0, 61, 5 }, 12, {},
        { "abcde", "fghij" }, 2 * 12 + 2 },
    { "BlanksAreCharactersLikeAnyOther", u"ab cd", { 0, 0, 40, 5 }, 12, {}, { "ab", " c", "d" },
        3 * 12 + 2 },
    { "LineBreaksAreMeasuredAsCharacters", u"a\r\nb", { 0, 0, 100, 5 }, 12,
        { { u'\r', 20 }, { u'\n', 20 } }, { "a\r\nb" }, 12 + 2 },
    { "LineBreaksTakeTheirWidthOnTheLine", u"a\r\nb", { 0, 0, 60, 5 }, 12,
        { { u'\r', 20 }, { u'\n', 20 } }, { "a\r", "\nb" }, 2 * 12 + 2 },
    { "CharacterWiderThanTheCellStandsAlone", u"aWb", { 0, 0, 60, 5 }, 12, { { u'W', 100 } },
        { "a", "W", "b" }, 3 * 12 + 2 },
    { "CellNarrowerThanItsPaddingHoldsOneCharacterALine", u"abc", { 0, 0, 8, 5 }, 12, {},
        { "a", "b", "c" }, 3 * 12 + 2 },
    { "QuestionCellFitsNoLineAboveFivePixels", u"a", { 0, 0, 1000, 5 }, 6, {}, { "a" }, 6 + 2 },
    { "QuestionCellFitsOneLineOfFivePixels", u"a", { 0, 0, 1000, 5 }, 5, {}, { "a" }, 5 + 2 },
    { "EmptyTextGivesTheHeightPlusTwo", u"", { 0, 0, 1000, 5 }, 12, {}, {}, 7 },
    { "EmptyTextInATallCell", u"", { 0, 0, 1000, 30 }, 12, {}, {}, 32 },
    { "LinesThatFitGiveTheHeightPlusTwo", u"abcdefghijkl", { 0, 0, 60, 40 }, 12, {},
        { "abcd", "efgh", "ijkl" }, 42 },
    { "OneLineMoreThanFitsGivesTheLines", u"abcdefghijklm", { 0, 0, 60, 40 }, 12, {},
        { "abcd", "efgh", "ijkl", "m" }, 4 * 12 + 2 },
};

TEST_P(CellLayout, BreaksTheTextAndGivesTheHeight)
{
    const CellCase& cell = GetParam();
    const TextMeasure measure = Measure(cell.h, cell.widths);
    const QStringView text(cell.text);
    // LayoutCellText appends to the vector it is given, so it has to start empty.
    std::vector<CellLine> lines;
    EXPECT_EQ(LayoutCellText(measure, text, cell.rect, &lines), cell.height);
    EXPECT_EQ(Texts(text, lines), cell.lines);
    // Measuring alone gives the same height.
    EXPECT_EQ(LayoutCellText(measure, text, cell.rect, nullptr), cell.height);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, CellLayout, ::testing::ValuesIn(CellCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellLayout, LinesStartAtThePaddingOneBelowTheTopAndFollowEachOtherByH)
{
    const TextMeasure measure = Measure(12);
    std::vector<CellLine> lines;
    // A rectangle away from the origin shows that positions count from its corner: X is 1000 + 5,
    // the first Y is 200 + 1, and each further line is 12 lower.
    LayoutCellText(measure, u"abcdefghij", { 1000, 200, 1060, 205 }, &lines);
    EXPECT_EQ(lines,
        (std::vector<CellLine> { { 1005, 201, 0, 4 }, { 1005, 213, 4, 4 }, { 1005, 225, 8, 2 } }));
}

TEST(CellLayout, NoCharacterIsRepeatedOrLostAcrossLines)
{
    // The fixed seed gives the same widths on each run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> width(1, 40);
    std::map<char16_t, int> widths;
    QString text;
    // The 32 letters from а to я each get a width of their own; repeated seven times they make a
    // text of 224 characters.
    for (char16_t ch = u'а'; ch <= u'я'; ++ch) {
        widths[ch] = width(random);
        text += QChar(ch);
    }
    text = text.repeated(7);
    // The cells of 1 and 11 pixels leave -9 and 1 pixel after the padding, so there each character
    // stands on a line of its own. The wider cells break at places that depend on the random
    // widths.
    for (int cellWidth : { 1, 11, 37, 50, 333 }) {
        std::vector<CellLine> lines;
        LayoutCellText(Measure(12, widths), text, { 0, 0, cellWidth, 5 }, &lines);
        EXPECT_EQ(Texts(text, lines).join(QString()), text) << cellWidth;
        // An empty line would not change the joined text above, so the lengths are checked
        // separately. The layout moves on by the length of each line and would not end if that
        // were 0.
        for (const CellLine& line : lines)
            EXPECT_GE(line.Length, 1);
    }
}

// The texts are owned strings here, since some cases build them by repeating a character.
struct RowCase
{
    const char* name;
    std::u16string question;
    std::u16string answer;
    int h;
    int height;
};

void PrintTo(const RowCase& row, std::ostream* out)
{
    *out << row.name;
}

class RowLayout : public ::testing::TestWithParam<RowCase>
{
};

// A page 2000 wide: each cell 1000, 990 for the text, 98 characters a line.
const RowCase RowCases[] = {
    { "EmptyQuestionAndAnswerGiveNine", u"", u"", 12, 9 },
    { "EmptyQuestionAndAnswerWithHOfEight", u"", u"", 8, 9 },
    { "EmptyQuestionAndOneAnswerLineGiveHPlusTwo", u"", u"x", 12, 12 + 2 },
    { "OneLineEachGivesHPlusFour", u"q", u"a", 12, 12 + 4 },
    { "AnswerLongerThanTheQuestion", u"q", std::u16string(99, u'a'), 12, 2 * 12 + 2 },
    { "QuestionLongerThanTheAnswer", std::u16string(200, u'q'), u"a", 12, 3 * 12 + 4 },
};

// The question is measured first in a cell 5 high, and its result is the height of the answer's
// cell. Two empty texts give 5 + 2 = 7, then 7 + 2 = 9. One line each gives 14, which holds the
// answer's line, so 14 + 2 = 16. With 99 characters the answer needs two lines where 14 pixels
// hold one, so it gives 2 × 12 + 2 = 26 and decides the height.
TEST_P(RowLayout, RowHeightIsTheLargerOfItsCells)
{
    const RowCase& row = GetParam();
    const PrintRow printed { QString::fromStdU16String(row.question),
        QString::fromStdU16String(row.answer) };
    // The page height of 3000 has no part in the result; only the width and the padding count.
    EXPECT_EQ(RowHeight(Measure(row.h), printed, { 2000, 3000 }), row.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowLayout, ::testing::ValuesIn(RowCases),
    [](const auto& info) { return std::string(info.param.name); });

// Rows of known heights with h = 12: "" / "" is 9, "q" / "a" is 16, a question of n lines
// and a one-line answer is n × 12 + 4.
PrintRow Row(int questionLines)
{
    // The answer is left empty as well: with "a" beside an empty question the row would be 14
    // high, not 9.
    if (questionLines == 0)
        return { QString(), QString() };
    // 98 characters are 980 wide, below the 990 the cell leaves for text; the 99th would reach 990
    // and start a new line.
    return { QString(98 * questionLines, QLatin1Char('q')), QStringLiteral("a") };
}

PrintRows Rows(std::initializer_list<int> questionLines)
{
    PrintRows rows;
    for (int lines : questionLines)
        rows.push_back(Row(lines));
    return rows;
}

using Starts = std::vector<PageStart>;

TEST(Paginate, AnEmptyListIsOnePage)
{
    // There is no row to begin with, yet the list of starts always holds the first page, so an
    // empty list still prints one.
    EXPECT_EQ(PaginateList({}, { 2000, 100 }, Measure(12)), (Starts { { 0, 0 } }));
}

TEST(Paginate, RowsThatFillThePageExactlyStayOnIt)
{
    // Rows of 16: three are 48.
    const PrintRows rows = Rows({ 1, 1, 1, 1, 1, 1, 1 });
    // A row stays when its bottom lies exactly on the page's end: 3 × 16 = 48. One pixel less and
    // only two rows, 32 high, remain on a page.
    EXPECT_EQ(
        PaginateList(rows, { 2000, 48 }, Measure(12)), (Starts { { 0, 0 }, { 3, 0 }, { 6, 0 } }));
    EXPECT_EQ(PaginateList(rows, { 2000, 47 }, Measure(12)),
        (Starts { { 0, 0 }, { 2, 0 }, { 4, 0 }, { 6, 0 } }));
}

// Only the first row of a page is split. After the row of 16 the tall one does not fit, so it
// moves whole to the next page and is broken there, although 24 pixels stay free on the page
// before.
TEST(Paginate, ARowTallerThanThePageGoesOnOverTheNextPagesLineByLine)
{
    // 16, 100 (8 question lines), 16, 16 on pages 40 high. Three lines of the tall row
    // are 3 × 12 + 4 = 40; the last two are 28, and a row of 16 no longer fits after them.
    EXPECT_EQ(PaginateList(Rows({ 1, 8, 1, 1 }), { 2000, 40 }, Measure(12)),
        (Starts { { 0, 0 }, { 1, 0 }, { 1, 3 }, { 1, 6 }, { 2, 0 } }));
    // First on the list, the same.
    EXPECT_EQ(PaginateList(Rows({ 8, 1 }), { 2000, 40 }, Measure(12)),
        (Starts { { 0, 0 }, { 0, 3 }, { 0, 6 }, { 1, 0 } }));
}

TEST(Paginate, APageTooShortForTwoLinesTakesOneLineAPage)
{
    // One line makes a part of 16, two would make 28, more than the 20 of the page. At least one
    // line is taken each time, so the pages always advance.
    EXPECT_EQ(PaginateList(Rows({ 3 }), { 2000, 20 }, Measure(12)),
        (Starts { { 0, 0 }, { 0, 1 }, { 0, 2 } }));
}

// With a single line there is nothing to split. The row of 16 is drawn past the page's end at 10,
// and the next row starts a new page instead of following it.
TEST(Paginate, ARowOfOneLineTallerThanThePageStandsAloneAndIsCut)
{
    EXPECT_EQ(
        PaginateList(Rows({ 1, 1 }), { 2000, 10 }, Measure(12)), (Starts { { 0, 0 }, { 1, 0 } }));
}

std::vector<PageOp> Boxes(const PageDrawing& page)
{
    std::vector<PageOp> boxes;
    for (const PageOp& op : page.ops) {
        if (op.kind == PageOp::Kind::Box)
            boxes.push_back(op);
    }
    return boxes;
}

// The rectangles in drawing order: the page's frame first, then for each row the question's cell
// and the answer's.
std::vector<PageRect> BoxRects(const PageDrawing& page)
{
    std::vector<PageRect> rects;
    for (const PageOp& op : Boxes(page))
        rects.push_back(op.rect);
    return rects;
}

TEST(Render, AnEmptyListDrawsOnlyThePageFrame)
{
    const PageDrawing page = RenderPage({}, { 2000, 100 }, Measure(12), { 0, 0 });
    // A box is given by its corners, which lie on its lines, so the frame of a page of 2000 by 100
    // ends at 1999 and 99.
    EXPECT_EQ(BoxRects(page), (std::vector<PageRect> { { 0, 0, 1999, 99 } }));
    EXPECT_EQ(page.ops.size(), 1u);
    EXPECT_EQ(page.next, NoPage);
}

TEST(Render, AFirstRowBeyondTheListDrawsTheFrameAndEnds)
{
    // The list has one row, number 0, so row 1 is the first number past its end.
    const PageDrawing page = RenderPage(Rows({ 1 }), { 2000, 100 }, Measure(12), { 1, 0 });
    EXPECT_EQ(page.ops.size(), 1u);
    EXPECT_EQ(page.next, NoPage);
}

TEST(Render, CellsSplitAtHalfTheWidthAndTheAnswerFrameLiesOnW)
{
    const PageDrawing page = RenderPage(Rows({ 1, 1 }), { 2000, 100 }, Measure(12), { 0, 0 });
    // The cells' frames reach to 2000, one pixel beyond the page's frame at 1999. Neighbouring
    // frames share their lines: the first row ends at 16, where the second begins.
    EXPECT_EQ(BoxRects(page),
        (std::vector<PageRect> { { 0, 0, 1999, 99 }, { 0, 0, 1000, 16 }, { 1000, 0, 2000, 16 },
            { 0, 16, 1000, 32 }, { 1000, 16, 2000, 32 } }));
    std::vector<CellLine> texts;
    for (const PageOp& op : page.ops) {
        if (op.kind == PageOp::Kind::Text)
            texts.push_back(op.line);
    }
    // Each row gives its question's lines before its answer's. The second row begins at 16, so its
    // text starts at 17.
    EXPECT_EQ(texts,
        (std::vector<CellLine> {
            { 5, 1, 0, 98 }, { 1005, 1, 0, 1 }, { 5, 17, 0, 98 }, { 1005, 17, 0, 1 } }));
    EXPECT_EQ(page.next, NoPage);
}

TEST(Render, ARowThatDoesNotFitIsDrawnThenFilledOverAndStartsTheNextPage)
{
    // 16 + 16 fit in 40; the third row would end at 48.
    const PageDrawing page = RenderPage(Rows({ 1, 1, 1, 1 }), { 2000, 40 }, Measure(12), { 0, 0 });
    EXPECT_EQ(page.next, (PageStart { 2, 0 }));
    // The checks below index the last three operations, so a shorter list has to stop the test
    // here.
    ASSERT_GE(page.ops.size(), 3u);
    const PageOp& fill = page.ops.back();
    EXPECT_EQ(fill.kind, PageOp::Kind::Fill);
    // The two rows end at 32, and the fill begins one pixel lower, so the bottom line of the last
    // cells stays visible.
    EXPECT_EQ(fill.rect, (PageRect { 0, 33, 2000, 40 }));
    // Its texts were drawn before the fill, question first; no frame of it.
    const PageOp& question = page.ops[page.ops.size() - 3];
    const PageOp& answer = page.ops[page.ops.size() - 2];
    EXPECT_EQ(question.kind, PageOp::Kind::Text);
    EXPECT_EQ(question.row, 2);
    EXPECT_EQ(question.cell, 0);
    EXPECT_EQ(answer.row, 2);
    EXPECT_EQ(answer.cell, 1);
    // The page's frame and two cells for each of the two rows that fit.
    EXPECT_EQ(Boxes(page).size(), 5u);
}

// The text lines a drawing holds: row, cell, line.
std::vector<PageOp> TextOps(const PageDrawing& page)
{
    // Includes the texts of a row that was filled over afterwards; a caller that wants only what
    // stays visible must leave those out.
    std::vector<PageOp> texts;
    for (const PageOp& op : page.ops) {
        if (op.kind == PageOp::Kind::Text)
            texts.push_back(op);
    }
    return texts;
}

TEST(Render, ARowTallerThanThePageIsSplitBetweenItsLines)
{
    // Row 1 has 8 question lines and one answer line; pages 40 high take three lines.
    const PrintRows rows = Rows({ 1, 8, 1 });
    const TextMeasure measure = Measure(12);
    // The page begins at row 1, which makes the tall row the first on its page and lets it be
    // split.
    PageDrawing page = RenderPage(rows, { 2000, 40 }, measure, { 1, 0 });
    EXPECT_EQ(page.next, (PageStart { 1, 3 }));
    EXPECT_EQ(BoxRects(page),
        (std::vector<PageRect> { { 0, 0, 1999, 39 }, { 0, 0, 1000, 40 }, { 1000, 0, 2000, 40 } }));
    std::vector<CellLine> lines;
    for (const PageOp& op : TextOps(page))
        lines.push_back(op.line);
    EXPECT_EQ(lines,
        (std::vector<CellLine> {
            { 5, 1, 0, 98 }, { 5, 13, 98, 98 }, { 5, 25, 196, 98 }, { 1005, 1, 0, 1 } }));

    // The next page goes on from the fourth line, at the page's top; the answer is done.
    page = RenderPage(rows, { 2000, 40 }, measure, page.next);
    EXPECT_EQ(page.next, (PageStart { 1, 6 }));
    lines.clear();
    for (const PageOp& op : TextOps(page))
        lines.push_back(op.line);
    // The row is laid out whole and its lines are then moved up by those already printed: the
    // fourth line lies at 3 × 12 + 1 = 37, less 3 × 12 gives 1. From goes on at 3 × 98 = 294.
    EXPECT_EQ(lines,
        (std::vector<CellLine> { { 5, 1, 294, 98 }, { 5, 13, 392, 98 }, { 5, 25, 490, 98 } }));

    // Its last two lines, 28 high, then the next row does not fit beside them.
    page = RenderPage(rows, { 2000, 40 }, measure, page.next);
    EXPECT_EQ(page.next, (PageStart { 2, 0 }));
    // Two question lines give 26, and the answer's cell, with no lines left, adds 2 to that. The
    // next row would end at 28 + 16 = 44, beyond 40.
    EXPECT_EQ(BoxRects(page),
        (std::vector<PageRect> { { 0, 0, 1999, 39 }, { 0, 0, 1000, 28 }, { 1000, 0, 2000, 28 } }));
    EXPECT_EQ(page.ops.back().kind, PageOp::Kind::Fill);
    EXPECT_EQ(page.ops.back().rect, (PageRect { 0, 29, 2000, 40 }));
}

TEST(Render, PagesDrawnOneAfterAnotherAreThePagesCounted)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> lines(0, 9);
    PrintRows rows;
    for (int r = 0; r < 300; ++r) {
        // Braces evaluate from left to right, so the question takes its random number before the
        // answer and the rows are repeatable.
        rows.push_back({ QString(lines(random) * 50, QLatin1Char('q')),
            QString(lines(random) * 50, QLatin1Char('a')) });
    }
    // A few rows taller than the small page.
    rows[17].Question = QString(2000, QLatin1Char('q'));
    // A cell of 500 leaves 490 for text, 48 characters a line. These 3000 characters take 63
    // lines, at least 63 × 12 + 2 = 758 pixels, so this row is split even on the page of 700.
    rows[18].Answer = QString(3000, QLatin1Char('a'));
    const TextMeasure measure = Measure(12);
    for (const PrintArea area : { PrintArea { 1000, 100 }, PrintArea { 1000, 700 } }) {
        std::vector<PageStart> drawn;
        PageStart first { 0, 0 };
        // Follows the pages the way printing can, each from the next of the one before, until
        // there is none. The first page is drawn without a check, as PaginateList also has at
        // least one.
        do {
            drawn.push_back(first);
            first = RenderPage(rows, area, measure, first).next;
        } while (first != NoPage);
        // If drawing and counting disagreed, the page numbers and the total in the footer would
        // not match the pages printed.
        EXPECT_EQ(drawn, PaginateList(rows, area, measure)) << area.H;
    }
}

// Every character of every cell, page after page, once and in order; and nothing below a
// page's bottom.
TEST(Render, EveryCharacterOfEveryRowIsOnSomePageOnce)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> length(0, 1500);
    PrintRows rows;
    for (int r = 0; r < 80; ++r)
        rows.push_back({ QString(length(random), QLatin1Char('q')),
            QString(length(random), QLatin1Char('a')) });
    // Rows of 10000 characters take 209 lines where a page of 400 holds 33, so each runs over
    // several pages.
    rows[3].Question = QString(10000, QLatin1Char('q'));
    rows[40].Answer = QString(10000, QLatin1Char('a'));
    const TextMeasure measure = Measure(12);
    const PrintArea area { 1000, 400, 7 };
    // For each row, the character its question and its answer must go on with.
    std::vector<std::array<int, 2>> next(rows.size(), { 0, 0 });
    for (const PageStart& start : PaginateList(rows, area, measure)) {
        const PageDrawing page = RenderPage(rows, area, measure, start);
        // A row that equals next.Row is left out only when next.Line is 0. With another line the
        // row was split, and the part on this page is really printed.
        for (const PageOp& op : TextOps(page)) {
            // The row that did not fit was filled over; it comes on the next page.
            if (op.row == page.next.Row && page.next.Line == 0)
                continue;
            EXPECT_LE(op.line.Y + measure.H(), area.H) << op.row;
            // A reference, so that the new position is kept for the row's later lines and pages.
            int& expected
                = next[static_cast<std::size_t>(op.row)][static_cast<std::size_t>(op.cell)];
            // A smaller From means characters printed twice, a larger one means characters left
            // out.
            EXPECT_EQ(op.line.From, expected) << op.row << " " << op.cell;
            expected = op.line.From + op.line.Length;
        }
    }
    // The checks above compare only where lines begin, so characters lost at the end of a text, or
    // a row that never came, show up only here.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(next[r][0], rows[r].Question.size()) << r;
        EXPECT_EQ(next[r][1], rows[r].Answer.size()) << r;
    }
}

TEST(Render, ThePaddingIsAtLeastAMillimetre)
{
    // One millimetre at 127 dpi is exactly 5 pixels. Below that the minimum of 5 decides; above it
    // the rounding up does: 150 dpi is 5.9 pixels and gives 6, 300 dpi is 11.8 and gives 12.
    EXPECT_EQ(CellPadAt(96), 5);
    EXPECT_EQ(CellPadAt(127), 5);
    EXPECT_EQ(CellPadAt(150), 6);
    EXPECT_EQ(CellPadAt(300), 12);
    EXPECT_EQ(CellPadAt(600), 24);
    // Converts the padding back to millimetres: at 600 dpi, 24 × 25.4 / 600 = 1.016.
    for (int dpi : { 72, 150, 300, 600, 1200 })
        EXPECT_GE(CellPadAt(dpi) * 25.4 / dpi, dpi > 127 ? 1.0 : 0.0) << dpi;
    // The text begins at the padding.
    const PageDrawing page
        = RenderPage(Rows({ 1 }), { 2000, 100, CellPadAt(600) }, Measure(12), { 0, 0 });
    // The wider padding leaves 952 pixels, so the question now takes two lines. The first
    // operation is still the question's first line, and the last one is the answer's, which begins
    // at 1000 + 24.
    EXPECT_EQ(TextOps(page).front().line.X, 24);
    EXPECT_EQ(TextOps(page).back().line.X, 1024);
}

std::vector<PageOp> Labels(const PageDrawing& page)
{
    std::vector<PageOp> labels;
    for (const PageOp& op : page.ops) {
        if (op.kind == PageOp::Kind::Label)
            labels.push_back(op);
    }
    return labels;
}

TEST(Footer, TheNameOnTheLeftAndThePageNumberOnTheRightOfTheLastLine)
{
    const TextMeasure measure = Measure(12);
    PageDrawing page;
    // AddFooter only appends its labels, so an empty drawing is enough to test it.
    AddFooter(page, measure, { 2000, 300, 6 }, u"Столицы", 2, 14);
    const std::vector<PageOp> labels = Labels(page);
    // The name comes before the page number. It is left out when it is empty or has no room, so
    // the count is checked before the labels are indexed.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, QStringLiteral("Столицы"));
    EXPECT_EQ(labels[0].line.X, 6);
    EXPECT_EQ(labels[0].line.Y, 288);
    EXPECT_EQ(labels[1].text, QStringLiteral("стр. 2 из 14"));
    // The number's text has 12 characters of 10 pixels and ends one padding before the right edge.
    EXPECT_EQ(labels[1].line.X, 2000 - 6 - 12 * 10);
    EXPECT_EQ(labels[1].line.Y, 288);
    // The table stops above it.
    EXPECT_EQ(TableArea({ 2000, 300, 6 }, measure).H, 300 - 6 - 12);
}

TEST(Footer, ALongNameIsCutWithAnEllipsisBeforeThePageNumber)
{
    const TextMeasure measure = Measure(12);
    PageDrawing page;
    AddFooter(page, measure, { 400, 300, 5 }, QString(100, QLatin1Char('x')), 1, 1);
    const std::vector<PageOp> labels = Labels(page);
    ASSERT_EQ(labels.size(), 2u);
    // "стр. 1 из 1" is 110 wide at 285; the name, from 5, ends two paddings before it:
    // 270 wide, 26 characters and the ellipsis.
    EXPECT_EQ(labels[1].line.X, 285);
    // The ellipsis is counted first, then characters are added while the sum is at most the room:
    // 10 + 26 × 10 = 270 just fits.
    EXPECT_EQ(labels[0].text, QString(26, QLatin1Char('x')) + QChar(0x2026));
}

} // namespace
} // namespace memoral
