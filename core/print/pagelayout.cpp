/*
 * Breaks cell texts into lines, adds row heights up into pages and lists the drawing steps of a
 * page. LayoutCellText serves both cells of a row through LayRow, which RowHeight and RenderPage
 * share, so measuring and drawing arrive at the same heights. PaginateList and RenderPage apply
 * the same break test and must change together: following PageDrawing::next from row 0 has to
 * visit the starts that PaginateList returns.
 */
#include "core/print/pagelayout.h"

#include <algorithm>
#include <utility>

namespace memoral {

// One slot for each UTF-16 code unit; -1 marks a character not measured yet.
TextMeasure::TextMeasure(std::function<int(QChar)> width, int h)
    : width_(std::move(width))
    , h_(h)
    , widths_(0x10000, -1)
{
}

int TextMeasure::Width(QChar ch) const
{
    // Negative widths are stored as 0, so a stored value cannot be mistaken for the -1 mark.
    int& known = widths_[ch.unicode()];
    if (known < 0)
        known = std::max(width_(ch), 0);
    return known;
}

int LayoutCellText(const TextMeasure& measure, QStringView text, const PageRect& rect,
    std::vector<CellLine>* draw, int pad)
{
    const int h = measure.H();
    const int avail = rect.Width() - 2 * pad;
    // A height of zero or less would break the division, so no line counts as fitting then.
    const int fit = h > 0 ? rect.Height() / h : 0;
    int lines = 0;
    qsizetype from = 0;
    while (from < text.size()) {
        // A line holds at least one character, however wide.
        int width = measure.Width(text[from]);
        qsizetype end = from + 1;
        while (end < text.size()) {
            const int next = width + measure.Width(text[end]);
            if (next >= avail)
                break;
            width = next;
            ++end;
        }
        if (draw) {
            draw->push_back({ rect.Left + pad, rect.Top + 1 + lines * h, static_cast<int>(from),
                static_cast<int>(end - from) });
        }
        ++lines;
        from = end;
    }
    return lines > fit ? lines * h + 2 : rect.Height() + 2;
}

namespace {

// The question's and the answer's cells of a row whose top is y, for a question result q.
PageRect QuestionCell(PrintArea area, int y)
{
    return { 0, y, area.G(), y + 5 };
}

PageRect AnswerCell(PrintArea area, int y, int q)
{
    return { area.G(), y, area.W, y + q };
}

// The row's height, with its texts' lines when draw is given.
int LayRow(const TextMeasure& measure, const PrintRow& row, PrintArea area, int y,
    std::vector<CellLine>* question, std::vector<CellLine>* answer)
{
    const int q = LayoutCellText(measure, row.Question, QuestionCell(area, y), question);
    // The answer's cell is as high as the question's result, which adds up: with h = 12 and one
    // line each, q is 14, the answer fits in 14 and gives 16.
    const int a = LayoutCellText(measure, row.Answer, AnswerCell(area, y, q), answer);
    return std::max(q, a);
}

} // namespace

int RowHeight(const TextMeasure& measure, const PrintRow& row, PrintArea area, int y)
{
    return LayRow(measure, row, area, y, nullptr, nullptr);
}

std::vector<int> PaginateList(const PrintRows& rows, PrintArea area, const TextMeasure& measure)
{
    std::vector<int> starts { 0 };
    int total = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int rh = RowHeight(measure, rows[r], area);
        // The first row of a page is exempt from the test, so a row taller than the page still
        // gets one and no page stays empty.
        if (static_cast<int>(r) > starts.back() && total + rh > area.H) {
            starts.push_back(static_cast<int>(r));
            total = 0;
        }
        total += rh;
    }
    return starts;
}

PageDrawing RenderPage(const PrintRows& rows, PrintArea area, const TextMeasure& measure, int first)
{
    PageDrawing page;
    const auto box = [&page](int x1, int y1, int x2, int y2) {
        PageOp op;
        op.rect = { x1, y1, x2, y2 };
        page.ops.push_back(op);
    };
    const auto texts = [&page](int row, int cell, const std::vector<CellLine>& lines) {
        for (const CellLine& line : lines) {
            PageOp op;
            op.kind = PageOp::Kind::Text;
            op.row = row;
            op.cell = cell;
            op.line = line;
            page.ops.push_back(op);
        }
    };
    box(0, 0, area.W - 1, area.H - 1);
    if (first < 0 || first >= static_cast<int>(rows.size()))
        return page;
    int y = 0;
    std::vector<CellLine> question;
    std::vector<CellLine> answer;
    for (int r = first; r < static_cast<int>(rows.size()); ++r) {
        // LayoutCellText appends, so the previous row's lines must go first.
        question.clear();
        answer.clear();
        const int rh
            = LayRow(measure, rows[static_cast<std::size_t>(r)], area, y, &question, &answer);
        texts(r, 0, question);
        texts(r, 1, answer);
        // The row's texts are already in the list, so the fill has to come after them. It starts
        // at y + 1 to keep the line at y that closes the row above.
        if (r != first && y + rh > area.H) {
            PageOp fill;
            fill.kind = PageOp::Kind::Fill;
            fill.rect = { 0, y + 1, area.W, area.H };
            page.ops.push_back(fill);
            page.next = r;
            return page;
        }
        box(0, y, area.G(), y + rh);
        box(area.G(), y, area.W, y + rh);
        y += rh;
    }
    return page;
}

} // namespace memoral
