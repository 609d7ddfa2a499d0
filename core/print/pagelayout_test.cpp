/*
 * Checks line breaks, row heights, page starts and drawing steps with an artificial font whose
 * characters are 10 pixels wide unless a case says otherwise. Tables of cases drive the cell and
 * row tests. Row and Rows then build rows of known height, from which the pagination and rendering
 * tests derive their break positions. Two randomised tests check rules instead of fixed results:
 * line breaking keeps the whole text, and drawing page after page meets the same starts as
 * PaginateList.
 */
#include "core/print/pagelayout.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace memoral {
namespace {

// Every character 10 pixels wide unless the case says otherwise.
TextMeasure Measure(int h, std::map<char16_t, int> widths = {})
{
    // The map is captured by copy because the returned measure calls the lambda after this
    // function's parameter is gone.
    return TextMeasure(
        [widths](QChar ch) {
            const auto found = widths.find(ch.unicode());
            return found == widths.end() ? 10 : found->second;
        },
        h);
}

// Cuts the text by each line's From and Length, so a wrong offset shows up as a wrong string.
QStringList Texts(QStringView text, const std::vector<CellLine>& lines)
{
    QStringList texts;
    for (const CellLine& line : lines)
        texts.push_back(text.mid(line.From, line.Length).toString());
    return texts;
}

// One cell to lay out, with the lines and the height expected. The height is written as lines × h
// + 2 where the lines outgrow the rectangle, otherwise as the rectangle's height + 2.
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

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const CellCase& cell, std::ostream* out)
{
    *out << cell.name;
}

class CellLayout : public ::testing::TestWithParam<CellCase>
{
};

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
    // One measure serves both calls below, so the second one works from widths already kept.
    const TextMeasure measure = Measure(cell.h, cell.widths);
    const QStringView text(cell.text);
    std::vector<CellLine> lines;
    EXPECT_EQ(LayoutCellText(measure, text, cell.rect, &lines), cell.height);
    EXPECT_EQ(Texts(text, lines), cell.lines);
    // Measuring alone gives the same height.
    EXPECT_EQ(LayoutCellText(measure, text, cell.rect, nullptr), cell.height);
}

// The case's name becomes part of the test's name, so it must be unique in the table and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CellLayout, ::testing::ValuesIn(CellCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellLayout, LinesStartAtThePaddingOneBelowTheTopAndFollowEachOtherByH)
{
    const TextMeasure measure = Measure(12);
    std::vector<CellLine> lines;
    LayoutCellText(measure, u"abcdefghij", { 1000, 200, 1060, 205 }, &lines);
    // X is 1000 + 5. Y starts at 200 + 1 and grows by h, giving 201, 213 and 225. The text width
    // is 60 - 10 = 50, so each full line holds four characters and From advances by 4.
    EXPECT_EQ(lines,
        (std::vector<CellLine> { { 1005, 201, 0, 4 }, { 1005, 213, 4, 4 }, { 1005, 225, 8, 2 } }));
}

TEST(CellLayout, NoCharacterIsRepeatedOrLostAcrossLines)
{
    // The numbers a standard distribution draws from a given seed can differ between libraries, so
    // the checks below hold for whatever widths come out.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> width(1, 40);
    std::map<char16_t, int> widths;
    QString text;
    for (char16_t ch = u'а'; ch <= u'я'; ++ch) {
        widths[ch] = width(random);
        text += QChar(ch);
    }
    text = text.repeated(7);
    // Less the padding these leave -9, 1, 27, 40 and 323 pixels. The first two force one character
    // a line, since even the narrowest pair is 2 pixels wide; the others mix short and long lines.
    for (int cellWidth : { 1, 11, 37, 50, 333 }) {
        std::vector<CellLine> lines;
        LayoutCellText(Measure(12, widths), text, { 0, 0, cellWidth, 5 }, &lines);
        // Joining the lines must give back the text exactly, which rules out gaps, overlaps and a
        // wrong order at once.
        EXPECT_EQ(Texts(text, lines).join(QString()), text) << cellWidth;
        for (const CellLine& line : lines)
            EXPECT_GE(line.Length, 1);
    }
}

// The texts are owned strings, not pointers, because some cases build them by repeating a
// character.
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

// Two empty texts give 5 + 2 = 7 for the question and 7 + 2 = 9 for the answer, whatever h is. For
// 200 characters the question takes three lines, 38 pixels; the short answer fits in that and
// makes 40, which is 3 × 12 + 4.
TEST_P(RowLayout, RowHeightIsTheLargerOfItsCells)
{
    const RowCase& row = GetParam();
    const PrintRow printed { QString::fromStdU16String(row.question),
        QString::fromStdU16String(row.answer) };
    EXPECT_EQ(RowHeight(Measure(row.h), printed, { 2000, 3000 }), row.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowLayout, ::testing::ValuesIn(RowCases),
    [](const auto& info) { return std::string(info.param.name); });

// Rows of known heights with h = 12: "" / "" is 9, "q" / "a" is 16, a question of n lines
// and a one-line answer is n × 12 + 4.
PrintRow Row(int questionLines)
{
    // Zero lines empties the answer as well, giving the row of height 9.
    if (questionLines == 0)
        return { QString(), QString() };
    // The count of 98 holds for a page 2000 wide with 10 pixel characters; tests using another
    // width cannot rely on these row heights.
    return { QString(98 * questionLines, QLatin1Char('q')), QStringLiteral("a") };
}

PrintRows Rows(std::initializer_list<int> questionLines)
{
    PrintRows rows;
    for (int lines : questionLines)
        rows.push_back(Row(lines));
    return rows;
}

TEST(Paginate, AnEmptyListIsOnePage)
{
    EXPECT_EQ(PaginateList({}, { 2000, 100 }, Measure(12)), std::vector<int> { 0 });
}

TEST(Paginate, RowsThatFillThePageExactlyStayOnIt)
{
    // Rows of 16: three are 48.
    const PrintRows rows = Rows({ 1, 1, 1, 1, 1, 1, 1 });
    // A break needs a sum greater than the page: 32 + 16 = 48 stays on a page of 48, but on one of
    // 47 the third row moves on and pages take two rows.
    EXPECT_EQ(PaginateList(rows, { 2000, 48 }, Measure(12)), (std::vector<int> { 0, 3, 6 }));
    EXPECT_EQ(PaginateList(rows, { 2000, 47 }, Measure(12)), (std::vector<int> { 0, 2, 4, 6 }));
}

// Row 1 breaks because 16 + 100 exceeds 40, and row 2 because 100 + 16 does; row 3 joins row 2, as
// 32 fits. In the second list the tall row opens page one without a break before it.
TEST(Paginate, ARowTallerThanThePageStandsAloneOnItsPage)
{
    // 16, 100, 16, 16 on pages 40 high; a tall row first, then a short one.
    EXPECT_EQ(PaginateList(Rows({ 1, 8, 1, 1 }), { 2000, 40 }, Measure(12)),
        (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(PaginateList(Rows({ 8, 1 }), { 2000, 40 }, Measure(12)), (std::vector<int> { 0, 1 }));
}

// Keeps the drawing order, so the page's frame comes first and the cells' frames follow row by
// row.
std::vector<PageOp> Boxes(const PageDrawing& page)
{
    std::vector<PageOp> boxes;
    for (const PageOp& op : page.ops) {
        if (op.kind == PageOp::Kind::Box)
            boxes.push_back(op);
    }
    return boxes;
}

std::vector<PageRect> BoxRects(const PageDrawing& page)
{
    std::vector<PageRect> rects;
    for (const PageOp& op : Boxes(page))
        rects.push_back(op.rect);
    return rects;
}

TEST(Render, AnEmptyListDrawsOnlyThePageFrame)
{
    const PageDrawing page = RenderPage({}, { 2000, 100 }, Measure(12), 0);
    // A box's corners lie on its lines, so the frame of a 2000 × 100 page ends at 1999 and 99.
    EXPECT_EQ(BoxRects(page), (std::vector<PageRect> { { 0, 0, 1999, 99 } }));
    EXPECT_EQ(page.ops.size(), 1u);
    EXPECT_EQ(page.next, -1);
}

// The row count itself is the smallest index past the end. It must yield -1, or a loop that
// follows next would not stop.
TEST(Render, AFirstRowBeyondTheListDrawsTheFrameAndEnds)
{
    const PageDrawing page = RenderPage(Rows({ 1 }), { 2000, 100 }, Measure(12), 1);
    EXPECT_EQ(page.ops.size(), 1u);
    EXPECT_EQ(page.next, -1);
}

TEST(Render, CellsSplitAtHalfTheWidthAndTheAnswerFrameLiesOnW)
{
    const PageDrawing page = RenderPage(Rows({ 1, 1 }), { 2000, 100 }, Measure(12), 0);
    EXPECT_EQ(BoxRects(page),
        (std::vector<PageRect> { { 0, 0, 1999, 99 }, { 0, 0, 1000, 16 }, { 1000, 0, 2000, 16 },
            { 0, 16, 1000, 32 }, { 1000, 16, 2000, 32 } }));
    std::vector<CellLine> texts;
    for (const PageOp& op : page.ops) {
        if (op.kind == PageOp::Kind::Text)
            texts.push_back(op.line);
    }
    // The second row starts at y = 16, so its texts are at 17. Each question holds 98 characters,
    // the most that stay under the 990 pixels left for text.
    EXPECT_EQ(texts,
        (std::vector<CellLine> {
            { 5, 1, 0, 98 }, { 1005, 1, 0, 1 }, { 5, 17, 0, 98 }, { 1005, 17, 0, 1 } }));
    EXPECT_EQ(page.next, -1);
}

TEST(Render, ARowThatDoesNotFitIsDrawnThenFilledOverAndStartsTheNextPage)
{
    // 16 + 16 fit in 40; the third row would end at 48.
    const PageDrawing page = RenderPage(Rows({ 1, 1, 1, 1 }), { 2000, 40 }, Measure(12), 0);
    EXPECT_EQ(page.next, 2);
    // The checks below reach three steps back from the end, so a shorter list must stop the test
    // here.
    ASSERT_GE(page.ops.size(), 3u);
    const PageOp& fill = page.ops.back();
    EXPECT_EQ(fill.kind, PageOp::Kind::Fill);
    // The two rows end at 32 and the fill begins one pixel lower, leaving their closing line
    // visible.
    EXPECT_EQ(fill.rect, (PageRect { 0, 33, 2000, 40 }));
    // Its texts were drawn before the fill, question first; no frame of it.
    const PageOp& question = page.ops[page.ops.size() - 3];
    const PageOp& answer = page.ops[page.ops.size() - 2];
    EXPECT_EQ(question.kind, PageOp::Kind::Text);
    EXPECT_EQ(question.row, 2);
    EXPECT_EQ(question.cell, 0);
    EXPECT_EQ(answer.row, 2);
    EXPECT_EQ(answer.cell, 1);
    // The page's frame and two cell frames for each of the two rows that fit.
    EXPECT_EQ(Boxes(page).size(), 5u);
}

TEST(Render, ARowTallerThanThePageIsDrawnFirstOnItsPageAndCut)
{
    const PageDrawing page = RenderPage(Rows({ 1, 8, 1 }), { 2000, 40 }, Measure(12), 1);
    // Row 1 opens the page and is kept at its full height of 100; row 2 then fails the test, as
    // 100 + 16 exceeds 40.
    EXPECT_EQ(page.next, 2);
    EXPECT_EQ(BoxRects(page),
        (std::vector<PageRect> {
            { 0, 0, 1999, 39 }, { 0, 0, 1000, 100 }, { 1000, 0, 2000, 100 } }));
    const PageOp& fill = page.ops.back();
    EXPECT_EQ(fill.kind, PageOp::Kind::Fill);
    // The fill's top follows from y = 100 and its bottom is the page's, so here the top lies below
    // the bottom.
    EXPECT_EQ(fill.rect, (PageRect { 0, 101, 2000, 40 }));
}

TEST(Render, PagesDrawnOneAfterAnotherAreThePagesCounted)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> lines(0, 9);
    PrintRows rows;
    for (int r = 0; r < 300; ++r) {
        // Up to 450 characters a cell, at 48 a line on a page 1000 wide, make up to ten lines. A
        // row can therefore reach 124 pixels, taller than the page of 100, while the page of 700
        // holds several rows.
        rows.push_back({ QString(lines(random) * 50, QLatin1Char('q')),
            QString(lines(random) * 50, QLatin1Char('a')) });
    }
    const TextMeasure measure = Measure(12);
    for (const PrintArea area : { PrintArea { 1000, 100 }, PrintArea { 1000, 700 } }) {
        std::vector<int> drawn;
        int first = 0;
        // The first page is drawn before the test, since even an empty list has one. The loop ends
        // because each page keeps at least its first row, so next grows until it is -1.
        do {
            drawn.push_back(first);
            first = RenderPage(rows, area, measure, first).next;
        } while (first != -1);
        EXPECT_EQ(drawn, PaginateList(rows, area, measure)) << area.H;
    }
}

} // namespace
} // namespace memoral
