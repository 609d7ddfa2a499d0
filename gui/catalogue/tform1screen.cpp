// The catalogue window on the screen: fitted with its frame into the free area and centred
// there at its first showing, and once more when the window manager has framed it.
#include "gui/catalogue/tform1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace memoral {

void TForm1::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        FitIntoScreen();
    }
    QMainWindow::showEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // A window manager frames the window only once it is mapped, after the first fit: a
    // window that does not fit with its frame is fitted again, once.
    if (placed_ && !framed_ && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        framed_ = true;
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && !screen->availableGeometry().contains(frameGeometry()))
            FitIntoScreen();
    }
}

void TForm1::FitIntoScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window with its frame (where the platform knows it by now) fits into the free
    // area, its title bar inside it, and is centred there.
    const QRect desk = screen->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
    resize(size().boundedTo(desk.size() - border));
    move(desk.x() + std::max(0, (desk.width() - width() - border.width()) / 2),
        desk.y() + std::max(0, (desk.height() - height() - border.height()) / 2));
}

} // namespace memoral
