/*
 * Turns a test's wish, such as choosing a menu item or clicking a row, into pointer and key events
 * at the place where the widget really shows its target. The mouse gestures follow one path: ask
 * the widget or its style for the target's rectangle, fail with a message if it is not shown, then
 * move the pointer to the centre and click. The events go through the pointer helpers or straight
 * to the native window, so the widget's window must have been created before. A success says that
 * the gesture was made, not that the command behind it did anything.
 */
#include "tests/support/gestures.h"

#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/sectiontree.h"
#include "tests/support/form1inside.h"
#include "tests/support/pointer.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>
#include <QWindow>

namespace memoral::test {

namespace {

// Accepts a null action, so that a failure message can be built even when the test found no item
// to pass.
QString Caption(const QAction* item)
{
    return item ? item->text() : QStringLiteral("(none)");
}

// Moves the pointer onto an item of an open menu and clicks it. A sub-menu's item opens its
// menu after the menu's delay.
::testing::AssertionResult ClickMenuItem(QMenu& menu, QAction* item)
{
    const QRect place = menu.actionGeometry(item);
    // The rectangle is empty when the menu does not lay the item out, and its centre would then
    // point at nothing useful.
    if (!menu.isVisible() || place.isEmpty())
        return ::testing::AssertionFailure()
            << "\"" << Caption(item).toStdString() << "\" is not shown in an open menu";
    PointerMove(&menu, place.center());
    PointerClick(&menu, place.center());
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult ChooseFromMenuBar(QMenuBar& bar, const std::vector<QAction*>& path)
{
    if (path.empty())
        return ::testing::AssertionFailure() << "no menu item to choose";
    const QRect title = bar.actionGeometry(path.front());
    if (title.isEmpty())
        return ::testing::AssertionFailure()
            << "\"" << Caption(path.front()).toStdString() << "\" is not on the menu bar";
    PointerMove(&bar, title.center());
    PointerClick(&bar, title.center());
    QMenu* open = path.front()->menu();
    // Each round clicks one step in the menu that the step before opened. For a path of title,
    // sub-menu and item, the title's menu is open first; clicking the sub-menu's item makes its
    // menu the next one to wait for; clicking the item leaves open null and the loop ends. A null
    // menu with steps still to go fails at once, without waiting.
    for (auto step = path.begin() + 1; step != path.end(); ++step) {
        if (!open || !QTest::qWaitFor([open] { return open->isVisible(); }, EventWaitMs))
            return ::testing::AssertionFailure()
                << "the menu holding \"" << Caption(*step).toStdString() << "\" did not open";
        if (auto clicked = ClickMenuItem(*open, *step); !clicked)
            return clicked;
        open = (*step)->menu();
    }
    // A path that stops on a title or a sub-menu has only opened something, so it is a mistake in
    // the test. A lone menu bar action without a menu skips the loop and passes here.
    if (open)
        return ::testing::AssertionFailure() << "the path ends on a menu, not on an item";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ChooseFromMenu(QMenu& menu, QAction* item)
{
    // The wait runs the event loop, so a menu that is about to open still gets its chance to
    // appear.
    if (!QTest::qWaitFor([&menu] { return menu.isVisible(); }, EventWaitMs))
        return ::testing::AssertionFailure()
            << "the menu of \"" << Caption(item).toStdString() << "\" did not open";
    return ClickMenuItem(menu, item);
}

::testing::AssertionResult ClickToolButton(QToolBar& bar, QAction* action)
{
    QWidget* button = bar.widgetForAction(action);
    // The bar has no widget for an action it does not hold, and a button that did not fit on the
    // bar exists but is hidden.
    if (!button || !button->isVisible())
        return ::testing::AssertionFailure()
            << "no tool button shows \"" << Caption(action).toStdString() << "\"";
    PointerMove(button, button->rect().center());
    PointerClick(button, button->rect().center());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickMark(QAbstractButton& button)
{
    if (!button.isVisible())
        return ::testing::AssertionFailure()
            << "\"" << button.text().toStdString() << "\" is not shown";
    // The option carries the button's own rectangle, so the style answers in the button's
    // coordinates, which PointerMove and PointerClick expect. Clicking the centre of the whole
    // button could hit the caption or empty space instead.
    QStyleOptionButton option;
    option.initFrom(&button);
    // Whatever is not a radio button is measured as a check box.
    const QStyle::SubElement mark = qobject_cast<QRadioButton*>(&button)
        ? QStyle::SE_RadioButtonIndicator
        : QStyle::SE_CheckBoxIndicator;
    const QPoint at = button.style()->subElementRect(mark, &option, &button).center();
    PointerMove(&button, at);
    PointerClick(&button, at);
    return ::testing::AssertionSuccess();
}

void PressKey(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The key goes to the window, not to the widget, and Qt passes it on to the widget with the
    // focus; hence the focus is set first.
    focus->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focus->window()->windowHandle(), key, modifiers);
    QCoreApplication::processEvents();
}

void MenuKey(QWidget* focus)
{
    focus->setFocus(Qt::OtherFocusReason);
    // The Keyboard reason marks the event as not coming from the mouse, so the local position is
    // left at the origin and the focus decides who receives it.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QCoreApplication::sendEvent(focus->window()->windowHandle(), &menuKey);
    QCoreApplication::processEvents();
}

void CloseByWindowManager(QWidget* window)
{
    QCloseEvent close;
    // Sent to the native window rather than by calling close() on the widget, so the request
    // arrives from outside and the widget's close event can still refuse it.
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    QCoreApplication::processEvents();
}

// The point is in viewport coordinates and holds only until the tree scrolls or changes its
// layout. The section must have a node; ClickNode makes sure of that before it calls this.
QPoint NodePoint(const TForm1Parts& form, int section, int dx)
{
    return form.TreeView1->visualItemRect(form.TreeView1->Node(section)).center() + QPoint(dx, 0);
}

::testing::AssertionResult ClickNode(TForm1Parts& form, int section, Qt::MouseButton button)
{
    TTreeNode* node = form.TreeView1->Node(section);
    if (!node)
        return ::testing::AssertionFailure() << "no node " << section;
    // Scrolling comes before any measuring, since it shifts the rectangles that visualItemRect and
    // NodePoint return.
    form.TreeView1->scrollToItem(node);
    if (form.TreeView1->visualItemRect(node).isEmpty())
        return ::testing::AssertionFailure() << "node " << section << " is not shown";
    QWidget* viewport = form.TreeView1->viewport();
    PointerMove(viewport, NodePoint(form, section));
    PointerClick(viewport, NodePoint(form, section), button);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickRow(TForm1Parts& form, int row, Qt::MouseButton button)
{
    // Column 1 is the answer cell. Nothing is scrolled here, unlike in ClickNode, so the row must
    // already be in view.
    const QRect cell = form.ListView1->visualRect(form.ListModel->index(row, 1));
    if (cell.isEmpty())
        return ::testing::AssertionFailure() << "row " << row << " is not shown";
    QWidget* viewport = form.ListView1->viewport();
    PointerMove(viewport, cell.center());
    PointerClick(viewport, cell.center(), button);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickRowCheckBox(TForm1Parts& form, int row)
{
    TListView& list = *form.ListView1;
    const QModelIndex index = form.ListModel->index(row, 0);
    // The view does not tell where a check box lies inside its cell, so the cell is described to
    // the style as an item to draw. initFrom fills in the whole list's rectangle, which the cell's
    // must then replace.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualRect(index);
    // Without the check indicator feature the style reserves no room for a box, and the rectangle
    // asked for below would be empty.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data(Qt::DisplayRole).toString();
    option.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    const QRect box
        = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    if (option.rect.isEmpty() || box.isEmpty())
        return ::testing::AssertionFailure() << "the check box of row " << row << " is not shown";
    // The box was derived from a visualRect, which is in viewport coordinates, so the viewport
    // receives the events and not the list.
    PointerMove(list.viewport(), box.center());
    PointerClick(list.viewport(), box.center());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DoubleClickRow(TForm1Parts& form, int row)
{
    const QRect cell = form.ListView1->visualRect(form.ListModel->index(row, 1));
    if (cell.isEmpty())
        return ::testing::AssertionFailure() << "row " << row << " is not shown";
    QWidget* viewport = form.ListView1->viewport();
    PointerMove(viewport, cell.center());
    PointerDoubleClick(viewport, cell.center());
    return ::testing::AssertionSuccess();
}

} // namespace memoral::test
