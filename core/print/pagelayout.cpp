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

int CellPadAt(int dpi)
{
    // 1 mm is dpi / 25.4 pixels, rounded up.
    return std::max(CellPad, (dpi * 10 + 253) / 254);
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
    const int q = LayoutCellText(measure, row.Question, QuestionCell(area, y), question, area.Pad);
    const int a = LayoutCellText(measure, row.Answer, AnswerCell(area, y, q), answer, area.Pad);
    return std::max(q, a);
}

// A cell's height for so many lines in a rectangle of this height, as LayoutCellText
// gives it.
int CellHeight(int lines, int height, int h)
{
    const int fit = h > 0 ? height / h : 0;
    return lines > fit ? lines * h + 2 : height + 2;
}

// The height of the part of a row that shows its lines from `from` on, `count` of them:
// the row's own rule applied to the lines of each cell in that part.
int PartHeight(int questionLines, int answerLines, int from, int count, int h)
{
    const auto in = [from, count](int lines) { return std::clamp(lines - from, 0, count); };
    const int q = CellHeight(in(questionLines), 5, h);
    const int a = CellHeight(in(answerLines), q, h);
    return std::max(q, a);
}

// Lays out the page that begins at `first`; the drawing goes to `page` when it is given.
// Returns where the next page begins.
PageStart LayPage(const PrintRows& rows, PrintArea area, const TextMeasure& measure,
    PageStart first, PageDrawing* page)
{
    const auto box = [page](int x1, int y1, int x2, int y2) {
        if (!page)
            return;
        PageOp op;
        op.rect = { x1, y1, x2, y2 };
        page->ops.push_back(op);
    };
    // The lines of a cell from `from` on, `count` of them, moved up to the part's top.
    const auto texts = [page, &measure](int row, int cell, const std::vector<CellLine>& lines,
                           int from, int count) {
        if (!page)
            return;
        const int end = std::min(static_cast<int>(lines.size()), from + count);
        for (int i = from; i < end; ++i) {
            PageOp op;
            op.kind = PageOp::Kind::Text;
            op.row = row;
            op.cell = cell;
            op.line = lines[static_cast<std::size_t>(i)];
            op.line.Y -= from * measure.H();
            page->ops.push_back(op);
        }
    };
    box(0, 0, area.W - 1, area.H - 1);
    if (first.Row < 0 || first.Row >= static_cast<int>(rows.size()))
        return NoPage;
    const int h = measure.H();
    int y = 0;
    std::vector<CellLine> question;
    std::vector<CellLine> answer;
    for (int r = first.Row; r < static_cast<int>(rows.size()); ++r) {
        question.clear();
        answer.clear();
        LayRow(measure, rows[static_cast<std::size_t>(r)], area, y, &question, &answer);
        const int questionLines = static_cast<int>(question.size());
        const int answerLines = static_cast<int>(answer.size());
        const int from = r == first.Row ? first.Line : 0;
        const int left = std::max(questionLines, answerLines) - from;
        const int rh = PartHeight(questionLines, answerLines, from, std::max(left, 0), h);
        if (r != first.Row && y + rh > area.H) {
            texts(r, 0, question, 0, questionLines);
            texts(r, 1, answer, 0, answerLines);
            if (page) {
                PageOp fill;
                fill.kind = PageOp::Kind::Fill;
                fill.rect = { 0, y + 1, area.W, area.H };
                page->ops.push_back(fill);
            }
            return { r, 0 };
        }
        if (r == first.Row && rh > area.H && left > 1) {
            // Taller than the page: as many of its lines as fit, at least one, and the
            // rest on the next page.
            int count = 1;
            while (count + 1 < left
                && PartHeight(questionLines, answerLines, from, count + 1, h) <= area.H)
                ++count;
            const int part = PartHeight(questionLines, answerLines, from, count, h);
            texts(r, 0, question, from, count);
            texts(r, 1, answer, from, count);
            box(0, y, area.G(), y + part);
            box(area.G(), y, area.W, y + part);
            return { r, from + count };
        }
        texts(r, 0, question, from, questionLines);
        texts(r, 1, answer, from, answerLines);
        box(0, y, area.G(), y + rh);
        box(area.G(), y, area.W, y + rh);
        y += rh;
    }
    return NoPage;
}

} // namespace

int RowHeight(const TextMeasure& measure, const PrintRow& row, PrintArea area, int y)
{
    return LayRow(measure, row, area, y, nullptr, nullptr);
}

std::vector<PageStart> PaginateList(
    const PrintRows& rows, PrintArea area, const TextMeasure& measure)
{
    std::vector<PageStart> starts { { 0, 0 } };
    for (PageStart next = LayPage(rows, area, measure, starts.back(), nullptr); next != NoPage;
         next = LayPage(rows, area, measure, next, nullptr))
        starts.push_back(next);
    return starts;
}

PageDrawing RenderPage(
    const PrintRows& rows, PrintArea area, const TextMeasure& measure, PageStart first)
{
    PageDrawing page;
    page.next = LayPage(rows, area, measure, first, &page);
    return page;
}

int FooterHeight(const TextMeasure& measure, int pad)
{
    return pad + measure.H();
}

PrintArea TableArea(PrintArea page, const TextMeasure& measure)
{
    return { page.W, std::max(1, page.H - FooterHeight(measure, page.Pad)), page.Pad };
}

namespace {

int TextWidth(const TextMeasure& measure, QStringView text)
{
    int width = 0;
    for (const QChar ch : text)
        width += measure.Width(ch);
    return width;
}

} // namespace

void AddFooter(PageDrawing& page, const TextMeasure& measure, PrintArea printable, QStringView name,
    int number, int count)
{
    const int y = printable.H - measure.H();
    PageOp right;
    right.kind = PageOp::Kind::Label;
    right.text = QStringLiteral("стр. %1 из %2").arg(number).arg(count);
    const int rightWidth = TextWidth(measure, right.text);
    right.line = { std::max(printable.Pad, printable.W - printable.Pad - rightWidth), y, 0,
        static_cast<int>(right.text.size()) };
    // The name keeps at least two paddings from the page number.
    const int room = right.line.X - 3 * printable.Pad;
    // No footer holds a thousand characters: a longer name is cut before it is measured.
    QString shown = name.left(1000).toString();
    // Line breaks and tabs of a name would be drawn as blanks anyway.
    for (QChar& ch : shown) {
        if (ch.isSpace())
            ch = QLatin1Char(' ');
    }
    if (TextWidth(measure, shown) > room) {
        const QChar ellipsis(0x2026);
        int width = measure.Width(ellipsis);
        qsizetype keep = 0;
        while (keep < shown.size() && width + measure.Width(shown[keep]) <= room)
            width += measure.Width(shown[keep++]);
        shown = shown.left(keep) + ellipsis;
    }
    if (!shown.isEmpty() && room > 0) {
        PageOp left;
        left.kind = PageOp::Kind::Label;
        left.text = shown;
        left.line = { printable.Pad, y, 0, static_cast<int>(shown.size()) };
        page.ops.push_back(left);
    }
    page.ops.push_back(right);
}

} // namespace memoral
