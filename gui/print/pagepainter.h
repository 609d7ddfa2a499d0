#pragma once

#include "core/print/pagelayout.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>

class QPainter;

namespace memoral {

// The page's text font, "Verdana" of 11 points at the page's resolution, so that the
// printed text is 11 points tall on paper whatever the printer's resolution.
class PageFont
{
public:
    explicit PageFont(int dpi);

    int Dpi() const { return dpi_; }
    const QFont& Font() const { return font_; }
    // The width of each character and h, the height of "H", in the page's pixels.
    const TextMeasure& Measure() const { return measure_; }
    int Ascent() const { return ascent_; }

    // A character drawn once in grey on white, and where its picture sits from the point
    // where the character begins on the baseline. At printer resolution a glyph is too big
    // for Qt's glyph cache, and drawing each as a path took most of a second a page.
    struct Stamp
    {
        QImage picture;
        QPoint offset;
    };
    const Stamp& StampOf(QChar ch) const;

private:
    int dpi_;
    QFont font_;
    int ascent_ = 0;
    TextMeasure measure_;
    mutable QHash<QChar, Stamp> stamps_;
};

// The page image in the printer's pixels, a byte of grey a pixel (an A4 page at 600 dpi is
// 35 MB), white. Throws Error when it cannot be made. Not one bit a pixel: Qt fills long
// spans in several threads at once, and on a one-bit image two of them write the same byte.
QImage NewPageImage(PrintArea area);

// Makes the rectangle of the page image white.
void FillWhite(QImage& page, const QRect& rect);

// Draws a page on its image as the layout drew it: lines with the default pen, texts and
// labels a character at a time where the layout measured them, fills in white.
void PaintPage(QImage& image, const PageDrawing& page, const PrintRows& rows, const PageFont& font);

// The page's texts and labels for a printer, line by line, where the image shows them;
// drawn under the page's image, they make the printed page's text readable by programs.
void PaintTextLayer(QPainter& painter, PrintArea area, const PageDrawing& page,
    const PrintRows& rows, const PageFont& font);

// The page for the printer, one bit a pixel: the grey of the page image is black below
// half. An A4 page at 600 dpi is 4.4 MB so, where the PDF writer would make 140 MB of a
// grey image for its own use.
QImage PrinterImage(const QImage& page);

// The page scaled for the preview in shades of grey: scaled down, each pixel the average of
// the page's pixels it covers; scaled up, each page pixel a block.
QImage PagePreview(const QImage& page, QSize size);

} // namespace memoral
