// The catalogue window's menus and tool bar: every item with its caption, picture and name.
#include "gui/catalogue/tform1.h"

#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/look.h"
#include "gui/widgets/menubar.h"
#include "gui/widgets/menuitem.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace memoral {

namespace {

// Appends one item to a menu and returns it, so the order of the calls is the order on screen. The
// parameter is a QWidget because the menu bar takes items too, as N42 and N53 do. The name string
// repeats the identifier the result is assigned to; keep the two in step. Leaving image out passes
// -1, as the items without a picture do.
TMenuItem* AddItem(QWidget* menu, const char* name, const QString& caption, int image = -1)
{
    auto* item = Named(new TMenuItem(caption, menu, &ImageList1(), image), name);
    menu->addAction(item);
    return item;
}

// A separator here is a TMenuItem with the caption "-", not the result of QMenu::addSeparator(),
// so it has the same type and naming as the other items.
TMenuItem* AddSeparator(QWidget* menu, const char* name)
{
    return AddItem(menu, name, QStringLiteral("-"));
}

// A row command's keys. They are the main-menu twin's, which only clicks the pop-up item,
// so the pop-up item decides as it does for the mouse; the pop-up item shows the same keys,
// and never reacts to them itself (Qt takes a pop-up menu's keys only through a menu it
// hangs in). A command on the selected row hears its keys while the list has the focus.
void GiveKeys(TMenuItem* twin, TMenuItem* popup, const QList<QKeySequence>& keys, QWidget* list)
{
    // The first sequence in the list is the one a menu shows beside the caption; the others work
    // without being shown.
    twin->setShortcuts(keys);
    popup->setShortcuts(keys);
    if (list) {
        // WidgetShortcut limits the keys to the widgets the action was added to, so the twin must
        // also be added to the list: being in its menu alone would not let it hear keys pressed
        // there. With a null list the default window context stays, and the keys work anywhere in
        // the active window.
        twin->setShortcutContext(Qt::WidgetShortcut);
        list->addAction(twin);
    }
}

} // namespace

// Builds the main menu first, then the three pop-up menus. ListView1 must exist before this runs:
// GiveKeys reads a null list as "anywhere in the window", so Delete would then reach the row
// command from other controls as well.
void TForm1::BuildMenus()
{
    QMenuBar* MainMenu1 = menuBar();
    Named(MainMenu1, "MainMenu1");

    ShowTitlePictures(*MainMenu1);
    N1 = Named(
        MainMenu1->addMenu(ImageList1().Icon(MenuImage::CheckAll), QStringLiteral("Файл")), "N1");
    N2 = AddItem(N1, "N2", QStringLiteral("Открыть"), MenuImage::Open);
    N30 = AddItem(N1, "N30", QStringLiteral("Добавить"), MenuImage::Merge);
    N3 = AddItem(N1, "N3", QStringLiteral("Сохранить"), MenuImage::Save);
    // BuildTableAndLoginItems uses this separator as the anchor for the items it inserts, so it
    // has to stay in N1.
    N47 = AddSeparator(N1, "N47");
    N51 = AddItem(N1, "N51", QStringLiteral("Печать"));
    N52 = AddSeparator(N1, "N52");
    N26 = AddItem(N1, "N26", QStringLiteral("Свернуть в трей"), MenuImage::ToTray);
    N27 = AddItem(N1, "N27", QStringLiteral("Выход"), MenuImage::Exit);

    // The row commands start with their greyed images.
    N4 = Named(MainMenu1->addMenu(QStringLiteral("Вопрос")), "N4");
    N5 = AddItem(N4, "N5", QStringLiteral("Новый"), MenuImage::NewQuestion);
    // Only the picture is grey. Nothing here disables the main-menu item itself; the enabled state
    // is set on its pop-up counterpart, N8.
    N6 = AddItem(N4, "N6", QStringLiteral("Изменить"), MenuImage::Greyed(MenuImage::Edit));
    N7 = AddItem(N4, "N7", QStringLiteral("Удалить"), MenuImage::Greyed(MenuImage::Delete));
    N17 = AddItem(N4, "N17", QStringLiteral("Копия"), MenuImage::Greyed(MenuImage::Copy));
    N36 = AddSeparator(N4, "N36");
    N37 = AddItem(
        N4, "N37", QStringLiteral("Переместить вверх"), MenuImage::Greyed(MenuImage::MoveUp));
    N38 = AddItem(
        N4, "N38", QStringLiteral("Переместить вниз"), MenuImage::Greyed(MenuImage::MoveDown));
    N21 = AddSeparator(N4, "N21");
    N23 = AddItem(N4, "N23", QStringLiteral("Сбросить счет вопроса"),
        MenuImage::Greyed(MenuImage::ResetScore));

    // An item placed straight on the bar with no menu under it, so choosing it triggers the action
    // at once.
    N42 = AddItem(MainMenu1, "N42", QStringLiteral("Поиск"));
    N42->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    N13 = Named(MainMenu1->addMenu(QStringLiteral("Опрос")), "N13");
    N14 = AddItem(N13, "N14", QStringLiteral("Старт"), MenuImage::Start);
    N15 = AddItem(N13, "N15", QStringLiteral("Настройки"), MenuImage::QuizSettings);
    statisticsAction = AddItem(N13, "statisticsAction", QStringLiteral("Статистика"));

    N43 = Named(MainMenu1->addMenu(QStringLiteral("Помощь")), "N43");
    N25 = AddItem(N43, "N25", QStringLiteral("Справка"), MenuImage::Help);
    N49 = AddSeparator(N43, "N49");
    N46 = Named(
        N43->addMenu(ImageList1().Icon(MenuImage::Update), QStringLiteral("Обновление")), "N46");
    N45 = AddItem(N46, "N45", QStringLiteral("Проверить обновление"), MenuImage::CheckUpdate);
    N48 = AddItem(N46, "N48", QStringLiteral("Что нового в этой версии"), MenuImage::WhatsNew);
    N50 = AddSeparator(N43, "N50");
    N44 = AddItem(N43, "N44", QStringLiteral("О программе"), MenuImage::CheckAll);

    N53 = AddItem(MainMenu1, "N53", QStringLiteral("Разработка"));
    N53->setVisible(false);

    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    Y1 = AddItem(PopupMenu1, "Y1", QStringLiteral("Новый"), MenuImage::Save);
    N8 = AddItem(PopupMenu1, "N8", QStringLiteral("Изменить"));
    N9 = AddItem(PopupMenu1, "N9", QStringLiteral("Удалить"));
    N16 = AddItem(PopupMenu1, "N16", QStringLiteral("Копия"));
    N33 = AddSeparator(PopupMenu1, "N33");
    N35 = AddItem(PopupMenu1, "N35", QStringLiteral("Переместить вверх"));
    N34 = AddItem(PopupMenu1, "N34", QStringLiteral("Переместить вниз"));
    N19 = AddSeparator(PopupMenu1, "N19");
    N22 = AddItem(PopupMenu1, "N22", QStringLiteral("Сбросить счет вопроса"));
    N18 = AddItem(
        PopupMenu1, "N18", QStringLiteral("Отметить все / Снять все"), MenuImage::CheckAll);
    N55 = AddSeparator(PopupMenu1, "N55");
    N54 = AddItem(PopupMenu1, "N54", QStringLiteral("Окно просмотра"));
    // The six commands that act on a row start disabled. The other commands of this menu, Y1, N18
    // and N54, are left alone.
    for (TMenuItem* item : { N8, N9, N16, N35, N34, N22 })
        item->setEnabled(false);

    // "Новый" anywhere in the window; the row commands in the list.
    GiveKeys(N5, Y1, { QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N) }, nullptr);
    // Qt tells the keypad's Enter (Key_Enter) from the main Return key (Key_Return), so both are
    // listed. Enter comes first and is the one shown.
    GiveKeys(N6, N8,
        { QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_F2) },
        ListView1);
    // Wrapping the standard key in a QKeySequence takes just its first binding. The setShortcuts
    // overload for standard keys would take them all, and on some Linux desktops these include
    // Ctrl+D, which would clash with the copy command's key below and leave it ambiguous.
    GiveKeys(N7, N9, { QKeySequence(QKeySequence::Delete) }, ListView1);
    GiveKeys(N17, N16, { QKeySequence(Qt::CTRL | Qt::Key_D) }, ListView1);
    // Pairs go by command and not by number: N37 and N35 move up, N38 and N34 move down.
    GiveKeys(N37, N35, { QKeySequence(Qt::CTRL | Qt::Key_Up) }, ListView1);
    GiveKeys(N38, N34, { QKeySequence(Qt::CTRL | Qt::Key_Down) }, ListView1);

    PopupMenu2 = Named(new QMenu(this), "PopupMenu2");
    N10 = AddItem(PopupMenu2, "N10", QStringLiteral("Добавить"), MenuImage::Help);
    N11 = AddItem(PopupMenu2, "N11", QStringLiteral("Переименовать"));
    N12 = AddItem(PopupMenu2, "N12", QStringLiteral("Удалить"));
    N20 = AddSeparator(PopupMenu2, "N20");
    N39 = AddItem(PopupMenu2, "N39", QStringLiteral("Переместить вверх"));
    N40 = AddItem(PopupMenu2, "N40", QStringLiteral("Переместить вниз"));
    N41 = AddSeparator(PopupMenu2, "N41");
    N24 = AddItem(PopupMenu2, "N24", QStringLiteral("Сбросить счет темы"));
    // The "C" of "Cнять" is a Latin letter in this caption.
    C1 = AddItem(PopupMenu2, "C1", QStringLiteral("Отметить все / Cнять все"), MenuImage::CheckAll);
    N11->setEnabled(false);
    N12->setEnabled(false);

    PopupMenu3 = Named(new QMenu(this), "PopupMenu3");
    N29 = AddItem(PopupMenu3, "N29", QStringLiteral("Старт"), MenuImage::Start);
    // PopupMenu3 owns this sub-menu. Inserting it into N13 below adds the same menu a second time,
    // not a copy, so a change to one of its items shows in both places. N13 then reads N14, the
    // sub-menu, N15, statisticsAction.
    snoozeMenu = Named(PopupMenu3->addMenu(QStringLiteral("Отложить")), "snoozeMenu");
    snoozeQuarterHourAction
        = AddItem(snoozeMenu, "snoozeQuarterHourAction", QStringLiteral("на 15 минут"));
    snoozeHourAction = AddItem(snoozeMenu, "snoozeHourAction", QStringLiteral("на 1 час"));
    snoozeUntilMorningAction
        = AddItem(snoozeMenu, "snoozeUntilMorningAction", QStringLiteral("до завтра"));
    resumeAction = AddItem(snoozeMenu, "resumeAction", QStringLiteral("Продолжить"));
    // The same sub-menu in "Опрос", so a snooze is reached from the window and the keyboard.
    N13->insertMenu(N15, snoozeMenu);
    N28 = AddItem(PopupMenu3, "N28", QStringLiteral("Восстановить"), MenuImage::RestoreWindow);
    N32 = AddSeparator(PopupMenu3, "N32");
    N31 = AddItem(PopupMenu3, "N31", QStringLiteral("Выход"), MenuImage::Exit);
}

void TForm1::BuildToolBar()
{
    ToolBar1 = Named(new QToolBar(this), "ToolBar1");
    ToolBar1->setOrientation(Qt::Vertical);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedWidth(40);
    ToolBar1->setIconSize(ImageList1().Size());
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::RightToolBarArea, ToolBar1);

    // The hint is both the action's text, which the icon-only style does not draw, and its
    // tooltip. The fixed size goes on the QToolButton the bar creates for the action, so it can be
    // set only after addAction. A button 39 wide leaves one pixel of the bar's 40.
    auto button = [this](const char* name, const QString& hint, int image) {
        QAction* action = Named(ToolBar1->addAction(ImageList1().Icon(image), hint), name);
        action->setToolTip(hint);
        if (auto* widget = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action)))
            widget->setFixedSize(39, 38);
        return action;
    };
    ToolButton1 = button("ToolButton1", QStringLiteral("Новый вопрос"), MenuImage::NewQuestion);
    ToolButton2 = button("ToolButton2", QStringLiteral("Изменить вопрос"), MenuImage::Edit);
    ToolButton3 = button("ToolButton3", QStringLiteral("Удалить вопрос"), MenuImage::Delete);
    ToolButton4 = button("ToolButton4", QStringLiteral("Копия вопроса"), MenuImage::Copy);
    ToolButton5 = Named(ToolBar1->addSeparator(), "ToolButton5");
    ToolButton6
        = button("ToolButton6", QStringLiteral("Переместить вопрос вверх"), MenuImage::MoveUp);
    ToolButton7
        = button("ToolButton7", QStringLiteral("Переместить вопрос вниз"), MenuImage::MoveDown);
    ToolButton8 = Named(ToolBar1->addSeparator(), "ToolButton8");
    ToolButton9
        = button("ToolButton9", QStringLiteral("Сбросить счет вопроса"), MenuImage::ResetScore);
    ToolButton11 = Named(ToolBar1->addSeparator(), "ToolButton11");
    ToolButton10 = button("ToolButton10", QStringLiteral("Несколько вопросов"), MenuImage::Several);
    ToolButton12 = button("ToolButton12", QStringLiteral("Несколько вопросов"), MenuImage::Several);
    ToolButton12->setCheckable(true);
    ToolButton12->setChecked(true);
    // Visibility is set on the action, since a tool bar shows and hides its buttons by their
    // actions.
    ToolButton12->setVisible(false);
}

// Must run after BuildMenus, which creates N1, N47 and N13.
void TForm1::BuildTableAndLoginItems()
{
    const auto insert = [](QMenu* menu, QAction* before, const char* name, const QString& caption) {
        auto* item = Named(new TMenuItem(caption, menu, &ImageList1()), name);
        // Qt appends the item when the anchor is null or not in this menu, so a wrong anchor shows
        // up as a misplaced item and not as an error.
        menu->insertAction(before, item);
        return item;
    };
    // Each call inserts directly before N47, so the items keep the order of the calls: N3,
    // tableSeparator, import, export, restore, N47.
    tableSeparator = insert(N1, N47, "tableSeparator", QStringLiteral("-"));
    importTableAction = insert(N1, N47, "importTableAction", QStringLiteral("Импорт из таблицы…"));
    exportTableAction = insert(N1, N47, "exportTableAction", QStringLiteral("Экспорт в таблицу…"));
    restoreBackupAction = insert(
        N1, N47, "restoreBackupAction", QStringLiteral("Восстановить из резервной копии…"));
    // These two are appended, so they end N13, after statisticsAction.
    startAtLoginSeparator = AddSeparator(N13, "startAtLoginSeparator");
    startAtLoginAction
        = AddItem(N13, "startAtLoginAction", QStringLiteral("Запускать при входе в систему"));
}

} // namespace memoral
