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

// The printable area of the page, in the printer's pixels.
struct PrintArea
{
    int W = 0;
    int H = 0;
    // Where the question cell ends and the answer cell begins.
    int G() const { return W / 2; }
};

// The height of a row whose top is y: its question measured in a cell 5 pixels high, its
// answer in a cell as high as the question's result.
int RowHeight(const TextMeasure& measure, const PrintRow& row, PrintArea area, int y = 0);

// The first row of each page; always at least one page.
std::vector<int> PaginateList(const PrintRows& rows, PrintArea area, const TextMeasure& measure);

// What drawing a page does, in its order.
struct PageOp
{
    enum class Kind
    {
        Box,
        Text,
        Fill
    };
    Kind kind = Kind::Box;
    // Box: the corners (x1, y1)-(x2, y2), both on the lines. Fill: the rectangle made white.
    PageRect rect;
    // Text: the row, its cell (0 the question, 1 the answer) and the line.
    int row = 0;
    int cell = 0;
    CellLine line;
};

struct PageDrawing
{
    std::vector<PageOp> ops;
    // The first row of the next page; -1 when the list is exhausted. A row that did not fit
    // was drawn and then filled over: its texts are not on the page.
    int next = -1;
};

// The page that begins with row `first`: its frame, then row after row both cell texts
// and the cells' frames, until a row that is not the page's first does not fit; that row's
// part of the page is filled with white, frame included. A row taller than the page, first
// on its page, is drawn and cut at the bottom.
PageDrawing RenderPage(
    const PrintRows& rows, PrintArea area, const TextMeasure& measure, int first);

} // namespace memoral
