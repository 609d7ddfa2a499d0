// The table import and export as the user works them: through the menu "Файл", into and
// out of the section or the search hits the list shows.
#include "core/bank/questionfile.h"
#include "core/protect/cipher.h"
#include "core/system/atomicfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/diskseams.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace memoral::test {
namespace {

class Tables : public ProgramFixture
{
protected:
    // "Все"(0) › { Слова(1), Назад(2) }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        TTest secret { EncipherText(Utf8ToCp1251("секретный вопрос"), "parole1"),
            EncipherText(Utf8ToCp1251("тайный ответ"), "parole22"), -3, false };
        StartOn({ Section("Все", 0),
            Section("Слова", 0,
                { Question("Франция", "Париж", 2), secret,
                    Question("Он сказал \"да\",\tи ушёл", "строка\r\nвторая", 7),
                    Question("пробелы  внутри", "и\tтабуляция", -1) }),
            Section("Назад", 0) });
        f = &Inside(*program->Form1);
        program->Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form1));
        QFile::remove(FilePath(QStringLiteral("questions.qls")));
    }

    ::testing::AssertionResult Choose(TMenuItem* item)
    {
        return ChooseFromMenuBar(*program->Form1->menuBar(), { f->N1->menuAction(), item });
    }
    // The menu "Файл" opened with a click on its title: whether the two items are enabled.
    std::pair<bool, bool> TableItemsEnabled()
    {
        QMenuBar* bar = program->Form1->menuBar();
        const QPoint title = bar->actionGeometry(f->N1->menuAction()).center();
        PointerMove(bar, title);
        PointerClick(bar, title);
        EXPECT_TRUE(QTest::qWaitFor([this] { return f->N1->isVisible(); }, EventWaitMs));
        const std::pair<bool, bool> enabled { f->importTableAction->isEnabled(),
            f->exportTableAction->isEnabled() };
        f->N1->close();
        return enabled;
    }
    const TTheme& Shown(int section) const
    {
        return f->Bank.Themes()[static_cast<size_t>(section)];
    }

    TForm1Parts* f = nullptr;
};

TEST_F(Tables, ASpreadsheetsCsvIsAddedToTheSectionAndSavedOnce)
{
    ASSERT_TRUE(ClickNode(*f, 2));
    // As a spreadsheet program writes it: a mark, CR LF, fields quoted where they must be,
    // a cell with a line break; then a line without an answer and a character that
    // Windows-1251 has no byte for. The cell with the line break takes lines 3 and 4.
    WriteFile(QStringLiteral("words.csv"),
        "\xEF\xBB\xBF\"Вопрос\",\"Ответ\",\"Счет\"\r\n"
        "\"Столица, Италии\",\"Рим\",4\r\n"
        "\"Он сказал \"\"да\"\"\",\"первая\nвторая\",\r\n"
        "только вопрос,,\r\n"
        "Число π,3.14,0\r\n");
    dialogs.fileNames = { FilePath(QStringLiteral("words.csv")) };
    dialogs.answers = { QMessageBox::Ok };
    ScopedFolderSync writes;
    ASSERT_TRUE(Choose(f->importTableAction));

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Добавлено вопросов: 3.\rПропущено строк: 1.\rСтрока 5: нет ответа."
                       "\rСтрок со знаками, которых нет в кодировке Windows-1251 (они заменены "
                       "на «?»): 1."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Импорт из таблицы"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    const Sections expected { Section("Назад", 0,
        { Question("Столица, Италии", "Рим", 4), Question("Он сказал \"да\"", "первая\r\nвторая"),
            Question("Число ?", "3.14") }) };
    EXPECT_EQ(Shown(2), expected[0]);
    EXPECT_EQ(f->ListModel->rowCount(), 3);
    // One write, of "questions.qls", with the new questions.
    EXPECT_EQ(writes.Folders().size(), 1);
    Sections saved;
    LoadBankFile(FilePath(QStringLiteral("questions.qls")), saved);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2], expected[0]);
}

TEST_F(Tables, WhatIsExportedComesBackIntoAnEmptySection)
{
    ASSERT_TRUE(ClickNode(*f, 1));
    dialogs.fileNames = { FilePath(QStringLiteral("words.tsv")) };
    ASSERT_TRUE(Choose(f->exportTableAction));
    ASSERT_TRUE(ClickNode(*f, 2));
    dialogs.fileNames = { FilePath(QStringLiteral("words.tsv")) };
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(Choose(f->importTableAction));

    EXPECT_EQ(dialogs.messages.at(0).text, QStringLiteral("Добавлено вопросов: 4."));
    ASSERT_EQ(Shown(2).Tests.size(), Shown(1).Tests.size());
    for (size_t i = 0; i < Shown(1).Tests.size(); ++i) {
        EXPECT_EQ(Shown(2).Tests[i].Que, Shown(1).Tests[i].Que) << i;
        EXPECT_EQ(Shown(2).Tests[i].Ans, Shown(1).Tests[i].Ans) << i;
        EXPECT_EQ(Shown(2).Tests[i].Sco, Shown(1).Tests[i].Sco) << i;
        EXPECT_TRUE(Shown(2).Tests[i].Ena) << i; // added as checked
    }
    EXPECT_TRUE(IsEnciphered(Shown(2).Tests[1].Que));
}

TEST_F(Tables, TheExportInSearchModeWritesTheHits)
{
    ASSERT_TRUE(ClickNode(*f, 1));
    f->N42->trigger();
    TypeText(f->SearchEd, QStringLiteral("Франция\n"));
    ASSERT_TRUE(f->view.SearchMode);
    EXPECT_EQ(TableItemsEnabled(), std::make_pair(false, true));
    dialogs.fileNames = { FilePath(QStringLiteral("hits.tsv")) };
    ASSERT_TRUE(Choose(f->exportTableAction));
    EXPECT_EQ(QString::fromUtf8(ReadFile(QStringLiteral("hits.tsv"))),
        QStringLiteral("Вопрос\tОтвет\tСчет\nФранция\tПариж\t2\n"));
}

TEST_F(Tables, ImportNeedsASectionAndNoSearch)
{
    // No section chosen yet: nothing to add to, nothing to write.
    EXPECT_EQ(TableItemsEnabled(), std::make_pair(false, false));
    ASSERT_TRUE(ClickNode(*f, 2));
    EXPECT_EQ(TableItemsEnabled(), std::make_pair(true, true));
    // A disabled item does nothing even when triggered: no file dialog comes up.
    f->N42->trigger();
    TypeText(f->SearchEd, QStringLiteral("Париж\n"));
    ASSERT_TRUE(f->view.SearchMode);
    f->importTableAction->setEnabled(true);
    f->importTableAction->trigger();
    EXPECT_EQ(dialogs.fileDialogs, 0);
}

TEST_F(Tables, AFileThatCannotBeReadChangesNothing)
{
    ASSERT_TRUE(ClickNode(*f, 2));
    const Sections before = f->Bank.Themes();
    QDir(folder.path()).mkdir(QStringLiteral("folder.csv"));
    for (const QString& name : { QStringLiteral("missing.csv"), QStringLiteral("folder.csv") }) {
        dialogs.fileNames = { FilePath(name) };
        dialogs.answers = { QMessageBox::Ok };
        ASSERT_TRUE(Choose(f->importTableAction));
        ASSERT_EQ(dialogs.messages.size(), 1u) << name.toStdString();
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(dialogs.messages[0].text.contains(FilePath(name))) << name.toStdString();
        dialogs.messages.clear();
        EXPECT_EQ(f->Bank.Themes(), before);
        EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
    }
    // A cancelled dialog asks nothing more.
    dialogs.fileNames = { QString() };
    ASSERT_TRUE(Choose(f->importTableAction));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(f->Bank.Themes(), before);
}

TEST_F(Tables, AnExportThatCannotBeWrittenSaysWhyAndLeavesTheOldFile)
{
    ASSERT_TRUE(ClickNode(*f, 1));
    WriteFile(QStringLiteral("old.tsv"), "old");
    dialogs.fileNames = { FilePath(QStringLiteral("old.tsv")) };
    dialogs.answers = { QMessageBox::Ok };
    {
        ScopedDiskRoom full(10);
        ASSERT_TRUE(Choose(f->exportTableAction));
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("на диске нет места")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(ReadFile(QStringLiteral("old.tsv")), QByteArray("old"));
}

} // namespace
} // namespace memoral::test
