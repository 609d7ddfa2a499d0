// The catalogue window's own keys: the list's menu from the keyboard, Alt alone.
#include "gui/catalogue/tform1keys.h"

#include "gui/widgets/listview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace memoral {

namespace {

// Opens the list's menu from the keyboard (Shift+F10, the Menu key): below the selected
// row, or at the list's top left corner when no row is selected or it is out of sight.
class ListMenuKeys final : public QObject
{
public:
    ListMenuKeys(TListView& list, QMenu& menu)
        : QObject(&list)
        , list_(list)
        , menu_(menu)
    {
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &list_ || !Asked(*event))
            return QObject::eventFilter(watched, event);
        QPoint place(0, 0);
        const QModelIndexList rows = list_.selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            const QRect row = list_.visualRect(rows.constFirst());
            if (list_.viewport()->rect().intersects(row))
                place = row.bottomLeft();
        }
        menu_.popup(list_.viewport()->mapToGlobal(place));
        return true;
    }

private:
    static bool Asked(const QEvent& event)
    {
        if (event.type() == QEvent::ContextMenu)
            return static_cast<const QContextMenuEvent&>(event).reason()
                == QContextMenuEvent::Keyboard;
        if (event.type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(event);
        return (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)
            || (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier);
    }

    TListView& list_;
    QMenu& menu_;
};

// Alt pressed and released alone in the window opens its first menu. Qt's bar only enters
// its keyboard mode there, and the style draws the chosen menu like any other, so the key
// would seem dead. (Watching the bar's focus instead would reopen a menu closed with Escape,
// which gives the bar its keyboard mode and the focus as well.)
class AltOpensMenu final : public QObject
{
public:
    explicit AltOpensMenu(QMenuBar& bar)
        : QObject(&bar)
        , bar_(bar)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool inWindow = watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window() == bar_.window();
            armed_ = inWindow && key->key() == Qt::Key_Alt
                && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier
                && !QApplication::activePopupWidget();
            break;
        }
        case QEvent::KeyRelease:
            if (armed_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
                armed_ = false;
                // Once the bar has taken the release into its keyboard mode.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        const QList<QAction*> menus = bar_.actions();
                        if (!menus.isEmpty() && bar_.window()->isActiveWindow()
                            && !QApplication::activePopupWidget())
                            bar_.setActiveAction(menus.constFirst());
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            armed_ = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenuBar& bar_;
    bool armed_ = false;
};

} // namespace

void OpenListMenuByKeys(TListView& list, QMenu& menu)
{
    new ListMenuKeys(list, menu);
}

void OpenFirstMenuByAlt(QMenuBar& bar)
{
    new AltOpensMenu(bar);
}

} // namespace memoral
