#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

namespace memoral::test {

// Mouse events sent through the window system to the window of a widget, at a point of
// the widget, as a real pointer makes them: the window delivers them, grabs the pointer
// on a press and turns a right press into a context menu event.
void PointerMove(QWidget* widget, QPoint at);
void PointerPress(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void PointerRelease(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void PointerClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void PointerDoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);

} // namespace memoral::test
