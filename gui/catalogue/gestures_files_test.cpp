// The entry points of the file commands' own dialogs: the restore from a backup copy (its
// menu item, the list of copies and its buttons) and the progress dialog of a long read.
#include "gui/catalogue/gestures_test.h"

#include "core/bank/backups.h"
#include "core/imports/kvtml.h"
#include "gui/catalogue/restoredialog.h"
#include "gui/widgets/progressdialog.h"
#include "tests/support/longreads.h"

#include <QDir>
#include <QTreeWidget>

namespace memoral::test {
namespace {

// A copy of 24 December holding one section of one question.
Step ACopy()
{
    // The step runs later, against the table of the test that uses it, so the path is resolved
    // there. The folder is made first because a file can't be written into a missing directory.
    // The date is carried by the file's name: 2026-12-24 here is what ExpectRestored looks for as
    // 24.12.2026 in the question.
    return [](GestureTable& t) {
        QDir().mkpath(t.FilePath(QStringLiteral("backups")));
        SaveBank({ Section("Все", 0), Section("Копия", 0, { Question("старый", "вопрос") }) },
            t.FilePath(QStringLiteral("backups/questions-2026-12-24.qls")));
    };
}

QPoint CopyRow(RestoreDialog& dialog, int row)
{
    // The rectangle is in the viewport's coordinates, so the point suits events sent to
    // CopyList->viewport() and not to the list itself. The row must exist, since topLevelItem
    // gives null for a row outside the list.
    return dialog.CopyList->visualItemRect(dialog.CopyList->topLevelItem(row)).center();
}

// "Файл" › "Восстановить из резервной копии…" chosen with the mouse; in the list of copies
// that comes up, the gesture made; the question after it answered, when it comes.
Gesture InRestoreDialog(const char* how, std::function<void(RestoreDialog&)> gesture,
    std::optional<QMessageBox::StandardButton> answer = QMessageBox::Yes)
{
    // Everything is captured by value: the rows are built once, at start-up, and this function's
    // arguments are gone by the time a test makes the gesture.
    return { how, [=](GestureTable& t) {
                // The hook takes the place of the modal showing. It shows the dialog itself, makes
                // the gesture and hands back the result the command would have got from a real
                // modal run.
                t.dialogs.onModal = [gesture](QWidget& window) {
                    // The cast is unchecked, so the restore dialog has to be the one modal window
                    // that reaches this hook in a row.
                    auto& dialog = static_cast<RestoreDialog&>(window);
                    dialog.show();
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                    gesture(dialog);
                    // Read after the gesture, because the button, key or double click is what sets
                    // it. A gesture that accepts nothing leaves QDialog's value for a rejection,
                    // 0. The hide after it takes down a dialog that the gesture left up.
                    const int result = dialog.result();
                    dialog.hide();
                    return result;
                };
                // Rows that dismiss the list pass nullopt and queue no answer, as they expect no
                // question; their checks then find the list of messages empty.
                if (answer)
                    t.dialogs.answers = { *answer };
                // The menu item is chosen last, because the hook and the answer must be in place
                // before the command starts.
                ASSERT_TRUE(ChooseFromMenuBar(
                    *t.window->menuBar(), { t.f->N1->menuAction(), t.f->restoreBackupAction }));
            } };
}

void ExpectRestored(GestureTable& t)
{
    // The same two names are looked for in three places: the bank in memory, the tree on screen
    // and the saved file. Only the names are compared here, not the question inside "Копия".
    EXPECT_EQ(Names(t.f->Bank.Themes()), (QStringList { "Все", "Копия" }));
    EXPECT_TRUE(t.InStepWithTheTree());
    EXPECT_EQ(Names(t.Saved()), (QStringList { "Все", "Копия" }));
    // An ASSERT, because the next check indexes the first message. The count also shows that the
    // restore asked once and reported nothing further.
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.startsWith(
        QStringLiteral("Каталог будет заменён копией от 24.12.2026")));
}

void ExpectNotRestored(GestureTable& t)
{
    // The whole catalogue is compared, not just its names, and nothing may have been written. Rows
    // that have nothing to do with a restore use this too, as a check for "catalogue untouched".
    EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
    EXPECT_FALSE(t.Written());
}

// A row holds its name, a description, the gesture, the step that prepares the table and the step
// that checks the outcome. The names keep to letters, digits and underscores, the characters gtest
// accepts in a test name.
const EntryPoint FileDialogRows[] = {
    { "restoreBackupAction_Restore", "Файл › Восстановить из резервной копии…",
        InRestoreDialog("the menu item, then a click on the copy and on \"Восстановить\"",
            [](RestoreDialog& dialog) {
                PointerMove(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                PointerClick(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                PointerMove(dialog.RestoreButton, dialog.RestoreButton->rect().center());
                PointerClick(dialog.RestoreButton, dialog.RestoreButton->rect().center());
            }),
        ACopy(), ExpectRestored },
    { "RestoreDialog_CopyList_DoubleClick", "the list of copies: a double click on a copy",
        InRestoreDialog("the menu item, then a double click on the copy",
            [](RestoreDialog& dialog) {
                PointerMove(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                PointerDoubleClick(dialog.CopyList->viewport(), CopyRow(dialog, 0));
            }),
        ACopy(), ExpectRestored },
    { "RestoreDialog_CopyList_Enter", "the list of copies: Enter on the chosen copy",
        InRestoreDialog("the menu item, then a click on the copy and Enter",
            [](RestoreDialog& dialog) {
                PointerMove(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                PointerClick(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                // Enter goes to the list and not to a button, so the row depends on the click
                // before it having chosen the copy.
                PressKey(dialog.CopyList, Qt::Key_Return);
            }),
        ACopy(), ExpectRestored },
    { "RestoreDialog_AnsweredNo", "the restore's question answered \"Нет\"",
        InRestoreDialog(
            "the menu item, the copy and \"Восстановить\", then \"Нет\"",
            [](RestoreDialog& dialog) {
                PointerClick(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                PointerClick(dialog.RestoreButton, dialog.RestoreButton->rect().center());
            },
            QMessageBox::No),
        ACopy(),
        [](GestureTable& t) {
            // One message shows that the question was really put; without this check a command
            // that stopped early would also leave the catalogue untouched.
            EXPECT_EQ(t.dialogs.messages.size(), 1u);
            ExpectNotRestored(t);
        } },
    { "RestoreDialog_CancelButton", "the list of copies: \"Отмена\"",
        InRestoreDialog(
            "the menu item, then a click on the copy and on \"Отмена\"",
            [](RestoreDialog& dialog) {
                // A copy is chosen first, so that "Отмена" is tried when there is something that
                // could be restored.
                PointerClick(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                PointerMove(dialog.CancelButton, dialog.CancelButton->rect().center());
                PointerClick(dialog.CancelButton, dialog.CancelButton->rect().center());
            },
            std::nullopt),
        ACopy(),
        [](GestureTable& t) {
            EXPECT_TRUE(t.dialogs.messages.empty());
            ExpectNotRestored(t);
        } },
    { "RestoreDialog_Escape", "the list of copies: Escape",
        InRestoreDialog(
            "the menu item, then a click on the copy and Escape",
            [](RestoreDialog& dialog) {
                PointerClick(dialog.CopyList->viewport(), CopyRow(dialog, 0));
                PressKey(dialog.CopyList, Qt::Key_Escape);
            },
            std::nullopt),
        ACopy(),
        [](GestureTable& t) {
            EXPECT_TRUE(t.dialogs.messages.empty());
            ExpectNotRestored(t);
        } },
    // A read held long enough for its dialog to come up, whatever the machine's speed.
    { "ProgressDialog_CancelButton", "the progress dialog of a long import: \"Отмена\"",
        { "the import chosen from the menu, then a click on \"Отмена\" once the dialog is up",
            [](GestureTable& t) {
                // Both objects must exist before the import is chosen and stay until it returns.
                // They end in reverse order, so the dialog's watcher goes before the hold on the
                // read.
                const ReadHold hold;
                const OnProgressDialog cancel([](ProgressDialog& dialog) {
                    PointerMove(dialog.CancelButton, dialog.CancelButton->rect().center());
                    PointerClick(dialog.CancelButton, dialog.CancelButton->rect().center());
                });
                ASSERT_TRUE(ChooseFromMenuBar(
                    *t.window->menuBar(), { t.f->N1->menuAction(), t.f->importTableAction }));
                // Shows that the click on "Отмена" had a dialog to land on. An import that did
                // nothing at all would satisfy the checks that follow.
                EXPECT_TRUE(cancel.Shown());
            } },
        [](GestureTable& t) {
            t.Choose(3);
            // A single row of two columns, parted by a tab: enough to change the catalogue if the
            // cancelled import went through after all.
            t.WriteFile(QStringLiteral("words.tsv"), "Озеро\tБайкал\n");
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("words.tsv")) };
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.dialogs.messages.empty());
            ExpectNotRestored(t);
        } },
    // The export's other kinds, by the chosen name's suffix.
    { "exportTableAction_Kvtml", "Файл › Экспорт в таблицу… as KVTML",
        MainMenu(&P::N1, &P::exportTableAction),
        [](GestureTable& t) {
            t.Choose(1);
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("capitals.kvtml")) };
        },
        [](GestureTable& t) {
            // The exported file is read back with the program's own reader, so the row checks what
            // survives the round trip and not the exact text of the file.
            const Imported read = ReadKvtml(t.ReadFile(QStringLiteral("capitals.kvtml")));
            EXPECT_EQ(read.QuestionCount(), 3u);
            // The size is asserted because index 1 is used next. The path is compared in CP1251,
            // so the UTF-8 literal is converted first.
            ASSERT_EQ(read.sections.size(), 2u);
            EXPECT_EQ(read.sections[1].path, std::vector<std::string> { Utf8ToCp1251("Столицы") });
        } },
};

} // namespace

// The sibling tables instantiate the same suite under the same prefix, so a row's name should
// differ from those in the other tables too, or a test filter can't tell the two apart.
INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(FileDialogRows), RowName);

} // namespace memoral::test
