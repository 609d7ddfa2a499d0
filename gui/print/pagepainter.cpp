#include "gui/print/pagepainter.h"

#include "core/system/error.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace memoral {

namespace {

// A page image over 1 GiB is not asked for: where memory is promised lazily, the fill
// would bring the machine down before the allocation could fail.
constexpr qint64 MaxPagePixels = qint64(1) << 30;

QString ShownLine(const PrintRows& rows, const PageOp& op)
{
    if (op.kind == PageOp::Kind::Label)
        return op.text;
    const PrintRow& row = rows[static_cast<std::size_t>(op.row)];
    const QString& text = op.cell == 0 ? row.Question : row.Answer;
    return text.mid(op.line.From, op.line.Length);
}

// The row that did not fit on the page was drawn and filled over: it is not on it.
bool FilledOver(const PageDrawing& page, const PageOp& op)
{
    return op.kind == PageOp::Kind::Text && op.row == page.next.Row && page.next.Line == 0;
}

} // namespace

namespace {

// A point is 1/72 inch, so 600 dpi gives 11 * 600 / 72 = 91.67, rounded to 92 pixels. The lower
// bound of 1 keeps the size valid for Qt at a tiny dpi.
QFont PageTextFont(int dpi)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(11.0 * dpi / 72.0))));
    return font;
}

} // namespace

// The ascent and the measure are computed from font_, so font_ must stay declared before them. The
// width function holds its own copy of the metrics and does not point back into this object.
PageFont::PageFont(int dpi)
    : dpi_(dpi)
    , font_(PageTextFont(dpi))
    , ascent_(QFontMetrics(font_).ascent())
    , measure_([metrics = QFontMetrics(font_)](QChar ch) { return metrics.horizontalAdvance(ch); },
          QFontMetrics(font_).height())
{
}

// Though const, it fills the cache without a lock, so one PageFont belongs to one thread at a
// time. Use the returned reference before the next call, whose insertion may move the entries.
const PageFont::Stamp& PageFont::StampOf(QChar ch) const
{
    auto found = stamps_.find(ch);
    if (found != stamps_.end())
        return *found;
    // The ink's box, with room for the anti-aliased edge.
    const QRect ink = QFontMetrics(font_).boundingRect(ch).adjusted(-4, -4, 4, 4);
    Stamp stamp;
    stamp.offset = ink.topLeft();
    stamp.picture = QImage(ink.size().expandedTo({ 1, 1 }), QImage::Format_Grayscale8);
    stamp.picture.fill(Qt::white);
    QPainter painter(&stamp.picture);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // Shifts the ink box to the picture's corner, and offset undoes the shift on the page. With a
    // box starting at (-3, -70) the character is drawn from (3, 70).
    painter.drawText(-ink.topLeft(), QString(ch));
    painter.end();
    return *stamps_.insert(ch, stamp);
}

QImage NewPageImage(PrintArea area)
{
    const auto failed = [area] {
        return Error(QStringLiteral("Не хватает памяти для страницы печати: %1 × %2 точек.")
                         .arg(area.W)
                         .arg(area.H)
                         .toStdString());
    };
    if (area.W <= 0 || area.H <= 0 || qint64(area.W) * area.H > MaxPagePixels)
        throw failed();
    QImage image(area.W, area.H, QImage::Format_Grayscale8);
    if (image.isNull())
        throw failed();
    FillWhite(image, image.rect());
    return image;
}

namespace {

// Puts a character's picture on the page: the darker of the two wins, which on the white
// page is the character itself, and where two characters touch keeps both.
void Stamp(QImage& page, const PageFont::Stamp& stamp, QPoint at)
{
    // Clips to the page, so a character over the edge is cut and one wholly outside draws nothing.
    // QRect's bottom and right are inclusive, hence the <= in the loops.
    const QRect onPage = QRect(at + stamp.offset, stamp.picture.size()) & page.rect();
    for (int y = onPage.top(); y <= onPage.bottom(); ++y) {
        // Bytes are written as pixels here, so the page must be Format_Grayscale8, as NewPageImage
        // makes it.
        uchar* to = page.scanLine(y);
        const uchar* from = stamp.picture.constScanLine(y - at.y() - stamp.offset.y());
        const int shift = at.x() + stamp.offset.x();
        for (int x = onPage.left(); x <= onPage.right(); ++x)
            to[x] = std::min(to[x], from[x - shift]);
    }
}

} // namespace

void FillWhite(QImage& page, const QRect& rect)
{
    // Row by row: Qt fills a page-sized span in several threads, and waking them costs more
    // than the fill.
    const QRect on = rect & page.rect();
    if (on.isEmpty())
        return;
    for (int y = on.top(); y <= on.bottom(); ++y)
        std::memset(page.scanLine(y) + on.left(), 0xff, static_cast<std::size_t>(on.width()));
}

namespace {

// A line one pixel wide from (x1, y) to (x2, y), both ends on it, as much as is on the page.
void HorizontalLine(QImage& page, int y, int x1, int x2)
{
    if (y < 0 || y >= page.height())
        return;
    const int from = std::max(0, std::min(x1, x2));
    const int to = std::min(page.width() - 1, std::max(x1, x2));
    if (from <= to)
        std::memset(page.scanLine(y) + from, 0, static_cast<std::size_t>(to - from + 1));
}

void VerticalLine(QImage& page, int x, int y1, int y2)
{
    if (x < 0 || x >= page.width())
        return;
    const int from = std::max(0, std::min(y1, y2));
    const int to = std::min(page.height() - 1, std::max(y1, y2));
    for (int y = from; y <= to; ++y)
        page.scanLine(y)[x] = 0;
}

} // namespace

void PaintPage(QImage& image, const PageDrawing& page, const PrintRows& rows, const PageFont& font)
{
    const TextMeasure& measure = font.Measure();
    // A page that cannot be drawn must not go to the printer blank.
    if (image.isNull() || image.format() != QImage::Format_Grayscale8)
        throw Error("Страницу печати не удалось нарисовать.");
    // Every line is a side of a box, along a row or a column of pixels, and drawn here: Qt
    // draws a line as long as the page in several threads, which cost more than all the
    // rest of the page.
    for (const PageOp& op : page.ops) {
        switch (op.kind) {
        case PageOp::Kind::Box: {
            const PageRect& r = op.rect;
            HorizontalLine(image, r.Top, r.Left, r.Right);
            VerticalLine(image, r.Right, r.Top, r.Bottom);
            HorizontalLine(image, r.Bottom, r.Left, r.Right);
            VerticalLine(image, r.Left, r.Top, r.Bottom);
            break;
        }
        case PageOp::Kind::Text:
        case PageOp::Kind::Label: {
            const QString line = ShownLine(rows, op);
            int x = op.line.X;
            const int baseline = op.line.Y + font.Ascent();
            for (const QChar ch : line) {
                if (!ch.isSpace())
                    Stamp(image, font.StampOf(ch), { x, baseline });
                x += measure.Width(ch);
            }
            break;
        }
        case PageOp::Kind::Fill:
            FillWhite(image,
                QRect(QPoint(op.rect.Left, op.rect.Top),
                    QPoint(image.width() - 1, image.height() - 1)));
            break;
        }
    }
}

void PaintTextLayer(QPainter& painter, PrintArea area, const PageDrawing& page,
    const PrintRows& rows, const PageFont& font)
{
    painter.save();
    painter.setClipRect(QRect(0, 0, area.W, area.H));
    painter.setPen(Qt::black);
    painter.setFont(font.Font());
    for (const PageOp& op : page.ops) {
        if ((op.kind != PageOp::Kind::Text && op.kind != PageOp::Kind::Label)
            || FilledOver(page, op) || op.line.Y >= area.H)
            continue;
        painter.drawText(QPoint(op.line.X, op.line.Y + font.Ascent()), ShownLine(rows, op));
    }
    painter.restore();
}

QImage PrinterImage(const QImage& page)
{
    QImage image(page.size(), QImage::Format_Mono);
    if (image.isNull()) {
        throw Error(QStringLiteral("Не хватает памяти для страницы печати: %1 × %2 точек.")
                        .arg(page.width())
                        .arg(page.height())
                        .toStdString());
    }
    // Index 0 black, 1 white: the PDF writer keeps such an image at one bit a pixel.
    image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    const int w = page.width();
    for (int y = 0; y < page.height(); ++y) {
        const uchar* from = page.constScanLine(y);
        uchar* to = image.scanLine(y);
        for (int x0 = 0; x0 < w; x0 += 8) {
            uchar byte = 0;
            const int end = std::min(w, x0 + 8);
            for (int x = x0; x < end; ++x) {
                if (from[x] >= 128)
                    byte |= static_cast<uchar>(0x80 >> (x - x0));
            }
            to[x0 / 8] = byte;
        }
    }
    return image;
}

QImage PagePreview(const QImage& page, QSize size)
{
    // Larger than the page: each page pixel becomes a block.
    if (size.width() > page.width() || size.height() > page.height())
        return page.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    QImage preview(size, QImage::Format_Grayscale8);
    if (preview.isNull() || page.isNull())
        return preview;
    const QImage grey = page.format() == QImage::Format_Grayscale8
        ? page
        : page.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    const int tw = size.width();
    const int th = size.height();
    // Which column of the preview each column of the page falls in, and how many fall there.
    std::vector<int> column(static_cast<std::size_t>(w));
    std::vector<int> columns(static_cast<std::size_t>(tw), 0);
    for (int x = 0; x < w; ++x) {
        const int to = static_cast<int>(qint64(x) * tw / w);
        column[static_cast<std::size_t>(x)] = to;
        ++columns[static_cast<std::size_t>(to)];
    }
    std::vector<qint64> sums(static_cast<std::size_t>(tw));
    int y = 0;
    for (int ty = 0; ty < th; ++ty) {
        std::fill(sums.begin(), sums.end(), 0);
        const int end = static_cast<int>(qint64(ty + 1) * h / th);
        const int rows = end - y;
        for (; y < end; ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int x = 0; x < w; ++x)
                sums[static_cast<std::size_t>(column[static_cast<std::size_t>(x)])] += line[x];
        }
        uchar* out = preview.scanLine(ty);
        for (int tx = 0; tx < tw; ++tx) {
            const qint64 count = qint64(rows) * columns[static_cast<std::size_t>(tx)];
            out[tx]
                = count > 0 ? static_cast<uchar>(sums[static_cast<std::size_t>(tx)] / count) : 255;
        }
    }
    return preview;
}

} // namespace memoral
