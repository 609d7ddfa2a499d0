#include "gui/widgets/menubar.h"

#include "gui/widgets/mnemonics.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace memoral {

namespace {

constexpr int PictureGap = 4;

class TitlePictureStyle final : public QProxyStyle
{
public:
    // Naming the style makes the proxy create its own base instance; handed the application's
    // style object, it would take ownership of it.
    TitlePictureStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuBarItem || !WithBoth(item))
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // The bar measured the picture alone.
        const QSize title = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        // A 16 by 16 picture with a 40 by 18 title asks for 16 + 4 + 40 = 60 by 18.
        const QSize both(
            size.width() + PictureGap + title.width(), std::max(size.height(), title.height()));
        return QProxyStyle::sizeFromContents(type, option, both, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        const auto* given = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuBarItem || !given) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The title with its letter underlined.
        QStyleOptionMenuItem withLetter = *given;
        if (widget)
            withLetter.text = CaptionWithMnemonic(*widget, given->text);
        const QStyleOptionMenuItem* item = &withLetter;
        if (!WithBoth(item)) {
            QProxyStyle::drawControl(element, item, painter, widget);
            return;
        }
        // The item's ground as the style draws it, then the picture and the title on it.
        QStyleOptionMenuItem ground = *item;
        ground.icon = QIcon();
        ground.text.clear();
        QProxyStyle::drawControl(element, &ground, painter, widget);

        const int side = pixelMetric(PM_SmallIconSize, option, widget);
        const QSize title = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const int width = side + PictureGap + title.width();
        const QRect area = item->rect;
        const int left = area.x() + (area.width() - width) / 2;
        const bool chosen = item->state & State_Selected;
        const QIcon::Mode mode = !(item->state & State_Enabled) ? QIcon::Disabled
            : chosen                                            ? QIcon::Active
                                                                : QIcon::Normal;
        const QPixmap picture
            = item->icon.pixmap(QSize(side, side), painter->device()->devicePixelRatio(), mode);
        drawItemPixmap(
            painter, QRect(left, area.y(), side, area.height()), Qt::AlignCenter, picture);
        drawItemText(painter,
            QRect(left + side + PictureGap, area.y(), title.width(), area.height()),
            Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item->palette,
            item->state & State_Enabled, item->text,
            chosen ? QPalette::HighlightedText : QPalette::ButtonText);
    }

private:
    // Accepts null, which the cast gives for an option of another type.
    static bool WithBoth(const QStyleOptionMenuItem* item)
    {
        return item && !item->icon.isNull() && !item->text.isEmpty();
    }
};

} // namespace

void ShowTitlePictures(QMenuBar& bar)
{
    auto* style = new TitlePictureStyle;
    // setStyle() takes no ownership, so the bar becomes the parent and deletes the style with
    // itself.
    style->setParent(&bar);
    bar.setStyle(style);
}

} // namespace memoral
