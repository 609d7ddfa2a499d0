#pragma once

#include <QPoint>
#include <Qt>
#include <gtest/gtest.h>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace memoral {
struct TForm1Parts;
}

namespace memoral::test {

// The user's gestures on the real widgets, made through the window system as the hand and
// the keyboard make them, for tests that must prove a command is reachable.

// How long a test waits at the most for what Qt does in its event loop (a menu opening
// after its delay, a timer closing a window), with QTest::qWaitFor, which ends the wait as
// soon as it has happened.
constexpr int EventWaitMs = 10000;

// A main-menu item chosen with the mouse: a click on the menu's title in the menu bar, then
// on the item in each menu as it opens (a sub-menu's item first opens the sub-menu). An
// action of the menu bar itself is the only step of its path.
::testing::AssertionResult ChooseFromMenuBar(QMenuBar& bar, const std::vector<QAction*>& path);
// A click on an item of a pop-up menu that is open.
::testing::AssertionResult ChooseFromMenu(QMenu& menu, QAction* item);
// A click on the tool button that shows an action of a tool bar.
::testing::AssertionResult ClickToolButton(QToolBar& bar, QAction* action);

// A click on the round or square mark of a radio button or a check box.
::testing::AssertionResult ClickMark(QAbstractButton& button);

// A key pressed and released while `focus` has the keyboard focus in its window, through
// the window system, so shortcuts and event filters see it as they see the keyboard.
void PressKey(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The Menu key on `focus`: the window system turns it into a keyboard context menu event
// for the window, which Qt hands to the focus widget.
void MenuKey(QWidget* focus);
// The window's close button: the window manager's close event for the window.
void CloseByWindowManager(QWidget* window);

// The catalogue window's tree and list under the mouse: a click on a node's text or on a
// row's answer cell, a right click on either, a click on a row's check box.
::testing::AssertionResult ClickNode(
    TForm1Parts& form, int section, Qt::MouseButton button = Qt::LeftButton);
::testing::AssertionResult ClickRow(
    TForm1Parts& form, int row, Qt::MouseButton button = Qt::LeftButton);
::testing::AssertionResult ClickRowCheckBox(TForm1Parts& form, int row);
// A double click on a row's answer cell.
::testing::AssertionResult DoubleClickRow(TForm1Parts& form, int row);
// Where a section's node sits in the tree's viewport, dx pixels right of its centre.
QPoint NodePoint(const TForm1Parts& form, int section, int dx = 0);

} // namespace memoral::test
