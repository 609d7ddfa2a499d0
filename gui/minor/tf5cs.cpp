#include "gui/minor/tf5cs.h"

#include "gui/widgets/look.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace memoral {

TF5CS::TF5CS()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    Named(this, "TF5CS");
    setWindowTitle(QStringLiteral("F5CS"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    Image1 = Named(new QLabel(this), "Image1");
    Image1->installEventFilter(this);
    FormCreate();
}

void TF5CS::FormCreate()
{
    // A window of no width is never seen; an X11 window cannot have a zero size, so it
    // keeps its geometry without being mapped. The program's lifetime does not hang on
    // its visibility: the application quits when this window is closed.
    setFixedHeight(19);
    const int width = 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    move(screenWidth - width, 25);
    Image1->setGeometry(0, 0, width, 19);
}

void TF5CS::closeEvent(QCloseEvent* event)
{
    closed_ = true;
    event->accept();
    emit RunEnded();
}

bool TF5CS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Image1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        dragging_ = true;
        dragStart_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    case QEvent::MouseMove:
        if (dragging_) {
            const QPoint now = static_cast<QMouseEvent*>(event)->position().toPoint();
            move(x() + now.x() - dragStart_.x(), y() + now.y() - dragStart_.y());
        }
        return true;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace memoral
