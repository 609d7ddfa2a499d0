// The daily backup copies as the user lives with them: a month of saves on a clock of the
// test's own, the exit's copy, a copy that cannot be made, and "Восстановить из резервной
// копии…" with every way it can fail.
#include "core/bank/backups.h"
#include "core/bank/questionfile.h"
#include "core/bank/workingfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/restoredialog.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/progressdialog.h"
#include "gui/widgets/sectiontree.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/longreads.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/sectionchecks.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace memoral::test {
namespace {

class Restore : public ProgramFixture
{
public:
    // Has to come first in a test: f is null until it runs. The ASSERT here leaves only this
    // helper, so a window that is never exposed fails the test without stopping it.
    void StartOnDay(const Sections& sections)
    {
        StartOn(sections);
        f = &Inside(*program->Form1);
        // The lambda reads now at each call instead of keeping a copy, so assigning now later
        // moves the program to another day at once.
        f->workingFile.SetClock([this] { return now; });
        program->Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form1));
    }

    QString Backups() const { return FilePath(QStringLiteral("backups")); }
    QStringList BackupNames() const
    {
        // Folders are listed as well as files, so a folder lying under a copy's name is counted
        // too. Sorting by name is also sorting by date, since the names carry the date as year,
        // month, day. A missing folder gives an empty list.
        return QDir(Backups()).entryList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    Sections Saved(const QString& path) const
    {
        Sections read;
        LoadBankFile(path, read);
        return read;
    }

    ::testing::AssertionResult Choose(TMenuItem* item)
    {
        return ChooseFromMenuBar(*program->Form1->menuBar(), { f->N1->menuAction(), item });
    }
    // "Импорт из таблицы…" of a one-line table into the current section: a command that
    // writes the working file at once.
    void ImportOneQuestion(const QString& question)
    {
        WriteFile(QStringLiteral("one.tsv"), (question + QStringLiteral("\tответ\n")).toUtf8());
        dialogs.fileNames = { FilePath(QStringLiteral("one.tsv")) };
        // Added at the end, not assigned, so that an answer the test queued for an earlier box is
        // used first. When the backup fails, the warning takes the test's Ok and the import's own
        // box takes this one.
        dialogs.answers.push_back(QMessageBox::Ok);
        ASSERT_TRUE(Choose(f->importTableAction));
    }
    // The restore dialog, when it comes up, is shown and gesture made in it.
    void InRestoreDialog(std::function<void(RestoreDialog&)> gesture)
    {
        // Only stores the handler; it runs when a modal window opens, and its return value serves
        // as the result of that window. Any window other than a RestoreDialog fails the test and
        // returns 0, which is a rejection.
        dialogs.onModal = [this, gesture](QWidget& window) {
            auto* dialog = qobject_cast<RestoreDialog*>(&window);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return 0;
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            gesture(*dialog);
            // The rows are noted after the gesture, while the dialog still exists, as three
            // columns joined by bars, for example "14.02.2027|1|89". The list stays empty if the
            // dialog never came up.
            shownRows.clear();
            for (int row = 0; row < dialog->CopyList->topLevelItemCount(); ++row) {
                QTreeWidgetItem* item = dialog->CopyList->topLevelItem(row);
                shownRows.push_back(item->text(0) + u'|' + item->text(1) + u'|' + item->text(2));
            }
            // 1 after accept(), 0 after reject() or when the gesture closed nothing.
            const int result = dialog->result();
            dialog->hide();
            return result;
        };
    }
    static void ClickCopy(RestoreDialog& dialog, int row)
    {
        QTreeWidgetItem* item = dialog.CopyList->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        // visualItemRect gives viewport coordinates, so the pointer events have to go to the
        // viewport and not to the list itself.
        const QPoint at = dialog.CopyList->visualItemRect(item).center();
        PointerMove(dialog.CopyList->viewport(), at);
        PointerClick(dialog.CopyList->viewport(), at);
    }
    static void Press(QPushButton* button)
    {
        PointerMove(button, button->rect().center());
        PointerClick(button, button->rect().center());
    }

    // File names written out in the tests follow from this start, such as questions-2027-01-01.qls
    // and the before-restore name ending in 100000. Moving the start means changing them too.
    QDateTime now { QDate(2027, 1, 1), QTime(9, 0) };
    TForm1Parts* f = nullptr;
    QStringList shownRows;
};

// Covers both the thinning of old copies and the whole successful restore. The figures follow from
// one question at the start and two added each day, so a copy's question count tells which day it
// belongs to.
TEST_F(Restore, AMonthAndAHalfOfSavesKeepThirtyDaysAndARestoreBringsOneBack)
{
    StartOnDay({ Section("Все", 0, { Question("день 0", "ответ") }) });
    ASSERT_TRUE(ClickNode(*f, 0));
    for (int day = 0; day < 45; ++day) {
        // Two saves a day; the first keeps the file as the day found it.
        now = QDateTime(QDate(2027, 1, 1).addDays(day), QTime(9, 0));
        ImportOneQuestion(QStringLiteral("утро %1").arg(day));
        now = now.addSecs(10 * 3600);
        ImportOneQuestion(QStringLiteral("вечер %1").arg(day));
    }
    QStringList expected;
    // Day 0 is 1 January, so days 15 to 44 are 16 January to 14 February: thirty names, with the
    // fifteen older copies gone.
    for (int day = 15; day < 45; ++day)
        expected.push_back(DailyBackupName(QDate(2027, 1, 1).addDays(day)));
    EXPECT_EQ(BackupNames(), expected);
    // The day's copy has the questions of the days before: one at the start and two a day.
    EXPECT_EQ(Saved(QDir(Backups()).filePath(expected.back())).front().Size(), 1 + 2 * 44);
    EXPECT_EQ(f->Bank.Themes().front().Size(), 1 + 2 * 45);

    dialogs.messages.clear();
    const Sections before = f->Bank.Themes();
    // Row 2 is the third newest copy, 12 February or day 42, with 1 + 2 * 42 = 85 questions. The
    // button is checked on both sides of the click, as it must stay off until a row is selected.
    InRestoreDialog([](RestoreDialog& dialog) {
        EXPECT_FALSE(dialog.RestoreButton->isEnabled());
        ClickCopy(dialog, 2);
        EXPECT_TRUE(dialog.RestoreButton->isEnabled());
        Press(dialog.RestoreButton);
    });
    // Answers the question whether to replace the catalogue, which comes after the dialog has been
    // accepted.
    dialogs.answers = { QMessageBox::Yes };
    ASSERT_TRUE(Choose(f->restoreBackupAction));

    ASSERT_EQ(shownRows.size(), 30);
    EXPECT_EQ(shownRows.front(), QStringLiteral("14.02.2027|1|89"));
    EXPECT_EQ(shownRows[2], QStringLiteral("12.02.2027|1|85"));
    // The oldest copy kept is that of day 15: 1 + 2 * 15 = 31 questions.
    EXPECT_EQ(shownRows.back(), QStringLiteral("16.01.2027|1|31"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Каталог будет заменён копией от 12.02.2027 (разделов: 1, вопросов: 85)."
                       "\rТекущий каталог будет сохранён в папке «backups».\rПродолжить?"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Восстановление из резервной копии"));
    EXPECT_EQ(dialogs.messages[0].defaultButton, QMessageBox::No);
    // The catalogue is the copy's, in the tree, the list and the working file.
    const Sections copy = Saved(QDir(Backups()).filePath(DailyBackupName(QDate(2027, 2, 12))));
    EXPECT_EQ(f->Bank.Themes(), copy);
    EXPECT_TRUE(InStep(*f->TreeView1, f->Bank.Themes(), *program->Form2->ComboBox1));
    EXPECT_EQ(f->ListModel->rowCount(), 85);
    EXPECT_EQ(Saved(FilePath(QStringLiteral("questions.qls"))), copy);
    // What was there before is kept beside the daily copies.
    const QString kept = QDir(Backups()).filePath(
        QStringLiteral("questions-before-restore-2027-02-14-190000.qls"));
    EXPECT_EQ(Saved(kept), before);
    const std::vector<BackupCopy> listed = ListBackups(FilePath(QStringLiteral("questions.qls")));
    ASSERT_FALSE(listed.empty());
    // The kept catalogue and the daily copy share the date 14 February; the one made before the
    // restore is listed ahead of it.
    EXPECT_TRUE(listed.front().beforeRestore);
    EXPECT_EQ(RestoreDialog::WhenText(listed.front()),
        QStringLiteral("14.02.2027 19:00:00, перед восстановлением"));
}

TEST_F(Restore, AnExitOnADayWithoutASaveKeepsTheDaysCopy)
{
    StartOnDay({ Section("Все", 0, { Question("как было", "утром") }) });
    const QByteArray atStart = ReadFile(QStringLiteral("questions.qls"));
    // The clock jumps from 1 January to the last minute of 8 March with no save between, so
    // closing the form is the only thing that can make a copy.
    now = QDateTime(QDate(2027, 3, 8), QTime(23, 59));
    ASSERT_TRUE(program->Form1->close());
    EXPECT_TRUE(program->Ended());
    // A single name: starting the program on 1 January made no copy, as nothing was saved that
    // day.
    EXPECT_EQ(BackupNames(), QStringList { QStringLiteral("questions-2027-03-08.qls") });
    EXPECT_EQ(ReadFile(QStringLiteral("backups/questions-2027-03-08.qls")), atStart);
}

TEST_F(Restore, ACopyThatCannotBeMadeIsToldOnceAndTheSaveGoesOn)
{
    StartOnDay({ Section("Все", 0, { Question("первый", "ответ") }) });
    // A plain file named backups stops the folder from being created, so every attempt at a copy
    // fails while the file is there.
    WriteFile(QStringLiteral("backups"), "a file in the folder's place");
    ASSERT_TRUE(ClickNode(*f, 0));
    dialogs.answers = { QMessageBox::Ok }; // the warning
    ImportOneQuestion(QStringLiteral("второй"));
    // The warning comes first and the import's own report second; the failed copy did not stop the
    // import.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Резервная копия"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Резервная копия каталога не сделана: Не удалось создать папку")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Добавлено вопросов: 1."));
    EXPECT_EQ(Saved(FilePath(QStringLiteral("questions.qls"))).front().Size(), 2);
    // Not again: later that day, nor the next day while it still fails.
    dialogs.messages.clear();
    ImportOneQuestion(QStringLiteral("третий"));
    now = now.addDays(1);
    ImportOneQuestion(QStringLiteral("четвёртый"));
    // One report for each of the two imports and no further warning. The size below, 1 + 3 = 4,
    // shows that every save still reached the working file.
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(Saved(FilePath(QStringLiteral("questions.qls"))).front().Size(), 4);
}

TEST_F(Restore, WithoutCopiesItSaysSo)
{
    StartOnDay({ Section("Все", 0, { Question("q", "a") }) });
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(Choose(f->restoreBackupAction));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Резервных копий каталога пока нет: первая появится при первом "
                       "сохранении каталога за день."));
    // The box takes the place of the dialog: an empty list of copies is never shown.
    EXPECT_TRUE(dialogs.modalWindows.isEmpty());
}

// Declared ahead because the two types need each other: Failure takes a RestoreFailures in its
// function, and RestoreFailures has Failure as its parameter type.
class RestoreFailures;

struct Failure
{
    const char* name;
    // Makes the restore of the day's copy fail, or stop, somewhere.
    std::function<void(RestoreFailures&)> arrange;
    // Whether a box tells of an error at the end.
    bool errorBox;
};

// GoogleTest finds this by its name and argument and prints the case's name in messages; without
// it the parameter would be printed as raw bytes.
void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.name;
}

// The using lines make these names public here, because the arrange functions are not members and
// reach the fixture from outside.
class RestoreFailures : public Restore, public ::testing::WithParamInterface<Failure>
{
public:
    using Restore::dialogs;
    using Restore::FilePath;
    using Restore::WriteFile;

    // Empty except in the case that fills them. As members they outlive the arrange function and
    // stay in force while the restore runs.
    std::optional<ReadHold> hold;
    std::optional<OnProgressDialog> cancel;
};

// Whatever fails or stops, the catalogue and the working file are as they were.
TEST_P(RestoreFailures, ChangeNothing)
{
    StartOnDay({ Section("Все", 0, { Question("сейчас", "так") }) });
    ASSERT_TRUE(ClickNode(*f, 0));
    ImportOneQuestion(QStringLiteral("новый")); // makes the day's copy
    ASSERT_EQ(BackupNames().size(), 1);
    // Moves the clock to 10:00:00, the time in the name under which the current catalogue would be
    // kept.
    now = now.addSecs(3600);
    dialogs.messages.clear();
    const Sections before = f->Bank.Themes();
    const QByteArray working = ReadFile(QStringLiteral("questions.qls"));
    const QStringList copies = BackupNames();
    // Comes after the snapshots and before the command. It replaces the queue of answers, so each
    // case lists exactly the boxes it expects, in order.
    GetParam().arrange(*this);
    ASSERT_TRUE(Choose(f->restoreBackupAction));
    EXPECT_EQ(f->Bank.Themes(), before);
    EXPECT_TRUE(InStep(*f->TreeView1, f->Bank.Themes(), *program->Form2->ComboBox1));
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls")), working);
    if (GetParam().errorBox) {
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().icon, QMessageBox::Critical);
    }
}

// Only prepares the choice; the click and the press happen once the command opens the dialog.
void ChooseTheCopy(RestoreFailures& t)
{
    t.InRestoreDialog([](RestoreDialog& dialog) {
        Restore::ClickCopy(dialog, 0);
        Restore::Press(dialog.RestoreButton);
    });
}

INSTANTIATE_TEST_SUITE_P(Ways, RestoreFailures,
    ::testing::Values(Failure { "TheDialogCancelled",
                          [](RestoreFailures& t) {
                              // A row is selected before "Отмена" is pressed, so a selection alone
                              // must not start a restore.
                              t.InRestoreDialog([](RestoreDialog& dialog) {
                                  Restore::ClickCopy(dialog, 0);
                                  Restore::Press(dialog.CancelButton);
                              });
                          },
                          false },
        Failure { "TheQuestionAnsweredNo",
            [](RestoreFailures& t) {
                ChooseTheCopy(t);
                t.dialogs.answers = { QMessageBox::No };
            },
            false },
        Failure { "TheCopyDamaged",
            [](RestoreFailures& t) {
                // Overwrites the day's copy with text that breaks off inside a tag. The copy is
                // still listed and can be chosen; Yes answers the question and Ok closes the error
                // box.
                t.WriteFile(QStringLiteral("backups/questions-2027-01-01.qls"),
                    "<Interrogation><t Name=\"x\" Size=\"1\"");
                ChooseTheCopy(t);
                t.dialogs.answers = { QMessageBox::Yes, QMessageBox::Ok };
            },
            true },
        Failure { "TheCurrentCatalogueCannotBeKept",
            [](RestoreFailures& t) {
                // A folder under the very name the kept catalogue would get, so that file cannot
                // be written and the restore has to stop before replacing anything.
                QDir(t.FilePath(QStringLiteral("backups")))
                    .mkdir(QStringLiteral("questions-before-restore-2027-01-01-100000.qls"));
                ChooseTheCopy(t);
                t.dialogs.answers = { QMessageBox::Yes, QMessageBox::Ok };
            },
            true },
        Failure { "TheCopyGoneMeanwhile",
            [](RestoreFailures& t) {
                t.InRestoreDialog([&t](RestoreDialog& dialog) {
                    // Deleted while the dialog is open: the row is still there to be chosen, and
                    // the failure comes only when the copy is to be read.
                    QFile::remove(t.FilePath(QStringLiteral("backups/questions-2027-01-01.qls")));
                    Restore::ClickCopy(dialog, 0);
                    Restore::Press(dialog.RestoreButton);
                });
                t.dialogs.answers = { QMessageBox::Yes, QMessageBox::Ok };
            },
            true },
        Failure { "TheReadCancelled",
            [](RestoreFailures& t) {
                ChooseTheCopy(t);
                t.dialogs.answers = { QMessageBox::Yes };
                // Both objects are in place before the command runs. The user has already said Yes
                // by then, so the cancel comes from the progress dialog, and no Ok is queued
                // because no error box is expected.
                t.hold.emplace();
                t.cancel.emplace(
                    [](ProgressDialog& dialog) { Restore::Press(dialog.CancelButton); });
            },
            false }),
    [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });

} // namespace
} // namespace memoral::test
