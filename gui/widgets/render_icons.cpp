// Renders every picture of the program into one PNG sheet so they can be looked at together:
//   QT_QPA_PLATFORM=offscreen memoral_render_icons sheet.png [zoom]
// The optional zoom (a whole number) enlarges the sheet pixel by pixel, to inspect the 1x grid.

#include "gui/widgets/imagelists.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One titled group of the sheet, its pictures all drawn at the same size and wrapped over as many
// lines as they need.
struct Row
{
    QString title;
    int size;
    std::vector<std::pair<QString, QIcon>> icons;
};

} // namespace

// Collects the rows, works out the sheet's size from them, then draws everything twice, once on
// each background. Returns 2 when no output path is given and 1 when the sheet cannot be written.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s sheet.png [zoom]\n", argv[0]);
        return 2;
    }
    // Text that is no number gives 0, which the test before scaling treats like 1: the sheet keeps
    // its size.
    const int zoom = argc > 2 ? QString(argv[2]).toInt() : 1;

    std::vector<Row> rows;
    for (int size : { 24, 48 }) {
        Row row { QString("ImageList1 %1px").arg(size), size, {} };
        for (int i = 0; i < memoral::ImageList1().Count(); ++i)
            row.icons.emplace_back(QString::number(i), memoral::ImageList1().Icon(i));
        rows.push_back(row);
    }
    for (int size : { 16, 32 }) {
        Row row { QString("ImageList2 %1px").arg(size), size, {} };
        for (int i = 0; i < memoral::ImageList2().Count(); ++i)
            row.icons.emplace_back(QString::number(i), memoral::ImageList2().Icon(i));
        rows.push_back(row);
    }
    // The names must stand in the order of the Glyph values, since the loop below uses one index
    // for both the label and the glyph.
    const char* glyphNames[]
        = { "Search", "Enc", "Dec", "Swap", "Ok", "Cancel", "Apply", "Accept" };
    for (int size : { 16, 32 }) {
        Row row { QString("Glyphs %1px").arg(size), size, {} };
        for (int i = 0; i < 8; ++i)
            row.icons.emplace_back(
                glyphNames[i], memoral::ButtonGlyph(static_cast<memoral::Glyph>(i)));
        rows.push_back(row);
    }

    const int columns = 16;
    const int labelHeight = 12;
    const int pad = 6;
    int height = 0;
    for (const Row& row : rows) {
        // Rounds up to whole lines: 16 pictures take (16 + 15) / 16 = 1 line, 17 take 2.
        const int lines = (static_cast<int>(row.icons.size()) + columns - 1) / columns;
        // These steps must match how y advances in the drawing loop, or the last rows would run
        // off the sheet.
        height += 16 + lines * (row.size + labelHeight + pad);
    }
    const std::vector<int> appSizes { 16, 24, 32, 48, 64, 128, 256 };
    height += 16 + 256 + pad;
    // Wide enough for the largest row picture, 48 + 12 = 60, and shared by smaller sizes so the
    // columns line up. Sixteen cells make 960, more than the 610 the application icons need.
    const int cell = 48 + pad * 2;
    int width = columns * cell;
    int appWidth = 0;
    for (int s : appSizes)
        appWidth += s + pad;
    width = std::max(width, appWidth);

    // Left half light, right half dark: the pictures must read on both.
    QImage sheet(width * 2, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&sheet);
    p.fillRect(QRect(width, 0, width, height), QColor(0x2b, 0x2e, 0x33));
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    p.setFont(font);
    for (int half = 0; half < 2; ++half) {
        const int x0 = half * width;
        p.setPen(half == 0 ? Qt::black : Qt::white);
        int y = 0;
        for (const Row& row : rows) {
            p.drawText(x0 + 4, y + 11, row.title);
            y += 16;
            for (std::size_t i = 0; i < row.icons.size(); ++i) {
                const int col = static_cast<int>(i) % columns;
                const int line = static_cast<int>(i) / columns;
                const int cx = x0 + col * cell + pad;
                const int cy = y + line * (row.size + labelHeight + pad);
                p.drawPixmap(cx, cy, row.icons[i].second.pixmap(QSize(row.size, row.size)));
                p.drawText(QRect(cx - pad, cy + row.size, cell, labelHeight), Qt::AlignCenter,
                    row.icons[i].first);
            }
            const int lines = (static_cast<int>(row.icons.size()) + columns - 1) / columns;
            y += lines * (row.size + labelHeight + pad);
        }
        p.drawText(x0 + 4, y + 11, "ApplicationIcon");
        y += 16;
        int x = x0 + pad;
        for (int s : appSizes) {
            p.drawPixmap(x, y, memoral::ApplicationIcon().pixmap(QSize(s, s)));
            x += s + pad;
        }
    }
    // Painting has to end before the image is replaced by its scaled copy or saved.
    p.end();
    // The fast transformation does not smooth, so at zoom 3 each pixel becomes a plain 3 by 3
    // block.
    if (zoom > 1)
        sheet = sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // With no format given, Qt picks it from the file name's suffix.
    if (!sheet.save(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
