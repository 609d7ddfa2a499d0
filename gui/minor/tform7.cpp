/*
 * Lays out the about box at fixed positions and shows it over the catalogue window. The box has no
 * parent widget and keeps only a reference to that window, which must therefore outlive any call
 * of Show.
 */
#include "gui/minor/tform7.h"

#include "gui/widgets/look.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

namespace memoral {

TForm7::TForm7(QWidget& catalogueWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , catalogueWindow_(catalogueWindow)
{
    SetUpWindow(*this, "TForm7", QStringLiteral("О программе"), QSize(218, 115), true, Qt::white);
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));
    auto* title = new QLabel(QStringLiteral("Memoral v1.0"), this);
    title->setFont(DesignFont(QStringLiteral("Verdana"), 16, true));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 10, 218, 26);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 42, 202, 2);
    const QString linkStyle = QStringLiteral("color: palette(link);");
    // The two contact lines are 20 high and 24 apart: tops at 54 and 78, so the last ends at 98,
    // inside the height of 115.
    int top = 54;
    for (const QString& text :
        { QStringLiteral("Разработчики Memoral"), QStringLiteral("memoral@localhost") }) {
        auto* contact = new QLabel(text, this);
        contact->setFont(DesignFont(QStringLiteral("Verdana"), 13));
        contact->setStyleSheet(linkStyle);
        contact->setAlignment(Qt::AlignCenter);
        contact->setGeometry(0, top, 218, 20);
        top += 24;
    }
}

void TForm7::Show()
{
    // Placed before it is shown, so that it does not appear elsewhere and jump; raise() brings
    // forward a box that was already open.
    CentreOver(*this, catalogueWindow_);
    show();
    raise();
}

void TForm7::keyPressEvent(QKeyEvent* event)
{
    if (!CloseOnEscape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace memoral
