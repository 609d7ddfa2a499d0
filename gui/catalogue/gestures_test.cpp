// The catalogue window's entry points: its menus, tool bar, keys, the tree and the list
// under the mouse, the search bar, the tray icon's menu and the close button.
#include "gui/catalogue/gestures_test.h"

namespace memoral::test {
namespace {

// A path of a single entry: the click on the menu bar is itself the command, as with "Поиск",
// where no drop-down is walked through.
Gesture MenuBar(TMenuItem* P::*item)
{
    return { "the item on the menu bar clicked with the mouse", [=](GestureTable& t) {
                ASSERT_TRUE(ChooseFromMenuBar(*t.window->menuBar(), { t.f->*item }));
            } };
}

// The section is an index into the bank's sections. The right click comes first because it opens
// the menu, and if it fails the assertion leaves before an item is looked for in a closed menu.
Gesture TreeMenu(int section, TMenuItem* P::*item)
{
    return { "a right click on a node of the tree, then the item clicked", [=](GestureTable& t) {
                ASSERT_TRUE(ClickNode(*t.f, section, Qt::RightButton));
                ASSERT_TRUE(ChooseFromMenu(*t.f->PopupMenu2, t.f->*item));
            } };
}

// Offscreen there is no tray to click: the icon's right click comes as Qt's platform tray
// reports it, and the item is clicked in the menu that opens. The icon's real clicks are
// made on a real desktop in tray_x11test.cpp.
Gesture TrayMenu(TMenuItem* P::*item)
{
    return { "the tray icon's right click as the platform reports it, then the item clicked",
        [=](GestureTable& t) {
            // Qt's signals are public, so the test can emit the icon's own signal and run whatever
            // is connected to it.
            QSystemTrayIcon* icon = t.f->tray->Icon();
            emit icon->activated(QSystemTrayIcon::Context);
            // A StatusNotifier host opens the icon's own menu itself.
            if (!t.f->PopupMenu3->isVisible() && icon->contextMenu())
                icon->contextMenu()->popup(QCursor::pos());
            // A null item stands for the entry "Отложить". That entry is a sub-menu, not a
            // TMenuItem, so it is reached through menuAction().
            ASSERT_TRUE(ChooseFromMenu(
                *t.f->PopupMenu3, item ? t.f->*item : t.f->snoozeMenu->menuAction()));
        } };
}

// The same, through the tray menu's sub-menu "Отложить", which opens as the pointer clicks it.
Gesture FromSnoozeMenu(TMenuItem* P::*item)
{
    return { "the tray icon's right click as the platform reports it, then \"Отложить\" and "
             "the item clicked",
        [=](GestureTable& t) {
            // Builds the tray gesture with a null item and makes it at once, which leaves the
            // sub-menu open for the next line.
            TrayMenu(nullptr).make(t);
            ASSERT_TRUE(ChooseFromMenu(*t.f->snoozeMenu, t.f->*item));
        } };
}

Gesture HeaderSection(int column)
{
    return { "a click on the list's header section", [=](GestureTable& t) {
                QHeaderView* header = t.f->ListView1->header();
                // The middle of the section in viewport coordinates: its left edge plus half its
                // width, at half the header's height. The viewport position already allows for
                // horizontal scrolling.
                const QPoint middle(
                    header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->viewport()->height() / 2);
                // A section scrolled or squeezed out of view would put the point outside the
                // viewport, and the click would test nothing.
                ASSERT_TRUE(header->viewport()->rect().contains(middle));
                PointerMove(header->viewport(), middle);
                PointerClick(header->viewport(), middle);
            } };
}

// A template because a pointer to a member of a derived widget type does not convert to a pointer
// to a QWidget* member. The compiler deduces the type from &P::ListView1, &P::TreeView1 or
// &P::SearchEd.
template<class Widget>
Gesture Key(Widget* P::*focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { "the key pressed where the focus is",
        [=](GestureTable& t) { PressKey(t.f->*focus, key, modifiers); } };
}

// A Cyrillic letter on the keyboard, as the window system delivers it, to the window of the
// widget with the focus.
void PressLetter(QWidget* focus, QChar letter, Qt::KeyboardModifiers modifiers)
{
    // The key events below name a window, not a widget, so the focus decides which widget of that
    // window hears them.
    focus->setFocus(Qt::OtherFocusReason);
    QWindow* window = focus->window()->windowHandle();
    // Qt numbers the key of a non-Latin letter by its upper-case code point: "о" (0x043E) becomes
    // 0x041E. The text sent with it is lower case, as typed without Shift.
    const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, window, key, QString(letter.toLower()), modifiers);
    QTest::sendKeyEvent(QTest::Release, window, key, QString(letter.toLower()), modifiers);
    // Lets a menu opened by the letter come up before the caller asks for the active popup or
    // sends the next letter.
    QCoreApplication::processEvents();
}

template<class Widget>
Gesture Letter(Widget* P::*focus, QChar letter, Qt::KeyboardModifiers modifiers)
{
    return { "the letter's key pressed where the focus is",
        [=](GestureTable& t) { PressLetter(t.f->*focus, letter, modifiers); } };
}

template<class Widget> Gesture MenuKeyOn(Widget* P::*focus)
{
    return { "the Menu key where the focus is", [=](GestureTable& t) { MenuKey(t.f->*focus); } };
}

// The point is in the widget's own coordinates and is used as given, so it must lie inside the
// widget at the size it has when the gesture is made.
template<class Widget> Gesture Click(Widget* P::*widget, QPoint at)
{
    return { "a click with the mouse", [=](GestureTable& t) { PointerClick(t.f->*widget, at); } };
}

// The application palette's colour for text fields, which the search field must show again once
// its green or red is gone.
QColor WindowColour()
{
    return QPalette().color(QPalette::Base);
}

// A row holds a name, a caption, the gesture, the arranging step (null for none) and the check.
// GoogleTest makes a new fixture for each row, so rows do not build on one another. Sections are
// indexed 0 "Все", 1 "Столицы", 2 "Европа", 3 "Реки", 4 "Горы". The questions of "Столицы" are 0
// "Франция", 1 "Италия", 2 "Испания", with the scores 2, 3 and 1.
const EntryPoint CatalogueWindowRows[] = {
    // The main menu "Файл".
    { "N2_Open", "Файл › Открыть", MainMenu(&P::N1, &P::N2),
        [](GestureTable& t) {
            // The file to open is written first, with its own "Все" at the top, because opening
            // replaces the whole bank while merging, in the next row, adds to it.
            SaveBank({ Section("Все", 0), Section("Химия", 0, { Question("соль", "NaCl") }) },
                t.FilePath(QStringLiteral("other.xml")));
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("other.xml")) };
            // Answers are queued ahead of the gesture, since the message appears while the menu
            // click is still being handled.
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            // Comparing the whole list checks the wording and also that no second message came up.
            EXPECT_EQ(t.MessageTexts(),
                QStringList { "При загрузке все несохраненые данные будут потеряны.\r"
                              "Продолжить?" });
            // The five sections are gone and the file's two stand in their place.
            EXPECT_EQ(Names(t.f->Bank.Themes()), (QStringList { "Все", "Химия" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), (QStringList { "Все", "Химия" }));
        } },
    { "N30_Merge", "Файл › Добавить", MainMenu(&P::N1, &P::N30),
        [](GestureTable& t) {
            // This file has no "Все", so a merge that works leaves the five sections in order and
            // puts "Химия" sixth.
            SaveBank({ Section("Химия", 0, { Question("соль", "NaCl") }) },
                t.FilePath(QStringLiteral("other.xml")));
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("other.xml")) };
        },
        [](GestureTable& t) {
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Реки", "Горы", "Химия" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), Names(t.f->Bank.Themes()));
        } },
    { "N3_Save", "Файл › Сохранить", MainMenu(&P::N1, &P::N3),
        [](GestureTable& t) { t.dialogs.fileNames = { t.FilePath(QStringLiteral("saved.xml")) }; },
        [](GestureTable& t) {
            // The file is read back with the bank's own loader and compared as a whole with the
            // starting catalogue, not by section names alone.
            Sections saved;
            LoadBankFile(t.FilePath(QStringLiteral("saved.xml")), saved);
            EXPECT_EQ(saved, GestureTable::Catalogue());
        } },
    { "importTableAction_Import", "Файл › Импорт из таблицы…",
        MainMenu(&P::N1, &P::importTableAction),
        [](GestureTable& t) {
            // The import goes into the current section, so "Реки" is chosen before the menu is
            // used.
            t.Choose(3);
            // The text covers several cases at once: a UTF-8 byte order mark, a comma inside
            // quotes that must stay in the answer, a plain field beside quoted ones, and a second
            // line without a score.
            t.WriteFile(QStringLiteral("words.csv"),
                "\xEF\xBB\xBF\"Озеро\",\"Байкал, Сибирь\",3\r\nГора,\"Эльбрус\"\r\n");
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("words.csv")) };
            t.dialogs.answers = { QMessageBox::Ok };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Добавлено вопросов: 2." });
            // Added after the section's own questions, checked.
            EXPECT_EQ(t.Questions(3), (QStringList { "Волга", "Нил", "Озеро", "Гора" }));
            EXPECT_EQ(t.Listed(), t.Questions(3));
            // Index 2 is the first imported question, after "Волга" and "Нил". Its score of 3
            // comes from the file's third column.
            EXPECT_EQ(t.Asked(3, 2).Sco, 3);
            // One of the section's own two questions was checked, and the two imported ones arrive
            // checked: 1 + 2 = 3.
            EXPECT_EQ(t.f->Bank.Themes()[3].EnabledCount, 3);
            EXPECT_EQ(t.Saved()[3], t.f->Bank.Themes()[3]);
        } },
    { "exportTableAction_Export", "Файл › Экспорт в таблицу…",
        MainMenu(&P::N1, &P::exportTableAction),
        [](GestureTable& t) {
            // The export writes the current section, hence the choice of "Столицы" beforehand.
            t.Choose(1);
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("capitals.tsv")) };
        },
        [](GestureTable& t) {
            // Pins the whole format: a heading line, tabs between question, answer and score, the
            // section's order, and a line feed after the last row too.
            EXPECT_EQ(QString::fromUtf8(t.ReadFile(QStringLiteral("capitals.tsv"))),
                QStringLiteral("Вопрос\tОтвет\tСчет\nФранция\tПариж\t2\nИталия\tРим\t3\n"
                               "Испания\tМадрид\t1\n"));
        } },
    { "N26_ToTray", "Файл › Свернуть в трей", MainMenu(&P::N1, &P::N26), nullptr,
        [](GestureTable& t) {
            // The icon has to be there when the window goes, since the tray menu is the way back
            // to it.
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_TRUE(t.f->tray->IconShown());
        } },
    { "N27_Exit", "Файл › Выход", MainMenu(&P::N1, &P::N27), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.program->Ended());
            EXPECT_FALSE(t.window->isVisible());
            // Leaving the program must not alter the saved catalogue.
            EXPECT_EQ(t.Saved(), GestureTable::Catalogue());
        } },
    // The main menu "Вопрос": the twins of the list's menu, with a row chosen so that they act.
    { "N7_Delete", "Вопрос › Удалить", MainMenu(&P::N4, &P::N7),
        [](GestureTable& t) {
            // RowOf returns a step. It is called here directly so that the answer to the question
            // box can be queued in the same arranging step.
            RowOf(0)(t);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Вы действительно хотите удалить вопрос?" });
            ExpectCapitals(t, { "Италия", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "N17_Copy", "Вопрос › Копия", MainMenu(&P::N4, &P::N17), RowOf(0),
        [](GestureTable& t) {
            // The copy goes to the end of the section, not next to its original, and becomes the
            // chosen row: index 3 of four.
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Франция" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 3);
            EXPECT_TRUE(t.Written());
        } },
    { "N37_MoveUp", "Вопрос › Переместить вверх", MainMenu(&P::N4, &P::N37), RowOf(1),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
            // The selection travels with the moved question, from row 1 to row 0, so a repeated
            // command keeps moving the same one.
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 0);
        } },
    { "N38_MoveDown", "Вопрос › Переместить вниз", MainMenu(&P::N4, &P::N38), RowOf(0),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 1);
        } },
    { "N23_ResetScore", "Вопрос › Сбросить счет вопроса", MainMenu(&P::N4, &P::N23), RowOf(0),
        [](GestureTable& t) {
            // "Франция" starts with a score of 2. Both the bank in memory and the saved one must
            // show the reset.
            EXPECT_EQ(t.Asked(1, 0).Sco, 0);
            EXPECT_EQ(t.SavedScore(1, 0), 0);
        } },
    { "N42_Search", "Поиск (on the menu bar)", MenuBar(&P::N42), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->CoolBar1->isVisible());
            // Opening the bar is not enough: the field takes the focus, so that typing can start
            // at once.
            EXPECT_EQ(QApplication::focusWidget(), t.f->SearchEd);
        } },
    // The main menu "Опрос" and "Помощь".
    { "N14_Start", "Опрос › Старт", MainMenu(&P::N13, &P::N14), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->quizControl->Running());
            EXPECT_TRUE(t.f->Timer1->isActive());
            // Five minutes in milliseconds, the same interval that the status message of the
            // "Счет" header gives as 0:5.
            EXPECT_EQ(t.f->Timer1->interval(), 300000);
            // The same item now stops the quiz, so its text and picture change together.
            EXPECT_EQ(t.f->N14->text(), QStringLiteral("Стоп"));
            EXPECT_EQ(t.f->N14->ImageIndex(), MenuImage::Stop);
            // "При старте опроса сворачивать окно в трей" is on in a new program.
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_TRUE(t.f->tray->IconShown());
        } },
    { "startAtLoginAction_On", "Опрос › Запускать при входе в систему (unchecked)",
        MainMenu(&P::N13, &P::startAtLoginAction), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->startAtLoginAction->isChecked());
            EXPECT_TRUE(AutostartRuns(QCoreApplication::applicationFilePath()));
            const QString entry = t.FilePath(QStringLiteral("config/autostart/memoral.desktop"));
            // An assertion, because the lines after it are about this very file. It also shows
            // that the entry is kept in the test's own folder.
            ASSERT_EQ(AutostartEntryPath(), entry);
            // The format is checked only where the validator is present, so a computer without it
            // still passes the row.
            if (!DesktopFileValidateMissing()) {
                EXPECT_TRUE(DesktopEntryValid(entry));
            }
        } },
    { "startAtLoginAction_Off", "Опрос › Запускать при входе в систему (checked)",
        MainMenu(&P::N13, &P::startAtLoginAction),
        [](GestureTable&) { WriteAutostartEntry(QCoreApplication::applicationFilePath()); },
        [](GestureTable& t) {
            // The entry was written when the window already existed. The item can end unchecked
            // only if its state was taken from the file and not from what it was when the menu was
            // built.
            EXPECT_FALSE(t.f->startAtLoginAction->isChecked());
            EXPECT_FALSE(QFileInfo::exists(AutostartEntryPath()));
        } },
    { "N25_Help", "Помощь › Справка", MainMenu(&P::N43, &P::N25),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            // An assertion because the next line reads messages[0], which needs at least one
            // message.
            ASSERT_EQ(t.MessageTexts(), QStringList { "Раздел в разрботке.." });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Справка"));
        } },
    { "N48_WhatsNew", "Помощь › Обновление › Что нового в этой версии",
        SubMenu(&P::N43, &P::N46, &P::N48),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.MessageTexts(),
                QStringList { "1) Исправленна ошибка шифрования;\r\r"
                              "2) Исправлены незначительные ошибки." });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Что нового"));
        } },
    { "N44_About", "Помощь › О программе", MainMenu(&P::N43, &P::N44), nullptr,
        [](GestureTable& t) {
            // The window is still open after the click has returned, so it can be looked at here
            // and is then hidden by hand.
            EXPECT_TRUE(t.program->Form7->isVisible());
            t.program->Form7->hide();
        } },
    // The list's pop-up menu, opened with a right click on a row of "Столицы".
    { "N9_Delete", "list menu › Удалить", ListMenu(1, &P::N9),
        [](GestureTable& t) {
            t.Choose(1);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Вы действительно хотите удалить вопрос?" });
            // No row was chosen beforehand. The right click on row 1 is what makes the command act
            // on "Италия".
            ExpectCapitals(t, { "Франция", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "N16_Copy", "list menu › Копия", ListMenu(2, &P::N16), Capitals(),
        [](GestureTable& t) {
            // Row 2 is the last one, so the copy at the end also stands right after its original.
            // The copy of "Франция" in the main menu's row tells the two places apart.
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "N35_MoveUp", "list menu › Переместить вверх", ListMenu(2, &P::N35), Capitals(),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Испания", "Италия" });
        } },
    { "N34_MoveDown", "list menu › Переместить вниз", ListMenu(0, &P::N34), Capitals(),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
        } },
    { "N22_ResetScore", "list menu › Сбросить счет вопроса", ListMenu(1, &P::N22), Capitals(),
        [](GestureTable& t) {
            // "Италия" had a score of 3, and the right click on row 1 picks it.
            EXPECT_EQ(t.Asked(1, 1).Sco, 0);
            EXPECT_EQ(t.SavedScore(1, 1), 0);
        } },
    { "N18_CheckAll", "list menu › Отметить все / Снять все", ListMenu(0, &P::N18), Capitals(),
        [](GestureTable& t) {
            // All three were checked, so all are cleared.
            EXPECT_EQ(t.f->Bank.Themes()[1].EnabledCount, 0);
            EXPECT_FALSE(t.f->ListModel->Checked(0));
            // The cleared marks must reach the saved bank too, as well as the list and the count
            // in memory.
            EXPECT_EQ(t.SavedChecked(1), 0);
        } },
    // The tree's pop-up menu, opened with a right click on a node.
    { "N10_AddSection", "tree menu › Добавить", TreeMenu(3, &P::N10),
        [](GestureTable& t) { t.dialogs.inputs = { QStringLiteral("Озёра") }; },
        [](GestureTable& t) {
            // Asserted before inputBoxes[0] is read.
            ASSERT_EQ(t.dialogs.inputBoxes.size(), 1u);
            EXPECT_EQ(t.dialogs.inputBoxes[0].caption, QStringLiteral("Добавление раздела"));
            // The new section follows "Реки", whose node was clicked, and pushes "Горы" from index
            // 4 to 5.
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Реки", "Озёра", "Горы" }));
            // The parent is held as an index: 3 is "Реки", so the new section is its child and not
            // its neighbour.
            EXPECT_EQ(t.f->Bank.Themes()[4].Root, 3);
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 4);
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), Names(t.f->Bank.Themes()));
        } },
    { "N11_RenameSection", "tree menu › Переименовать", TreeMenu(2, &P::N11),
        [](GestureTable& t) { t.dialogs.inputs = { QStringLiteral("Азия") }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.dialogs.inputBoxes.size(), 1u);
            // The box opens with the present name in it, so a small correction does not need the
            // whole name typed again.
            EXPECT_EQ(t.dialogs.inputBoxes[0].value, QStringLiteral("Европа"));
            EXPECT_EQ(Names(t.f->Bank.Themes())[2], QStringLiteral("Азия"));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved())[2], QStringLiteral("Азия"));
        } },
    { "N12_DeleteSection", "tree menu › Удалить", TreeMenu(3, &P::N12),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Yes }; },
        [](GestureTable& t) {
            // "Реки" holds two questions, which is why the confirmation speaks of a section that
            // is not empty.
            EXPECT_EQ(t.MessageTexts(), QStringList { "Раздел не пуст, удалить раздел?" });
            EXPECT_EQ(
                Names(t.f->Bank.Themes()), (QStringList { "Все", "Столицы", "Европа", "Горы" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), Names(t.f->Bank.Themes()));
        } },
    { "N39_MoveSectionUp", "tree menu › Переместить вверх", TreeMenu(4, &P::N39), nullptr,
        [](GestureTable& t) {
            // "Горы" goes from index 4 to 3, and "Реки" takes the place it left.
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Горы", "Реки" }));
            EXPECT_TRUE(t.InStepWithTheTree());
        } },
    { "N40_MoveSectionDown", "tree menu › Переместить вниз", TreeMenu(2, &P::N40), nullptr,
        [](GestureTable& t) {
            // The leaf leaves "Столицы" and stands before "Горы".
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Реки", "Европа", "Горы" }));
            // "Европа" goes from index 2 to 3, and its parent changes from "Столицы" to the top
            // node at index 0. A check of the names alone would miss the second change.
            EXPECT_EQ(t.f->Bank.Themes()[3].Root, 0);
            EXPECT_TRUE(t.InStepWithTheTree());
        } },
    { "N24_ResetSectionScores", "tree menu › Сбросить счет темы", TreeMenu(1, &P::N24), nullptr,
        [](GestureTable& t) {
            // The scores 2, 3 and 1 must all be zero in the saved bank, not just the score of a
            // chosen question.
            for (int question = 0; question < 3; ++question)
                EXPECT_EQ(t.SavedScore(1, question), 0);
            // The first question of "Реки" keeps its 4, so the reset stayed within the clicked
            // section.
            EXPECT_EQ(t.Asked(3, 0).Sco, 4);
        } },
    { "C1_CheckAllInSection", "tree menu › Отметить все / Cнять все", TreeMenu(3, &P::C1), nullptr,
        [](GestureTable& t) {
            // One of two was checked, so both are checked.
            EXPECT_EQ(t.f->Bank.Themes()[3].EnabledCount, 2);
            EXPECT_TRUE(t.Asked(3, 1).Ena);
            // The counterpart of N18_CheckAll: there a fully checked section was cleared, here a
            // partly checked one is filled up.
            EXPECT_EQ(t.SavedChecked(3), 2);
        } },
    // The tray icon's menu, with the catalogue window in the tray.
    { "N29_TrayStart", "tray menu › Старт", TrayMenu(&P::N29),
        [](GestureTable& t) { t.window->MinimiseToTray(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->quizControl->Running());
            // The tray's item changes its text to "Стоп" as N14 does in the main menu, so the two
            // agree about the running quiz.
            EXPECT_EQ(t.f->N29->text(), QStringLiteral("Стоп"));
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_TRUE(t.f->tray->IconShown());
        } },
    { "N28_TrayRestore", "tray menu › Восстановить", TrayMenu(&P::N28),
        [](GestureTable& t) { t.window->MinimiseToTray(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.window->isVisible());
            // The icon goes away when the window returns, the reverse of "Свернуть в трей".
            EXPECT_FALSE(t.f->tray->IconShown());
        } },
    { "N31_TrayExit", "tray menu › Выход", TrayMenu(&P::N31),
        [](GestureTable& t) { t.window->MinimiseToTray(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.program->Ended());
            // The icon must go as the program ends, or it would outlive the program that answers
            // it.
            EXPECT_FALSE(t.f->tray->IconShown());
            EXPECT_EQ(t.Saved(), GestureTable::Catalogue());
        } },
    // The tray menu's "Отложить", with a quiz running in the tray and the clock at 14:20.
    { "snoozeQuarterHourAction_Tray", "tray menu › Отложить › на 15 минут",
        FromSnoozeMenu(&P::snoozeQuarterHourAction), [](GestureTable& t) { t.QuizInTray(); },
        [](GestureTable& t) {
            // With the clock at 14:20, 15 * 60 seconds give 14:35, the time the tool tip is
            // expected to name below.
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(), t.Now().addSecs(15 * 60));
            // The quiz timer itself is set to the pause: 900000 ms in place of the usual 300000.
            EXPECT_EQ(t.f->Timer1->interval(), 15 * 60 * 1000);
            EXPECT_TRUE(t.f->Timer1->isActive());
            // Compares just the end of the tool tip, so the words before it can change without
            // breaking the row.
            EXPECT_TRUE(t.f->tray->Icon()->toolTip().endsWith(QStringLiteral("отложен до 14:35")));
        } },
    { "snoozeQuarterHourAction_Quiz", "Опрос › Отложить › на 15 минут",
        SubMenu(&P::N13, &P::snoozeMenu, &P::snoozeQuarterHourAction),
        [](GestureTable& t) {
            // The clock is replaced before the quiz starts, so that the snooze and the expected
            // time are counted from the same t.Now().
            t.f->quizControl->SetClock([&t] { return t.Now(); });
            t.StartQuiz();
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(), t.Now().addSecs(15 * 60));
            EXPECT_EQ(t.f->Timer1->interval(), 15 * 60 * 1000);
        } },
    { "AltO_O_N_Snooze", "Alt+О, О, Н: Опрос › Отложить › на 15 минут",
        { "the letters pressed where the focus is, then in the open menus",
            [](GestureTable& t) {
                // 0x041E is the Cyrillic "О", not the Latin letter that looks the same. With Alt
                // it opens "Опрос".
                PressLetter(t.f->ListView1, QChar(0x041E), Qt::AltModifier);
                ASSERT_EQ(QApplication::activePopupWidget(), t.f->N13);
                // The same letter without Alt now means "Отложить" inside the open menu. The
                // assertion before it makes sure that menu is the one that will hear it.
                PressLetter(t.f->N13, QChar(0x041E), Qt::NoModifier);
                ASSERT_EQ(QApplication::activePopupWidget(), t.f->snoozeMenu);
                // 0x041D is the Cyrillic "Н", the letter of "на 15 минут".
                PressLetter(t.f->snoozeMenu, QChar(0x041D), Qt::NoModifier);
            } },
        [](GestureTable& t) {
            t.f->quizControl->SetClock([&t] { return t.Now(); });
            t.StartQuiz();
        },
        [](GestureTable& t) {
            EXPECT_FALSE(t.f->snoozeMenu->isVisible());
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(), t.Now().addSecs(15 * 60));
        } },
    { "snoozeHourAction_Tray", "tray menu › Отложить › на 1 час",
        FromSnoozeMenu(&P::snoozeHourAction), [](GestureTable& t) { t.QuizInTray(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(), t.Now().addSecs(60 * 60));
            // An hour is 3600000 ms, twelve times the ordinary interval.
            EXPECT_EQ(t.f->Timer1->interval(), 60 * 60 * 1000);
        } },
    { "snoozeUntilMorningAction_Tray", "tray menu › Отложить › до завтра",
        FromSnoozeMenu(&P::snoozeUntilMorningAction), [](GestureTable& t) { t.QuizInTray(); },
        [](GestureTable& t) {
            // The pause ends at six the next morning and not a full day later. The time zone is
            // taken from t.Now(), so the two moments are comparable.
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(),
                QDateTime(QDate(2026, 12, 26), QTime(6, 0), t.Now().timeZone()));
            // From 14:20 to 06:00 is 15 hours 40 minutes, that is 56400000 ms, which a timer's int
            // interval can hold.
            EXPECT_EQ(t.f->Timer1->interval(), t.Now().msecsTo(t.f->quizControl->SnoozedUntil()));
            // The end falls on another day, so the tool tip adds the date, which the 15-minute
            // pause leaves out.
            EXPECT_TRUE(t.f->tray->Icon()->toolTip().endsWith(QStringLiteral("до 06:00 26.12")));
        } },
    { "resumeAction_Tray", "tray menu › Отложить › Продолжить", FromSnoozeMenu(&P::resumeAction),
        [](GestureTable& t) {
            t.QuizInTray();
            // Snoozes by calling the control directly, because the gesture under test is
            // "Продолжить" and needs a pause to end.
            t.f->quizControl->SnoozeClick(SnoozeLength::Hour);
        },
        [](GestureTable& t) {
            EXPECT_FALSE(t.f->quizControl->Snoozed());
            // The ordinary five minutes are back in place of the hour just set.
            EXPECT_EQ(t.f->Timer1->interval(), 300000);
            EXPECT_TRUE(t.f->Timer1->isActive());
            // The item is of use only during a pause, so it disappears once the pause is over.
            EXPECT_FALSE(t.f->resumeAction->isVisible());
        } },
    // The tool bar, with a row of "Столицы" chosen.
    { "ToolButton3_Delete", "tool button \"Удалить вопрос\"", ToolButton(&P::ToolButton3),
        [](GestureTable& t) {
            RowOf(0)(t);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Вы действительно хотите удалить вопрос?" });
            ExpectCapitals(t, { "Италия", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "ToolButton4_Copy", "tool button \"Копия вопроса\"", ToolButton(&P::ToolButton4), RowOf(1),
        [](GestureTable& t) {
            // The copy of the middle row goes to the end, past "Испания", so this order cannot be
            // mistaken for a copy placed beside its original.
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Италия" });
            EXPECT_TRUE(t.Written());
        } },
    { "ToolButton6_MoveUp", "tool button \"Переместить вопрос вверх\"", ToolButton(&P::ToolButton6),
        RowOf(2),
        [](GestureTable& t) {
            // Moving row 2 up and, in the next row, moving row 1 down swap the same two questions,
            // so both expect this order.
            ExpectCapitals(t, { "Франция", "Испания", "Италия" });
        } },
    { "ToolButton7_MoveDown", "tool button \"Переместить вопрос вниз\"",
        ToolButton(&P::ToolButton7), RowOf(1),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Испания", "Италия" });
        } },
    { "ToolButton9_ResetScore", "tool button \"Сбросить счет вопроса\"",
        ToolButton(&P::ToolButton9), RowOf(2),
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(1, 2).Sco, 0);
            EXPECT_EQ(t.SavedScore(1, 2), 0);
        } },
    { "ToolButton10_Several", "tool button \"Несколько вопросов\"", ToolButton(&P::ToolButton10),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.MessageTexts(), QStringList { "Функция в разработке.." });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Справка"));
            // The button has nothing but its message: the bank must be exactly as it started.
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
        } },
    // Keys.
    { "CtrlF_Search", "Ctrl+F", Key(&P::ListView1, Qt::Key_F, Qt::ControlModifier), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->CoolBar1->isVisible());
            // The list had the focus when the key was pressed, so this shows that the focus really
            // moved.
            EXPECT_EQ(QApplication::focusWidget(), t.f->SearchEd);
        } },
    { "F10_FirstMenu", "F10", Key(&P::ListView1, Qt::Key_F10), nullptr,
        [](GestureTable& t) { EXPECT_TRUE(t.PopupOpen(t.f->N1)); } },
    { "Alt_FirstMenu", "Alt alone", Key(&P::ListView1, Qt::Key_Alt, Qt::AltModifier), nullptr,
        [](GestureTable& t) { EXPECT_TRUE(t.PopupOpen(t.f->N1)); } },
    // The row commands' keys, heard while the list has the focus; each does what its item
    // does, and nothing where its item is unavailable.
    { "Delete_Delete", "Delete on a row", Key(&P::ListView1, Qt::Key_Delete),
        [](GestureTable& t) {
            RowOf(0)(t);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Вы действительно хотите удалить вопрос?" });
            ExpectCapitals(t, { "Италия", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "Delete_NoRow", "Delete with no row chosen", Key(&P::ListView1, Qt::Key_Delete), Capitals(),
        [](GestureTable& t) {
            // Capitals() shows the section without choosing a row. No answer is queued either, so
            // the command must stop before it asks anything.
            EXPECT_TRUE(t.MessageTexts().isEmpty());
            ExpectCapitals(t, { "Франция", "Италия", "Испания" });
        } },
    { "Delete_InTree", "Delete in the section tree", Key(&P::TreeView1, Qt::Key_Delete), RowOf(0),
        [](GestureTable& t) {
            // A row of the list is chosen, yet the focus is in the tree. The key must not delete a
            // question that the user is not working on.
            EXPECT_TRUE(t.MessageTexts().isEmpty());
            ExpectCapitals(t, { "Франция", "Италия", "Испания" });
        } },
    { "CtrlD_Copy", "Ctrl+D on a row", Key(&P::ListView1, Qt::Key_D, Qt::ControlModifier), RowOf(0),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Франция" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 3);
            EXPECT_TRUE(t.Written());
        } },
    { "CtrlD_Hits", "Ctrl+D on a search hit", Key(&P::ListView1, Qt::Key_D, Qt::ControlModifier),
        [](GestureTable& t) {
            // The search finds "Италия" through its answer "Рим", although the text typed is in
            // lower case.
            t.Find(QStringLiteral("рим"));
            t.Select(0);
        },
        [](GestureTable& t) {
            // Copying is unavailable while the list shows hits, so the section still has its three
            // questions and the list its single hit.
            EXPECT_EQ(t.Questions(1), (QStringList { "Франция", "Италия", "Испания" }));
            EXPECT_EQ(t.Listed(), QStringList { "Италия" });
        } },
    { "CtrlUp_MoveUp", "Ctrl+Up on a row", Key(&P::ListView1, Qt::Key_Up, Qt::ControlModifier),
        RowOf(1),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 0);
        } },
    { "CtrlUp_FirstRow", "Ctrl+Up on the first row",
        Key(&P::ListView1, Qt::Key_Up, Qt::ControlModifier), RowOf(0),
        [](GestureTable& t) {
            // The first row does not wrap round to the end: order and selection stay as they were.
            ExpectCapitals(t, { "Франция", "Италия", "Испания" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 0);
        } },
    { "CtrlDown_MoveDown", "Ctrl+Down on a row",
        Key(&P::ListView1, Qt::Key_Down, Qt::ControlModifier), RowOf(0),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 1);
        } },
    { "CtrlDown_LastRow", "Ctrl+Down on the last row",
        Key(&P::ListView1, Qt::Key_Down, Qt::ControlModifier), RowOf(2),
        [](GestureTable& t) {
            // The same limit at the other end: the last row does not jump to the top.
            ExpectCapitals(t, { "Франция", "Италия", "Испания" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 2);
        } },
    // The menus' letters: Alt and a menu's letter, then an item's letter in the open menu.
    { "AltF_FileMenu", "Alt+Ф", Letter(&P::ListView1, QChar(0x0424), Qt::AltModifier), nullptr,
        [](GestureTable& t) { EXPECT_TRUE(t.PopupOpen(t.f->N1)); } },
    { "AltP_Search", "Alt+П (\"Поиск\" on the menu bar)",
        Letter(&P::ListView1, QChar(0x041F), Qt::AltModifier), nullptr,
        [](GestureTable& t) { EXPECT_TRUE(t.f->CoolBar1->isVisible()); } },
    { "AltV_K_Copy", "Alt+В, then К in \"Вопрос\"",
        { "the keys pressed where the focus is, then in the open menu",
            [](GestureTable& t) {
                // 0x0412 is the Cyrillic "В", the letter of "Вопрос" on the menu bar.
                PressLetter(t.f->ListView1, QChar(0x0412), Qt::AltModifier);
                ASSERT_EQ(QApplication::activePopupWidget(), t.f->N4);
                // 0x041A is the Cyrillic "К" of "Копия". It is sent without Alt, since the open
                // menu already listens for its items' letters.
                PressLetter(t.f->N4, QChar(0x041A), Qt::NoModifier);
            } },
        RowOf(0),
        [](GestureTable& t) {
            // Choosing an item by its letter must also close the menu, as a click would.
            EXPECT_FALSE(t.f->N4->isVisible());
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Франция" });
        } },
    { "Enter_SearchEd", "Enter in the search field", Key(&P::SearchEd, Qt::Key_Return),
        [](GestureTable& t) {
            // The bar is opened before typing, since a hidden field cannot take the focus.
            t.OpenSearchBar();
            TypeText(t.f->SearchEd, QStringLiteral("рим"));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->view.SearchMode);
            EXPECT_EQ(t.Listed(), QStringList { "Италия" });
            EXPECT_EQ(t.f->StatusBar1->PanelText(1), QStringLiteral("Вопросов: 1"));
            // Light green says that something was found. A search without hits turns the field
            // light red, as the next row arranges.
            EXPECT_EQ(t.FieldColour(), QColor(215, 255, 215));
            EXPECT_EQ(t.f->SearchEd->text(), QStringLiteral("рим"));
        } },
    { "AnyKey_SearchEd", "another key in the coloured search field", Key(&P::SearchEd, Qt::Key_X),
        [](GestureTable& t) {
            t.Find(QStringLiteral("нет такого"));
            // Checked while arranging: if the field were not coloured here, the return to the
            // plain colour would prove nothing.
            ASSERT_EQ(t.FieldColour(), QColor(255, 215, 215));
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.FieldColour(), WindowColour());
            // The key clears the colour and is still typed: the "x" stands at the end of the text.
            EXPECT_EQ(t.f->SearchEd->text(), QStringLiteral("нет такогоx"));
        } },
    { "MenuKey_TreeView1", "the Menu key on the tree", MenuKeyOn(&P::TreeView1),
        [](GestureTable& t) {
            t.Choose(2);
            // The pointer rests over another node: the keyboard's menu is the current section's.
            PointerMove(t.f->TreeView1->viewport(), NodePoint(*t.f, 3));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->PopupMenu2->isVisible());
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 2);
            EXPECT_TRUE(t.f->N11->isEnabled());
            // The gesture leaves the menu open so that it can be examined. It is closed here so
            // that no popup outlives the check.
            t.f->PopupMenu2->hide();
        } },
    { "ShiftF10_TreeView1", "Shift+F10 on the tree",
        Key(&P::TreeView1, Qt::Key_F10, Qt::ShiftModifier),
        [](GestureTable& t) {
            t.Choose(2);
            PointerMove(t.f->TreeView1->viewport(), NodePoint(*t.f, 3));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->PopupMenu2->isVisible());
            // Section 2 although the pointer rests over node 3: a menu called from the keyboard
            // belongs to the current section.
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 2);
            t.f->PopupMenu2->hide();
        } },
    { "MenuKey_ListView1", "the Menu key on the list", MenuKeyOn(&P::ListView1), RowOf(1),
        [](GestureTable& t) { t.ExpectListMenuAtRow(1); } },
    { "ShiftF10_ListView1", "Shift+F10 on the list",
        Key(&P::ListView1, Qt::Key_F10, Qt::ShiftModifier), RowOf(1),
        [](GestureTable& t) { t.ExpectListMenuAtRow(1); } },
    // The tree and the list under the mouse.
    { "TreeView1_Click", "a click on a section's node",
        { "a click on the node", [](GestureTable& t) { ASSERT_TRUE(ClickNode(*t.f, 3)); } },
        nullptr,
        [](GestureTable& t) {
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 3);
            EXPECT_EQ(t.Listed(), (QStringList { "Волга", "Нил" }));
            // The panel counts the questions listed, two for "Реки".
            EXPECT_EQ(t.f->StatusBar1->PanelText(1), QStringLiteral("Вопросов: 2"));
            EXPECT_TRUE(t.f->N11->isEnabled());
        } },
    { "TreeView1_CurrentAfterSearch", "a click on the current section's node after a search",
        { "a click on the node", [](GestureTable& t) { ASSERT_TRUE(ClickNode(*t.f, 1)); } },
        [](GestureTable& t) {
            t.Choose(1);
            // Searches from "Столицы" so that the click lands on the node that is already current.
            // The tree's selection does not change then, and the click must end the search all the
            // same.
            t.Find(QStringLiteral("а"));
            ASSERT_TRUE(t.f->view.SearchMode);
        },
        [](GestureTable& t) {
            EXPECT_FALSE(t.f->view.SearchMode);
            ExpectCapitals(t, { "Франция", "Италия", "Испания" });
            EXPECT_EQ(t.FieldColour(), WindowColour());
        } },
    { "TreeView1_Drag", "a section's node dragged onto another",
        { "press, move and release with the mouse",
            [](GestureTable& t) {
                QWidget* viewport = t.f->TreeView1->viewport();
                PointerMove(viewport, NodePoint(*t.f, 3));
                PointerPress(viewport, NodePoint(*t.f, 3));
                // The pointer travels in steps, from node 3 across node 2 to node 1, as a hand
                // would move it. The release below repeats the last point, so the drop is where
                // the movement ended.
                for (const QPoint& at : { NodePoint(*t.f, 3, 6), NodePoint(*t.f, 2),
                         NodePoint(*t.f, 1), NodePoint(*t.f, 1, 3) })
                    PointerMove(viewport, at);
                PointerRelease(viewport, NodePoint(*t.f, 1, 3));
            } },
        nullptr,
        [](GestureTable& t) {
            // "Реки" now stands before "Столицы", and "Европа" still follows its parent.
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Реки", "Столицы", "Европа", "Горы" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            // The dragged section became current when the drag began, and stays so.
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 1);
            EXPECT_EQ(t.Listed(), (QStringList { "Волга", "Нил" }));
            // The new order is in memory only. Dropping a node does not write the bank.
            EXPECT_FALSE(t.Written());
        } },
    { "Escape_TreeDrag", "Escape during a drag", Key(&P::TreeView1, Qt::Key_Escape),
        [](GestureTable& t) {
            // Makes another section current first, so the check can tell that the drag is what
            // made "Реки" current.
            t.Choose(2);
            QWidget* viewport = t.f->TreeView1->viewport();
            PointerMove(viewport, NodePoint(*t.f, 3));
            // The button is not released in this step. The gesture, Escape, has to come in the
            // middle of the drag, and the check lets the button go.
            PointerPress(viewport, NodePoint(*t.f, 3));
            for (const QPoint& at :
                { NodePoint(*t.f, 3, 6), NodePoint(*t.f, 1), NodePoint(*t.f, 1, 3) })
                PointerMove(viewport, at);
        },
        [](GestureTable& t) {
            // The hand moves on with the button still down and lets go where the drop would
            // have been: nothing moves.
            QWidget* viewport = t.f->TreeView1->viewport();
            PointerMove(viewport, NodePoint(*t.f, 2));
            PointerMove(viewport, NodePoint(*t.f, 1, 3));
            PointerRelease(viewport, NodePoint(*t.f, 1, 3));
            // The whole bank is compared, so a changed parent would show as well as a changed
            // order.
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
            EXPECT_TRUE(t.InStepWithTheTree());
            // The dragged section, current since the drag began, stays so: the list shows it
            // and its node is the only one highlighted.
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 3);
            EXPECT_EQ(t.Listed(), (QStringList { "Волга", "Нил" }));
            EXPECT_EQ(
                t.f->TreeView1->selectedItems(), QList<TTreeNode*> { t.f->TreeView1->Node(3) });
        } },
    { "ListView1_Click", "a click on a row",
        { "a click on the row", [](GestureTable& t) { ASSERT_TRUE(ClickRow(*t.f, 1)); } },
        Capitals(),
        [](GestureTable& t) {
            // Row 1 lies between two others, so deleting, moving up and moving down must all be
            // available. At either end one of the moves would not be.
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 1);
            EXPECT_TRUE(t.f->N9->isEnabled());
            // The main menu's twin is checked by its picture, which shows the state of the command
            // too.
            EXPECT_EQ(t.f->N7->ImageIndex(), MenuImage::Delete);
            EXPECT_TRUE(t.f->N35->isEnabled());
            EXPECT_EQ(t.f->N37->ImageIndex(), MenuImage::MoveUp);
            EXPECT_TRUE(t.f->N34->isEnabled());
        } },
    { "ListView1_ClickOnAHit", "a click on a search hit",
        { "a click on the row", [](GestureTable& t) { ASSERT_TRUE(ClickRow(*t.f, 0)); } },
        [](GestureTable& t) {
            // The hit is listed by its question, "Австрия", although the text searched for is
            // another word.
            t.Find(QStringLiteral("вена"));
            ASSERT_EQ(t.Listed(), QStringList { "Австрия" });
        },
        [](GestureTable& t) {
            // The click on a hit remembers its section and marks that section's node in the tree,
            // so the user sees where the question belongs.
            EXPECT_EQ(t.f->view.HitSection, 2);
            EXPECT_EQ(TTreeView::StateImage(t.f->TreeView1->Node(2)), TreeMark::SearchHit);
        } },
    { "ListView1_CheckBox", "a click on a row's check box",
        { "a click on the check box",
            [](GestureTable& t) { ASSERT_TRUE(ClickRowCheckBox(*t.f, 0)); } },
        Capitals(),
        [](GestureTable& t) {
            EXPECT_FALSE(t.Asked(1, 0).Ena);
            // All three were checked, so one click on a box leaves two.
            EXPECT_EQ(t.f->Bank.Themes()[1].EnabledCount, 2);
            EXPECT_FALSE(t.f->ListModel->Checked(0));
            // A mark changed in the list stays in memory for now, unlike a deletion, which is
            // written at once.
            EXPECT_FALSE(t.Written());
        } },
    { "ListView1_ScoreHeader", "the list's header \"Счет\"", HeaderSection(2),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            // The text describes a new program with no quiz running. 0:5 is the five-minute
            // interval, and the lines are separated by carriage returns.
            EXPECT_EQ(t.MessageTexts(),
                QStringList { "Интервал таймера: 0:5\rТаймер: отключен\rПрограмм из списка: нет"
                              "\rПолноэкранное окно: нет\rПростой клавиатуры и мыши: неизвестен"
                              "\rОпрос: остановлен" });
        } },
    { "Splitter1_Drag", "the splitter between the tree and the list dragged",
        { "press, move and release with the mouse",
            [](GestureTable& t) {
                // QSplitter's handle 0 is always hidden. Handle 1 is the one between the first
                // widget and the second.
                QWidget* handle = t.f->Splitter1->handle(1);
                const QPoint grip = handle->rect().center();
                PointerMove(handle, grip);
                PointerPress(handle, grip);
                // Two moves of 20 pixels each, so the handle is dragged 40 in all before it is
                // released.
                PointerMove(handle, grip + QPoint(20, 0));
                PointerMove(handle, grip + QPoint(40, 0));
                PointerRelease(handle, grip + QPoint(40, 0));
            } },
        nullptr,
        [](GestureTable& t) {
            const int tree = Form1Inside::TreeWidth(*t.window);
            // One pixel of tolerance for the rounding of the handle's grip.
            EXPECT_NEAR(tree, 201, 1);
            // The first panel of the status bar follows the tree, two pixels wider, so its edge
            // stays under the splitter.
            EXPECT_EQ(t.f->StatusBar1->PanelWidth(0), tree + 2);
        } },
    { "TForm1_Resize", "the catalogue window resized",
        { "the window system's new size for the window",
            [](GestureTable& t) {
                QWindow* frame = t.window->windowHandle();
                // Resizes the native window, as a window manager would, and keeps its height so
                // that just the width is tested.
                frame->resize(900, frame->height());
                // The widget learns of its new size through an event. The wait is bounded by
                // EventWaitMs, after which the gesture fails.
                ASSERT_TRUE(
                    QTest::qWaitFor([&t] { return t.window->width() == 900; }, EventWaitMs));
            } },
        nullptr,
        [](GestureTable& t) {
            // The search bar keeps its distances from the right edge.
            EXPECT_EQ(t.f->SearchEd->width(), 810);
            EXPECT_EQ(t.f->BitBtn1->x(), 852);
        } },
    // The search bar's own controls.
    { "BitBtn1_Find", "the search button", Click(&P::BitBtn1, QPoint(16, 16)),
        [](GestureTable& t) {
            t.OpenSearchBar();
            TypeText(t.f->SearchEd, QStringLiteral("мадрид"));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->view.SearchMode);
            EXPECT_EQ(t.Listed(), QStringList { "Испания" });
        } },
    { "Panel1_Width", "a click on the panel left of the search field",
        Click(&P::Panel1, QPoint(10, 4)), [](GestureTable& t) { t.OpenSearchBar(); },
        [](GestureTable& t) { EXPECT_EQ(t.f->Panel1->width(), 23); } },
    { "CheckBox1_InSection", "\" искать в выбранном разделе\"", Mark(&P::CheckBox1),
        [](GestureTable& t) {
            // "Европа" is chosen before the search, since the check box limits it to the current
            // section.
            t.Choose(2);
            t.OpenSearchBar();
            TypeText(t.f->SearchEd, QStringLiteral("а"));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->CheckBox1->isChecked());
            // The next search looks in the chosen section only.
            PressKey(t.f->SearchEd, Qt::Key_Return);
            // "Франция" and "Италия" contain the letter too, so a search of the whole bank would
            // list more than this one question.
            EXPECT_EQ(t.Listed(), QStringList { "Австрия" });
        } },
    // The catalogue window's close button.
    { "TForm1_Close", "the catalogue window's close button",
        { "the window manager's close", [](GestureTable& t) { CloseByWindowManager(t.window); } },
        nullptr,
        [](GestureTable& t) {
            // The close button ends the program. It does not put the window in the tray, which the
            // menu's N26 does.
            EXPECT_TRUE(t.program->Ended());
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_EQ(t.Saved(), GestureTable::Catalogue());
        } },
};

} // namespace

// Runs a row of either table: arrange, make the gesture, check. Rows of the settings dialog go the
// same way, but inside the dialog's modal loop.
TEST_P(GestureTable, TheGestureReachesItsCommand)
{
    const EntryPoint& entry = GetParam();
    // Adds the row's caption and gesture to the failures reported below, which would otherwise
    // name just a line in a shared lambda.
    SCOPED_TRACE(std::string(entry.caption) + ": " + entry.gesture.how);
    if (entry.arrange)
        entry.arrange(*this);
    // An ASSERT inside a step returns from that step alone. Without this line the gesture would be
    // made on a table that was not properly arranged.
    ASSERT_FALSE(HasFatalFailure());
    const auto makeAndCheck = [&] {
        entry.gesture.make(*this);
        // Likewise after the gesture: a click that could not be made must not be followed by a
        // check of its effect.
        ASSERT_FALSE(HasFatalFailure());
        entry.check(*this);
    };
    // A negative page means that the row belongs to no page of the settings dialog, so no dialog
    // is opened for it.
    if (settingsPage < 0) {
        makeAndCheck();
        return;
    }
    // In the settings dialog's modal loop, which a closing gesture ends.
    ASSERT_TRUE(WhileSettingsOpen(*program, dialogs, [&](TForm4& dialog) {
        // Both are taken before a page is chosen or inSettings changes anything, so a check can
        // compare with what the dialog held on opening.
        atShowing = dialog.LiveSettings();
        listAtShowing = ListedPrograms();
        ASSERT_TRUE(ChoosePage(dialog, settingsPage));
        // An optional second arranging step for what can be prepared only while the dialog is
        // open. Its fatal failures are caught by the line after it.
        if (inSettings)
            inSettings(*this);
        ASSERT_FALSE(HasFatalFailure());
        // The check is made in this same callback, so it runs before WhileSettingsOpen returns,
        // even when the gesture has closed the dialog.
        makeAndCheck();
    }));
}

// Turns each row into a test of its own, named by RowName, so one entry point can be run or can
// fail separately.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, GestureTable, ::testing::ValuesIn(CatalogueWindowRows), RowName);

} // namespace memoral::test
