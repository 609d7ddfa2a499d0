#include "gui/widgets/imagelists.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

#include <array>
#include <initializer_list>
#include <utility>

// The pictures are SVG files in resources/icons, compiled in as ":/icons/...". Each is drawn
// on a square of whole units (24 for the menu list, 16 for the tree marks and the button glyphs,
// 32 for the program's icon) and rendered here at whole multiples of that size, so lines placed
// on half units stay on the pixel grid both at 1x and at 2x.
//
// The lists are built on first use and kept in function-local statics (C++ makes their
// initialisation thread-safe). QPixmap and QIcon need a QGuiApplication: call these functions
// only after one exists.

// The resource lives in a static library; nothing else would pull its object file in.
static void InitIconResource()
{
    Q_INIT_RESOURCE(icons);
}

namespace memoral {

ImageList::ImageList(QSize size, std::vector<QIcon> icons)
    : size_(size)
    , icons_(std::move(icons))
{
}

QIcon ImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return QIcon();
    return icons_[static_cast<std::size_t>(index)];
}

namespace {

// ImageList1 by index.
constexpr std::array<const char*, 25> kList1 = {
    "menu/00-new-question.svg",
    "menu/01-edit.svg",
    "menu/02-delete.svg",
    "menu/03-copy.svg",
    "menu/04-move-up.svg",
    "menu/05-move-down.svg",
    "menu/06-reset-score.svg",
    "menu/07-start.svg",
    "menu/08-stop.svg",
    "menu/09-restore-window.svg",
    "menu/10-several.svg",
    "menu/11-settings.svg",
    "menu/12-save.svg",
    "menu/13-help.svg",
    "menu/14-check-all.svg",
    "menu/15-whats-new.svg",
    "menu/16-update.svg",
    "menu/17-check-update.svg",
    "menu/18-open.svg",
    "menu/19-merge.svg",
    "menu/20-to-tray.svg",
    "menu/21-exit.svg",
    "menu/22-blank-sheet.svg",
    "menu/23-dot.svg",
    "menu/24-bookmark.svg",
};

// In the order of Glyph.
constexpr std::array<const char*, 8> kGlyphs = {
    "buttons/search.svg",
    "buttons/encipher.svg",
    "buttons/decipher.svg",
    "buttons/swap.svg",
    "buttons/ok.svg",
    "buttons/cancel.svg",
    "buttons/apply.svg",
    "buttons/accept.svg",
};

QImage Blank(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A missing or broken file gives a transparent picture; the tests catch that.
QImage Render(const char* file, int pixels)
{
    [[maybe_unused]] static const bool initialised = [] {
        InitIconResource();
        return true;
    }();
    QImage image = Blank(pixels);
    QSvgRenderer renderer(QStringLiteral(":/icons/") + QString::fromLatin1(file));
    QPainter p(&image);
    renderer.render(&p, QRectF(0, 0, pixels, pixels));
    return image;
}

// The disabled look: grey by luminance, pushed towards white and half transparent.
QImage Greyed(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int grey = qGray(c);
            const int light = grey + (255 - grey) * 2 / 5;
            // Rounded up, so faint edge pixels keep the outline of the original.
            line[x] = qRgba(light, light, light, (qAlpha(c) * 11 + 19) / 20);
        }
    }
    return image;
}

QIcon MakeIcon(const char* file, std::initializer_list<int> sizes, bool greyed = false)
{
    QIcon icon;
    for (int size : sizes) {
        const QImage image = Render(file, size);
        icon.addPixmap(QPixmap::fromImage(greyed ? Greyed(image) : image));
    }
    return icon;
}

ImageList BuildList1()
{
    std::vector<QIcon> icons;
    for (const char* file : kList1)
        icons.push_back(MakeIcon(file, { 24, 48 }));
    // The disabled twins of the row commands' pictures.
    static_assert(MenuImage::Greyed(MenuImage::Edit) == static_cast<int>(kList1.size()));
    for (int i = MenuImage::Edit; i <= MenuImage::ResetScore; ++i)
        icons.push_back(MakeIcon(kList1[static_cast<std::size_t>(i)], { 24, 48 }, true));
    return ImageList(QSize(24, 24), std::move(icons));
}

// State 0 shows nothing but keeps the room of a mark.
QIcon NoMark()
{
    QIcon icon;
    for (int size : { 16, 32 })
        icon.addPixmap(QPixmap::fromImage(Blank(size)));
    return icon;
}

} // namespace

const ImageList& ImageList1()
{
    static const ImageList list = BuildList1();
    return list;
}

const ImageList& ImageList2()
{
    static const ImageList list(
        QSize(16, 16), { NoMark(), MakeIcon("tree/01-hit-section.svg", { 16, 32 }) });
    return list;
}

QIcon ButtonGlyph(Glyph glyph)
{
    static const std::array<QIcon, kGlyphs.size()> icons = [] {
        std::array<QIcon, kGlyphs.size()> built;
        for (std::size_t i = 0; i < kGlyphs.size(); ++i)
            built[i] = MakeIcon(kGlyphs[i], { 16, 24, 32, 48, 64 });
        return built;
    }();
    const auto index = static_cast<std::size_t>(glyph);
    if (index >= icons.size())
        return QIcon();
    return icons[index];
}

QIcon ApplicationIcon()
{
    // memoral.svg is also the installed desktop icon; at 16 pixels its badge would be a
    // smudge, so that size has a simpler drawing of its own.
    static const QIcon icon = [] {
        QIcon built = MakeIcon("memoral.svg", { 24, 32, 48, 64, 128, 256 });
        built.addPixmap(QPixmap::fromImage(Render("memoral-16.svg", 16)));
        return built;
    }();
    return icon;
}

QIcon StoppedTrayIcon()
{
    static const QIcon icon = MakeIcon("memoral-stopped.svg", { 16, 22, 24, 32, 48, 64 });
    return icon;
}

QIcon HeldTrayIcon()
{
    static const QIcon icon = MakeIcon("memoral-held.svg", { 16, 22, 24, 32, 48, 64 });
    return icon;
}

} // namespace memoral
