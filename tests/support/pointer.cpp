/*
 * Sends mouse events to the native window that holds a widget, after converting the widget's point
 * to that window's coordinates. Each function then runs the pending events, so their effects are
 * there when it returns.
 */
#include "tests/support/pointer.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace memoral::test {

namespace {

// Rewrites at in place: for a widget 30 right and 40 down in its window, (5, 5) becomes (35, 45).
// The window handle exists only once the native window is created.
QWindow* Window(QWidget* widget, QPoint& at)
{
    QWindow* window = widget->window()->windowHandle();
    at = window->mapFromGlobal(widget->mapToGlobal(at));
    return window;
}

} // namespace

void PointerMove(QWidget* widget, QPoint at)
{
    QWindow* window = Window(widget, at);
    QTest::mouseMove(window, at);
    QCoreApplication::processEvents();
}

void PointerPress(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    QWindow* window = Window(widget, at);
    QTest::mousePress(window, button, {}, at);
    QCoreApplication::processEvents();
}

void PointerRelease(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    QWindow* window = Window(widget, at);
    QTest::mouseRelease(window, button, {}, at);
    QCoreApplication::processEvents();
}

void PointerClick(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    // The point is converted again for the release, after the events of the press have run.
    PointerPress(widget, at, button);
    PointerRelease(widget, at, button);
}

void PointerDoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    QWindow* window = Window(widget, at);
    QTest::mouseDClick(window, button, {}, at);
    QCoreApplication::processEvents();
}

} // namespace memoral::test
