#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace memoral {

// How the page's font measures text, in the page's pixels: the width of one character
// and the line height h (the height of "H"). Each character is measured once and kept.
class TextMeasure
{
public:
    TextMeasure(std::function<int(QChar)> width, int h);

    int Width(QChar ch) const;
    int H() const { return h_; }

private:
    std::function<int(QChar)> width_;
    int h_;
    mutable std::vector<int> widths_;
};

// A rectangle as the page's canvas takes it: right and bottom are outside it.
struct PageRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const PageRect&, const PageRect&) = default;
};

// One line of a cell's text: where its first character is drawn (the top of the line) and
// which characters of the text it holds.
struct CellLine
{
    int X = 0;
    int Y = 0;
    int From = 0;
    int Length = 0;
    friend bool operator==(const CellLine&, const CellLine&) = default;
};

// The padding on the left and on the right of each cell's text.
constexpr int CellPad = 5;
// The padding at a page's resolution: 5 pixels, and never less than 1 mm on paper.
int CellPadAt(int dpi);

// Breaks text into the cell's lines, each the longest run of characters narrower than the
// cell's width less the padding (at least one character), and returns the cell's height:
// lines × h + 2 when the lines need more than the rectangle's height, else its height + 2.
// The lines to draw are appended to `draw` when it is given.
int LayoutCellText(const TextMeasure& measure, QStringView text, const PageRect& rect,
    std::vector<CellLine>* draw, int pad = CellPad);

// A row of the printed table as the list shows it.
struct PrintRow
{
    QString Question;
    QString Answer;
};
using PrintRows = std::vector<PrintRow>;

// The area the table takes on the page, in the printer's pixels, and its cells' padding.
struct PrintArea
{
    int W = 0;
    int H = 0;
    int Pad = CellPad;
    // Where the question cell ends and the answer cell begins.
    int G() const { return W / 2; }
};

// The height of a row whose top is y: its question measured in a cell 5 pixels high, its
// answer in a cell as high as the question's result.
int RowHeight(const TextMeasure& measure, const PrintRow& row, PrintArea area, int y = 0);

// Where a page begins: its first row, and the first of that row's lines on it, which is 0
// unless the row began on an earlier page. Row -1: there is no such page.
struct PageStart
{
    int Row = 0;
    int Line = 0;
    friend bool operator==(const PageStart&, const PageStart&) = default;
    friend auto operator<=>(const PageStart&, const PageStart&) = default;
};
constexpr PageStart NoPage { -1, 0 };

// Where each page begins; always at least one page.
std::vector<PageStart> PaginateList(
    const PrintRows& rows, PrintArea area, const TextMeasure& measure);

// What drawing a page does, in its order.
struct PageOp
{
    enum class Kind
    {
        Box,
        Text,
        Fill,
        Label
    };
    Kind kind = Kind::Box;
    // Box: the corners (x1, y1)-(x2, y2), both on the lines. Fill: the rectangle made white.
    PageRect rect;
    // Text: the row, its cell (0 the question, 1 the answer) and the line. Label: where
    // `text` begins (X, Y of the line).
    int row = 0;
    int cell = 0;
    CellLine line;
    QString text;
};

struct PageDrawing
{
    std::vector<PageOp> ops;
    // Where the next page begins; NoPage when the list is exhausted. A row that did not fit
    // was drawn and then filled over: its texts are not on the page.
    PageStart next = NoPage;
};

// The page that begins at `first`: its frame, then row after row both cell texts and the
// cells' frames, until a row that is not the page's first does not fit; that row's part of
// the page is filled with white, frame included. A row taller than the page, first on its
// page, is split between its lines: the lines that fit are drawn in a cell down to the
// page's bottom, and the next page begins with the rest.
PageDrawing RenderPage(
    const PrintRows& rows, PrintArea area, const TextMeasure& measure, PageStart first);

// What the footer takes under the table: the padding and a line.
int FooterHeight(const TextMeasure& measure, int pad);
// The table's area on a page of this printable size: all of it but the footer.
PrintArea TableArea(PrintArea page, const TextMeasure& measure);
// The page's footer on its last line: the list's name on the left, cut with "…" where it
// would run into the page number, and "стр. N из M" on the right.
void AddFooter(PageDrawing& page, const TextMeasure& measure, PrintArea printable, QStringView name,
    int number, int count);

} // namespace memoral
