// The table import and export as the user works them: through the menu "Файл", into and
// out of the section or the search hits the list shows.
#include "core/bank/questionfile.h"
#include "core/imports/kvtml.h"
#include "core/protect/cipher.h"
#include "core/system/atomicfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/progressdialog.h"
#include "gui/widgets/sectiontree.h"
#include "tests/support/catalogues.h"
#include "tests/support/diskseams.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/longreads.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/sectionchecks.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace memoral::test {
namespace {

// Gives each test a running program whose catalogue window is on screen, so imports and exports go
// through real menus while file dialogs and message boxes are answered from lists the test fills
// in beforehand. A test queues names in dialogs.fileNames and replies in dialogs.answers, picks
// the menu item, then looks at dialogs.messages, the sections in memory and the files in the
// fixture's folder. "Формулы" stands at index 3, behind the empty "Назад" at 2, so sections made
// below "Назад" push it back.
class Tables : public ProgramFixture
{
protected:
    // "Все"(0) › { Слова(1), Назад(2) }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Question and answer are enciphered with different passwords, the score is negative and
        // the question is unchecked, so the round trip shows what happens to each of these.
        TTest secret { EncipherText(Utf8ToCp1251("секретный вопрос"), "parole1"),
            EncipherText(Utf8ToCp1251("тайный ответ"), "parole22"), -3, false };
        // The texts are picked to strain a table format: quotes, a tab, a line break, a double
        // space, and in the last section beginnings such as "=", "-", "@" and "'=" that a
        // spreadsheet may read as a formula.
        StartOn({ Section("Все", 0),
            Section("Слова", 0,
                { Question("Франция", "Париж", 2), secret,
                    Question("Он сказал \"да\",\tи ушёл", "строка\r\nвторая", 7),
                    Question("пробелы  внутри", "и\tтабуляция", -1) }),
            Section("Назад", 0),
            Section("Формулы", 0, { Question("=СУММ(A1:A2)", "-1", 9), Question("'=", "@") }) });
        f = &Inside(*program->Form1);
        program->Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form1));
        // With the file gone, a questions.qls found later can only come from what the test itself
        // did; the tests that expect no save check that it is still absent.
        QFile::remove(FilePath(QStringLiteral("questions.qls")));
    }

    ::testing::AssertionResult Choose(TMenuItem* item)
    {
        return ChooseFromMenuBar(*program->Form1->menuBar(), { f->N1->menuAction(), item });
    }
    // The menu "Файл" opened with a click on its title: whether the two items are enabled.
    std::pair<bool, bool> TableItemsEnabled()
    {
        // The state is read while the menu is open, as the user would see it, and the menu is
        // closed again so that no popup stands in the way of the next click. The pair is import
        // first, export second. The wait uses EXPECT because ASSERT macros cannot be used in a
        // function that returns a value.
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
    // The index is a position at the time of the call: after an import that makes sections the
    // same number may mean another section.
    const TTheme& Shown(int section) const
    {
        return f->Bank.Themes()[static_cast<size_t>(section)];
    }

    // Null until SetUp() has started the program, and not owned here: it points at the inside of
    // the program's Form1.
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
    // One name for the file dialog and one reply for the box that reports the result.
    dialogs.fileNames = { FilePath(QStringLiteral("words.csv")) };
    dialogs.answers = { QMessageBox::Ok };
    // Created after words.csv is on the disk, so what it records begins with the import.
    ScopedFolderSync writes;
    ASSERT_TRUE(Choose(f->importTableAction));

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Добавлено вопросов: 3.\rПропущено строк: 1.\rСтрока 5: нет ответа."
                       "\rСтрок со знаками, которых нет в кодировке Windows-1251 (они заменены "
                       "на «?»): 1."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Импорт из таблицы"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    // The empty score cell and the "0" both give the score that Question() has by default. The
    // bare LF inside the quoted cell becomes CR LF, and the quotes doubled for CSV become single
    // again.
    const Sections expected { Section("Назад", 0,
        { Question("Столица, Италии", "Рим", 4), Question("Он сказал \"да\"", "первая\r\nвторая"),
            Question("Число ?", "3.14") }) };
    EXPECT_EQ(Shown(2), expected[0]);
    EXPECT_EQ(f->ListModel->rowCount(), 3);
    // One write, of "questions.qls", with the new questions.
    EXPECT_EQ(writes.Folders().size(), 1);
    // Read back from the disk, so the check does not rest on the sections in memory. Still four
    // sections: a plain table adds questions and makes no section.
    Sections saved;
    LoadBankFile(FilePath(QStringLiteral("questions.qls")), saved);
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[2], expected[0]);
}

TEST_F(Tables, WhatIsExportedComesBackIntoAnEmptySection)
{
    ASSERT_TRUE(ClickNode(*f, 1));
    // The name is new, so the export asks nothing and no reply is queued; the reply further down
    // is for the import's result box.
    dialogs.fileNames = { FilePath(QStringLiteral("words.tsv")) };
    ASSERT_TRUE(Choose(f->exportTableAction));
    ASSERT_TRUE(ClickNode(*f, 2));
    dialogs.fileNames = { FilePath(QStringLiteral("words.tsv")) };
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(Choose(f->importTableAction));

    // Nothing but the count: no line skipped and no character replaced, although the texts hold a
    // tab, quotes and a line break, which are what separates cells and lines in the file.
    EXPECT_EQ(dialogs.messages.at(0).text, QStringLiteral("Добавлено вопросов: 4."));
    ASSERT_EQ(Shown(2).Tests.size(), Shown(1).Tests.size());
    // Compared field by field because whole questions would differ: the enciphered one is
    // unchecked in section 1 and comes back checked.
    for (size_t i = 0; i < Shown(1).Tests.size(); ++i) {
        EXPECT_EQ(Shown(2).Tests[i].Que, Shown(1).Tests[i].Que) << i;
        EXPECT_EQ(Shown(2).Tests[i].Ans, Shown(1).Tests[i].Ans) << i;
        EXPECT_EQ(Shown(2).Tests[i].Sco, Shown(1).Tests[i].Sco) << i;
        EXPECT_TRUE(Shown(2).Tests[i].Ena) << i; // added as checked
    }
    // The export writes the enciphered text as it is stored, without asking for a password, and
    // the import must bring it back still recognisable as enciphered.
    EXPECT_TRUE(IsEnciphered(Shown(2).Tests[1].Que));
}

TEST_F(Tables, TheExportInSearchModeWritesTheHits)
{
    ASSERT_TRUE(ClickNode(*f, 1));
    f->N42->trigger();
    TypeText(f->SearchEd, QStringLiteral("Франция\n"));
    // Checked before going on, because both the menu's state and the source of the export depend
    // on it.
    ASSERT_TRUE(f->view.SearchMode);
    // A section was chosen before the search, yet the import is off: hits may come from several
    // sections, so the list no longer stands for one place to add to.
    EXPECT_EQ(TableItemsEnabled(), std::make_pair(false, true));
    dialogs.fileNames = { FilePath(QStringLiteral("hits.tsv")) };
    ASSERT_TRUE(Choose(f->exportTableAction));
    // Only the hit is written, not the other three questions of the section chosen before. The
    // tab-separated form has a heading, LF line ends and no byte-order mark.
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
    // QAction::trigger() does nothing on a disabled action, so the item is enabled by hand: what
    // has to stop the import now is its own check, not the state of the menu.
    f->importTableAction->setEnabled(true);
    f->importTableAction->trigger();
    EXPECT_EQ(dialogs.fileDialogs, 0);
}

TEST_F(Tables, AFileThatCannotBeReadChangesNothing)
{
    ASSERT_TRUE(ClickNode(*f, 2));
    // A copy, so that it keeps the state before the import whatever happens to the catalogue.
    const Sections before = f->Bank.Themes();
    // Two ways to fail: a name that does not exist, and one that exists but is a folder and cannot
    // be read as a file.
    QDir(folder.path()).mkdir(QStringLiteral("folder.csv"));
    for (const QString& name : { QStringLiteral("missing.csv"), QStringLiteral("folder.csv") }) {
        dialogs.fileNames = { FilePath(name) };
        dialogs.answers = { QMessageBox::Ok };
        ASSERT_TRUE(Choose(f->importTableAction));
        ASSERT_EQ(dialogs.messages.size(), 1u) << name.toStdString();
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(dialogs.messages[0].text.contains(FilePath(name))) << name.toStdString();
        // Messages pile up over the test, and the next pass again expects exactly one.
        dialogs.messages.clear();
        EXPECT_EQ(f->Bank.Themes(), before);
        EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
    }
    // A cancelled dialog asks nothing more.
    dialogs.fileNames = { QString() };
    // An empty name from the file dialog stands for its cancel button: no error box, unlike a name
    // that cannot be opened.
    ASSERT_TRUE(Choose(f->importTableAction));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(f->Bank.Themes(), before);
}

TEST_F(Tables, AnExportThatCannotBeWrittenSaysWhyAndLeavesTheOldFile)
{
    ASSERT_TRUE(ClickNode(*f, 1));
    WriteFile(QStringLiteral("old.tsv"), "old");
    dialogs.fileNames = { FilePath(QStringLiteral("old.tsv")) };
    // Replace it, then the error box.
    dialogs.answers = { QMessageBox::Yes, QMessageBox::Ok };
    {
        // The limit holds only inside this block, so the checks below run with the disk back to
        // normal.
        ScopedDiskRoom full(10);
        ASSERT_TRUE(Choose(f->exportTableAction));
    }
    // First the question about replacing, then the error.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("на диске нет места")))
        << dialogs.messages[1].text.toStdString();
    // Agreeing to the replacement must not cost the old file when the writing fails, so the export
    // may not empty or remove it before the new contents are complete.
    EXPECT_EQ(ReadFile(QStringLiteral("old.tsv")), QByteArray("old"));
}

TEST_F(Tables, AnExportAsksBeforeItReplacesAFile)
{
    ASSERT_TRUE(ClickNode(*f, 3));
    WriteFile(QStringLiteral("old.csv"), "old");
    dialogs.fileNames = { FilePath(QStringLiteral("old.csv")) };
    dialogs.answers = { QMessageBox::No };
    ASSERT_TRUE(Choose(f->exportTableAction));
    // After "No" there is no second message: the export ends there, and the file is compared below
    // to show that it was not touched.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Файл «%1» уже существует.\rЗаменить его?")
            .arg(FilePath(QStringLiteral("old.csv"))));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Экспорт в таблицу"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Question);
    // "No" is the default, so a hasty Enter does not overwrite a file.
    EXPECT_EQ(dialogs.messages[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(ReadFile(QStringLiteral("old.csv")), QByteArray("old"));

    dialogs.messages.clear();
    dialogs.fileNames = { FilePath(QStringLiteral("old.csv")) };
    dialogs.answers = { QMessageBox::Yes };
    ASSERT_TRUE(Choose(f->exportTableAction));
    // The old contents were plain "old", so a byte-order mark at the start shows that the file was
    // really replaced.
    EXPECT_TRUE(ReadFile(QStringLiteral("old.csv")).startsWith("\xEF\xBB\xBF"));
    // A new name asks nothing.
    dialogs.messages.clear();
    dialogs.fileNames = { FilePath(QStringLiteral("new.csv")) };
    ASSERT_TRUE(Choose(f->exportTableAction));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(FileExists(QStringLiteral("new.csv")));
}

// One export of section 3 under a given file name. The section stays the same in all cases, so any
// difference in the output comes from the suffix.
struct ExportCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    // A name within the fixture's folder, where no such file exists yet, so no question about
    // replacing comes up.
    const char* file;
    // What the file holds, as UTF-8 (KVTML: its entries read back).
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExportCase. Without it a failure would show the bytes of the struct, which are only pointers.
void PrintTo(const ExportCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface rather than TestWithParam: Tables already derives from testing::Test, and
// TestWithParam would bring in a second such base.
class TableExports : public Tables, public ::testing::WithParamInterface<ExportCase>
{
};

// The suffix of the chosen name says what is written.
TEST_P(TableExports, WriteWhatTheSuffixSays)
{
    ASSERT_TRUE(ClickNode(*f, 3));
    dialogs.fileNames = { FilePath(QString::fromUtf8(GetParam().file)) };
    ASSERT_TRUE(Choose(f->exportTableAction));
    const QByteArray bytes = ReadFile(QString::fromUtf8(GetParam().file));
    // KVTML is compared by what it means, not by its bytes, so the layout of the XML may change
    // freely.
    if (QString::fromUtf8(GetParam().file).endsWith(QStringLiteral(".kvtml"))) {
        const Imported read = ReadKvtml(bytes);
        QStringList entries;
        for (const ImportedSection& section : read.sections) {
            // Each entry is written as first lesson name/depth of the path: question=answer score.
            // "Формулы/1: =СУММ(A1:A2)=-1 7" is thus the question "=СУММ(A1:A2)" with the answer
            // "-1" and the score 7, in a lesson at the top level. An empty path means an entry
            // outside any lesson and has no first name to read.
            for (const TTest& q : section.questions)
                entries.push_back(
                    QStringLiteral("%1/%2: %3=%4 %5")
                        .arg(section.path.empty() ? QString() : FromCp1251(section.path[0]))
                        .arg(section.path.size())
                        .arg(FromCp1251(q.Que), FromCp1251(q.Ans))
                        .arg(q.Sco));
        }
        EXPECT_EQ(entries.join(u'|'), QString::fromUtf8(GetParam().expected));
        return;
    }
    // Compared byte for byte, so a stray byte-order mark or a CR in the tab-separated forms would
    // fail the test.
    EXPECT_EQ(bytes, QByteArray(GetParam().expected));
}

// In CSV "-1" becomes "'-1" and "@" becomes "'@", while the score 9 stays bare. The text "'="
// becomes "''=": left alone, it would look the same as a guarded "=". The tab-separated forms
// carry no guard at all.
INSTANTIATE_TEST_SUITE_P(Suffixes, TableExports,
    ::testing::Values(
        // Commas, the byte-order mark, and the guard before what a spreadsheet takes for a
        // formula.
        ExportCase {
            "Csv", "f.csv", "\xEF\xBB\xBFВопрос,Ответ,Счет\n'=СУММ(A1:A2),'-1,9\n''=,'@,0\n" },
        ExportCase { "CsvInCapitals", "F.CSV",
            "\xEF\xBB\xBFВопрос,Ответ,Счет\n'=СУММ(A1:A2),'-1,9\n''=,'@,0\n" },
        ExportCase { "Tsv", "f.tsv", "Вопрос\tОтвет\tСчет\n=СУММ(A1:A2)\t-1\t9\n'=\t@\t0\n" },
        ExportCase { "Txt", "f.txt", "Вопрос\tОтвет\tСчет\n=СУММ(A1:A2)\t-1\t9\n'=\t@\t0\n" },
        // One lesson named after the section; the score of 9 as the highest grade, 7.
        ExportCase { "Kvtml", "f.kvtml", "Формулы/1: =СУММ(A1:A2)=-1 7|Формулы/1: '==@ 0" }),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

TEST_F(Tables, TheKvtmlOfSearchHitsIsTitledSo)
{
    // No section is chosen first, so there is no section name the title could fall back on. The
    // title expected is what TForm1::QuestionListName() gives in search mode.
    f->N42->trigger();
    TypeText(f->SearchEd, QStringLiteral("Франция\n"));
    ASSERT_TRUE(f->view.SearchMode);
    dialogs.fileNames = { FilePath(QStringLiteral("hits.kvtml")) };
    ASSERT_TRUE(Choose(f->exportTableAction));
    const QString text = QString::fromUtf8(ReadFile(QStringLiteral("hits.kvtml")));
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Результаты поиска</title>")))
        << text.toStdString();
    EXPECT_EQ(ReadKvtml(ReadFile(QStringLiteral("hits.kvtml"))).QuestionCount(), 1u);
}

// "Все"(0) › { Слова(1) › { Глаголы(2) › Неправильные(3), Числа(4) }, Назад(5), Формулы(6) }
TEST_F(Tables, AKvtmlFilesLessonsBecomeSectionsBelowTheCurrentOne)
{
    ASSERT_TRUE(ClickNode(*f, 1));
    // Entries 1 and 2 lie in a lesson, entry 3 in a lesson within it, and entry 4 in a second
    // lesson. Entry 5 is in no lesson and goes to the chosen section. Entry 6 has no answer and is
    // skipped although a lesson names it. The line break inside "be was" is part of the raw string
    // and reaches the file.
    WriteFile(QStringLiteral("lessons.kvtml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
 <information><title>Слова</title></information>
 <identifiers><identifier id="0"/><identifier id="1"/></identifiers>
 <entries>
  <entry id="1"><translation id="0"><text>идти</text></translation>
   <translation id="1"><text>go</text><grade fromid="0"><currentgrade>2</currentgrade></grade>
   </translation></entry>
  <entry id="2"><translation id="0"><text>бежать</text></translation>
   <translation id="1"><text>run</text></translation></entry>
  <entry id="3"><translation id="0"><text>быть</text></translation>
   <translation id="1"><text>be
was</text></translation></entry>
  <entry id="4"><translation id="0"><text>один</text></translation>
   <translation id="1"><text>one</text></translation></entry>
  <entry id="5"><translation id="0"><text>без урока</text></translation>
   <translation id="1"><text>loose</text></translation></entry>
  <entry id="6"><translation id="0"><text>без ответа</text></translation></entry>
 </entries>
 <lessons>
  <container><name>Глаголы</name><entry id="1"/><entry id="2"/>
   <container><name>Неправильные</name><entry id="3"/><entry id="6"/></container>
  </container>
  <container><name>Числа</name><entry id="4"/></container>
 </lessons>
</kvtml>
)");
    dialogs.fileNames = { FilePath(QStringLiteral("lessons.kvtml")) };
    dialogs.answers = { QMessageBox::Ok };
    ScopedFolderSync writes;
    ASSERT_TRUE(Choose(f->importTableAction));

    ASSERT_EQ(dialogs.messages.size(), 1u);
    // 2 + 1 + 1 + 1 makes the 5 added. "Неправильные" counts 1, not 2, since the skipped entry 6
    // is left out of its number. Nested sections are shown with their path from the chosen section
    // down.
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Добавлено вопросов: 5.\rРаздел «Глаголы»: 2.\rРаздел «Глаголы › "
                       "Неправильные»: 1.\rРаздел «Числа»: 1.\rВ выбранный раздел: 1."
                       "\rПропущено записей: 1.\rЗапись 6: нет ответа."));
    // Each section stands directly before its subsections, so the three new ones go in after
    // "Слова" and move "Назад" from 2 to 5 and "Формулы" from 3 to 6.
    EXPECT_EQ(Names(f->Bank.Themes()),
        (QStringList { "Все", "Слова", "Глаголы", "Неправильные", "Числа", "Назад", "Формулы" }));
    // Root is the index of the parent: both lessons at the top hang on "Слова" (1), the nested one
    // on "Глаголы" (2), and "Назад" still belongs to 0 after its move.
    EXPECT_EQ(f->Bank.Themes()[2].Root, 1);
    EXPECT_EQ(f->Bank.Themes()[3].Root, 2);
    EXPECT_EQ(f->Bank.Themes()[4].Root, 1);
    EXPECT_EQ(f->Bank.Themes()[5].Root, 0);
    EXPECT_EQ(Shown(2).Tests,
        (std::vector<TTest> { Question("идти", "go", 2), Question("бежать", "run") }));
    EXPECT_EQ(Shown(3).Tests, std::vector<TTest> { Question("быть", "be\r\nwas") });
    // New questions go behind those the section already had.
    EXPECT_EQ(Shown(1).Tests.back(), Question("без урока", "loose"));
    // The tree, the sections and the combo box in Form2 all go by position, so each must have
    // taken in the new sections at the same places.
    EXPECT_TRUE(InStep(*f->TreeView1, f->Bank.Themes(), *program->Form2->ComboBox1));
    // The list still shows the chosen section, now with its one new question, and the tree
    // is open on the new sections.
    EXPECT_EQ(f->catalogueView->CurrentSection(), 1);
    EXPECT_EQ(f->ListModel->rowCount(), 5);
    EXPECT_TRUE(f->TreeView1->Node(1)->isExpanded());
    EXPECT_TRUE(f->TreeView1->Node(2)->isExpanded());
    // One write, of "questions.qls", with all of it.
    EXPECT_EQ(writes.Folders().size(), 1);
    Sections saved;
    LoadBankFile(FilePath(QStringLiteral("questions.qls")), saved);
    EXPECT_EQ(saved, f->Bank.Themes());
}

TEST_F(Tables, AnAnkiTextExportsDecksBecomeSections)
{
    ASSERT_TRUE(ClickNode(*f, 2));
    WriteFile(QStringLiteral("anki.txt"),
        "#separator:tab\n#html:true\n#deck column:3\n#notetype column:4\n"
        "chat<br>кот\t<b>кошка</b> &amp; co\tЯзыки::Французский\tBasic\n"
        "{{c1::Paris}} is in {{c2::France}}\t\tЯзыки\tCloze\n"
        "chien<img src=\"dog.jpg\">\tсобака[sound:dog.mp3]\tЯзыки::Французский\tBasic\n");
    dialogs.fileNames = { FilePath(QStringLiteral("anki.txt")) };
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(Choose(f->importTableAction));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Three notes give four questions, because the note with two gaps makes one question for each.
    // Its empty second field does not count as a missing answer. The note with both a picture and
    // a sound counts once as a note with media, and its text is still added.
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Добавлено вопросов: 4.\rРаздел «Языки»: 2.\rРаздел «Языки › "
                       "Французский»: 2.\rЗаметок с картинками, звуками или видео: 1 (сами "
                       "файлы не переносятся)."));
    // "Языки::Французский" is a path of two sections. The first note already names the inner deck,
    // and the later note for "Языки" alone joins the section made on the way instead of making
    // another.
    EXPECT_EQ(Names(f->Bank.Themes()),
        (QStringList { "Все", "Слова", "Назад", "Языки", "Французский", "Формулы" }));
    EXPECT_EQ(Shown(4).Tests,
        (std::vector<TTest> {
            Question("chat\r\nкот", "кошка & co"), Question("chien", "собака") }));
    // For each gap the question hides that gap and shows the text of the other.
    EXPECT_EQ(Shown(3).Tests,
        (std::vector<TTest> {
            Question("[...] is in France", "Paris"), Question("Paris is in [...]", "France") }));
    EXPECT_TRUE(InStep(*f->TreeView1, f->Bank.Themes(), *program->Form2->ComboBox1));
}

// The sections behind the new ones move: a running quiz takes its lists afresh, so every
// checked question comes, the new one among them, and none twice.
TEST_F(Tables, AnImportThatMakesSectionsMidQuizIsAskedFromTheCatalogueAsItIsNow)
{
    std::vector<std::string> asked;
    // The cast is unchecked: it holds only as long as the quiz's window is the only kind that
    // reaches this callback.
    dialogs.onModal = [&asked](QWidget& window) {
        asked.push_back(static_cast<TForm3&>(window).showing.ShownQuestion);
        return 0;
    };
    ASSERT_TRUE(program->Form1->StartQuiz());
    // The timer is stopped and its handler called directly, so questions come exactly when the
    // test wants them and no real timeout slips in between.
    const auto tick = [this] {
        f->Timer1->stop();
        f->quizControl->Timer1Timer();
    };
    // One question before the import, so the quiz already has lists made with the old section
    // numbers; without it there would be nothing out of date to rebuild.
    tick();
    ASSERT_TRUE(ClickNode(*f, 2));
    WriteFile(QStringLiteral("lesson.kvtml"),
        "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><entries><entry id=\"1\">"
        "<translation id=\"0\"><text>новый</text></translation><translation id=\"1\">"
        "<text>new</text></translation></entry></entries><lessons><container><name>Урок</name>"
        "<entry id=\"1\"/></container></lessons></kvtml>");
    dialogs.fileNames = { FilePath(QStringLiteral("lesson.kvtml")) };
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(Choose(f->importTableAction));
    ASSERT_EQ(
        Names(f->Bank.Themes()), (QStringList { "Все", "Слова", "Назад", "Урок", "Формулы" }));
    // The question asked before the import is forgotten: the lists start afresh, so it is due
    // again.
    asked.clear();
    // Six is the number of checked questions now: three in "Слова", where the enciphered one is
    // unchecked, one in "Урок" and two in "Формулы".
    for (int i = 0; i < 6; ++i)
        tick();
    std::vector<std::string> expected;
    // "Формулы" has moved from 3 to 4; section 2 is left out because it is still empty.
    for (const int section : { 1, 3, 4 }) {
        for (const TTest& question : Shown(section).Tests) {
            if (question.Ena)
                expected.push_back(question.Que);
        }
    }
    // The order of a quiz is random, so both lists are sorted. Sorting keeps repeats, so a
    // question asked twice in place of another would still show.
    std::sort(asked.begin(), asked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected);
}

TEST_F(Tables, ACancelledImportChangesNothing)
{
    ASSERT_TRUE(ClickNode(*f, 2));
    WriteFile(QStringLiteral("words.tsv"), "один\tone\nдва\ttwo\n");
    const Sections before = f->Bank.Themes();
    // Holds the read back, so that the import lasts long enough for the progress dialog to come
    // up. Nothing in this test calls Release(): the cancel has to end the import.
    ReadHold hold;
    OnProgressDialog cancel([](ProgressDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Импорт из таблицы"));
        EXPECT_EQ(dialog.Label->text(), QStringLiteral("Чтение файла «words.tsv»…"));
        PointerMove(dialog.CancelButton, dialog.CancelButton->rect().center());
        PointerClick(dialog.CancelButton, dialog.CancelButton->rect().center());
    });
    // No reply is queued, since a cancelled import must not report a result.
    dialogs.fileNames = { FilePath(QStringLiteral("words.tsv")) };
    ASSERT_TRUE(Choose(f->importTableAction));
    // Shows that the cancel really went through the dialog and that the import did not end some
    // other way.
    EXPECT_TRUE(cancel.Shown());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(f->Bank.Themes(), before);
    EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
    EXPECT_EQ(f->ListModel->rowCount(), 0);
}

TEST_F(Tables, TheWindowServesItsEventsWhileALongImportReads)
{
    ASSERT_TRUE(ClickNode(*f, 2));
    WriteFile(QStringLiteral("words.tsv"), "один\tone\nдва\ttwo\n");
    ReadHold hold;
    // Both flags are set only in the callback below, so they also prove that it ran.
    bool heldMeanwhile = false;
    bool paintedMeanwhile = false;
    OnProgressDialog watch([&](ProgressDialog&) {
        // This runs from the window thread's event loop while the read is held.
        heldMeanwhile = hold.Reached() && f->Bank.Themes()[2].Tests.empty();
        // repaint() paints at once instead of queueing an update, so the tree is drawn while the
        // file is still being read.
        f->TreeView1->viewport()->repaint();
        paintedMeanwhile = true;
        // Lets the read finish; from here the import goes on to its result box and Choose() can
        // return.
        hold.Release();
    });
    dialogs.fileNames = { FilePath(QStringLiteral("words.tsv")) };
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(Choose(f->importTableAction));
    EXPECT_TRUE(heldMeanwhile);
    EXPECT_TRUE(paintedMeanwhile);
    EXPECT_EQ(dialogs.messages.at(0).text, QStringLiteral("Добавлено вопросов: 2."));
    EXPECT_EQ(Shown(2).Tests.size(), 2u);
}

} // namespace
} // namespace memoral::test
