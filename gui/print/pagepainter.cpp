/*
 * Turns a laid-out page into a grey image, a text layer and a preview. NewPageImage supplies the
 * white image, PaintPage replays the layout's operations on it, and PagePreview shrinks the
 * result. PaintTextLayer walks the same operations with a painter of the caller's. Both text paths
 * put the baseline at the line's Y plus the font's ascent, so they need the same PageFont to
 * agree.
 */
#include "gui/print/pagepainter.h"

#include "core/system/error.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <vector>

namespace memoral {

namespace {

// A page image over 1 GiB is not asked for: where memory is promised lazily, the fill
// would bring the machine down before the allocation could fail.
constexpr qint64 MaxPagePixels = qint64(1) << 30;

// Cell 0 is the question and any other the answer. From 6 and Length 5 take "world" out of "hello
// world".
QString ShownLine(const PrintRow& row, const PageOp& op)
{
    const QString& text = op.cell == 0 ? row.Question : row.Answer;
    return text.mid(op.line.From, op.line.Length);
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
    // Widened before multiplying: 50000 × 50000 would overflow an int and could slip past the
    // limit.
    if (area.W <= 0 || area.H <= 0 || qint64(area.W) * area.H > MaxPagePixels)
        throw failed();
    QImage image(area.W, area.H, QImage::Format_Grayscale8);
    if (image.isNull())
        throw failed();
    image.fill(Qt::white);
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

void PaintPage(QImage& image, const PageDrawing& page, const PrintRows& rows, const PageFont& font)
{
    const TextMeasure& measure = font.Measure();
    QPainter painter(&image);
    // A page that cannot be drawn must not go to the printer blank.
    if (!painter.isActive())
        throw Error("Страницу печати не удалось нарисовать.");
    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(font.Font());
    // The order matters: a fill wipes what was drawn before it and leaves what comes after.
    for (const PageOp& op : page.ops) {
        switch (op.kind) {
        case PageOp::Kind::Box: {
            const PageRect& r = op.rect;
            const QPoint corners[] = { { r.Left, r.Top }, { r.Right, r.Top }, { r.Right, r.Bottom },
                { r.Left, r.Bottom }, { r.Left, r.Top } };
            painter.drawPolyline(corners, 5);
            break;
        }
        case PageOp::Kind::Text: {
            const QString line = ShownLine(rows[static_cast<std::size_t>(op.row)], op);
            int x = op.line.X;
            const int baseline = op.line.Y + font.Ascent();
            for (const QChar ch : line) {
                if (!ch.isSpace())
                    Stamp(image, font.StampOf(ch), { x, baseline });
                // Blanks draw nothing but still move the position on, by the same widths that the
                // layout can measure with.
                x += measure.Width(ch);
            }
            break;
        }
        // Clears from the operation's top left corner to the end of the image; the rectangle's
        // right and bottom are not used.
        case PageOp::Kind::Fill:
            painter.fillRect(QRect(QPoint(op.rect.Left, op.rect.Top),
                                 QPoint(image.width() - 1, image.height() - 1)),
                Qt::white);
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
        // The texts of a row that did not fit were filled over; lines below the page are
        // not on it.
        if (op.kind != PageOp::Kind::Text || op.row == page.next || op.line.Y >= area.H)
            continue;
        // Drawn as a whole line, blanks included, unlike the separate stamps of the image.
        painter.drawText(QPoint(op.line.X, op.line.Y + font.Ascent()),
            ShownLine(rows[static_cast<std::size_t>(op.row)], op));
    }
    painter.restore();
}

QImage PagePreview(const QImage& page, QSize size)
{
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
        // Ten columns shrunk to four fall in 0,0,0,1,1,2,2,2,3,3, giving counts of 3, 2, 3 and 2.
        // As x stays below w, the result stays below tw.
        const int to = static_cast<int>(qint64(x) * tw / w);
        column[static_cast<std::size_t>(x)] = to;
        ++columns[static_cast<std::size_t>(to)];
    }
    std::vector<qint64> sums(static_cast<std::size_t>(tw));
    int y = 0;
    for (int ty = 0; ty < th; ++ty) {
        std::fill(sums.begin(), sums.end(), 0);
        // The last end is exactly h, so each page row is summed once. Ten rows in four give ends
        // of 2, 5, 7 and 10.
        const int end = static_cast<int>(qint64(ty + 1) * h / th);
        const int rows = end - y;
        for (; y < end; ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int x = 0; x < w; ++x)
                sums[static_cast<std::size_t>(column[static_cast<std::size_t>(x)])] += line[x];
        }
        uchar* out = preview.scanLine(ty);
        for (int tx = 0; tx < tw; ++tx) {
            // Zero when the preview is larger than the page and no page pixel falls here; such a
            // pixel turns white instead of dividing by zero.
            const qint64 count = qint64(rows) * columns[static_cast<std::size_t>(tx)];
            out[tx]
                = count > 0 ? static_cast<uchar>(sums[static_cast<std::size_t>(tx)] / count) : 255;
        }
    }
    return preview;
}

} // namespace memoral
