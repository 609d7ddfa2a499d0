/*
 * Runs the whole program in a test folder and checks what start-up, the file commands, the
 * snapshot save and the exit do to the catalogue, the views and the files on disk. A test usually
 * writes its files, calls Start, queues file names and button answers in dialogs, triggers a menu
 * item, then compares memory, tree, section list and disk. Files that start-up is to read must be
 * written before Start. Snapshot saves run in the background, so a test waits for them before it
 * looks at their files.
 */
#include "core/bank/questionfile.h"
#include "core/bank/snapshotsave.h"
#include "core/bank/workingfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/cataloguefiles.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/progressdialog.h"
#include "gui/widgets/sectiontree.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/longreads.h"
#include "tests/support/programfixture.h"
#include "tests/support/sectionchecks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

namespace memoral::test {
namespace {

// Adds to the program fixture the means to write a catalogue file, read one back, and collect the
// names shown in the tree and the section list in a form that compares directly with Names(...).
class Persistence : public ProgramFixture
{
protected:
    void TearDown() override
    {
        // A snapshot save may still be writing when the test body ends, so it is waited for before
        // the base class tears down. The check covers a test that ended with no program.
        if (program)
            program->SnapshotSaves().WaitForAll();
        ProgramFixture::TearDown();
    }

    QString Prepare(const QString& name, const Sections& sections)
    {
        // The file is written by the program's own SaveBank, so it is well formed; tests of
        // damaged files use WriteFile with raw text instead.
        const QString path = FilePath(name);
        SaveBank(sections, path);
        return path;
    }

    static Sections Load(const QString& path)
    {
        // Reading into a fresh Sections means a comparison sees only what the file holds, nothing
        // of the running catalogue.
        Sections loaded;
        LoadBankFile(path, loaded);
        return loaded;
    }

    static QStringList TreeNames(const TForm1Parts& form)
    {
        QStringList names;
        // Nodes are numbered from top to bottom with children right after their parent, the same
        // order the catalogue keeps its sections in, so equal lists mean that tree and catalogue
        // are in step.
        for (int i = 0; i < form.TreeView1->NodeCount(); ++i)
            names.push_back(form.TreeView1->Node(i)->text());
        return names;
    }

    QStringList SectionListNames() const
    {
        QStringList names;
        // The section list belongs to another form, Form2, so comparing it shows that a change
        // reached beyond the catalogue window.
        const QComboBox& list = *program->Form2->ComboBox1;
        for (int i = 0; i < list.count(); ++i)
            names.push_back(list.itemText(i));
        return names;
    }

    static Sections TwoSections()
    {
        // The values differ on purpose from one question to the next, so a field lost on the way
        // to disk and back breaks the equality. The last question is disabled, which the tick test
        // at the end relies on.
        return { Section("Английский", 0, { Question("дом", "house", 3), Question("кот", "cat") }),
            Section("Глаголы", 0, { Question("идти", "go", -2, false) }) };
    }
};

TEST_F(Persistence, StartUpReadsTheWorkingFileBuildsTheTreeAndWritesNothing)
{
    Prepare(QStringLiteral("questions.qls"), TwoSections());
    // Raw bytes are kept rather than parsed sections, so even a rewrite with equal contents but
    // another layout would be noticed.
    const QByteArray before = ReadFile(QStringLiteral("questions.qls"));
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    EXPECT_EQ(form.Bank.Themes(), TwoSections());
    EXPECT_EQ(TreeNames(form), Names(TwoSections()));
    EXPECT_EQ(SectionListNames(), Names(TwoSections()));
    EXPECT_TRUE(form.TreeView1->Node(0)->isExpanded());
    // The root has two questions, yet no row is shown: start-up rebuilds the tree but does not
    // call RefreshQuestionList.
    EXPECT_EQ(form.ListModel->rowCount(), 0);
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls")), before);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A file written elsewhere names C's parent A after B: the tree shows C under A, and the
// catalogue takes the tree's order, so a command on the node "C" reaches section C.
TEST_F(Persistence, AFileWithParentsOutOfOrderIsTakenInTheTreesOrder)
{
    // C gives 1 as its parent, the index of A, although B stands between them. Loading turns the
    // order 0, 1, 2, 3 into Все, A, C, B, and the parent index has to follow its section.
    Prepare(QStringLiteral("questions.qls"),
        { Section("Все", 0), Section("A", 0), Section("B", 0, { Question("b", "1") }),
            Section("C", 1, { Question("c", "2") }) });
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    EXPECT_TRUE(InStep(*form.TreeView1, form.Bank.Themes(), *program->Form2->ComboBox1));
    EXPECT_EQ(Names(form.Bank.Themes()), (QStringList { "Все", "A", "C", "B" }));
    // Node 2 is C. Had the catalogue kept the file's order, index 2 would be B and the list would
    // show "b" instead of "c".
    form.TreeView1->setCurrentItem(form.TreeView1->Node(2));
    ASSERT_EQ(form.ListModel->rowCount(), 1);
    EXPECT_EQ(form.ListModel->Row(0).Que, "c");
}

TEST_F(Persistence, UnreadableWorkingFileIsKeptAsideAndTheProgramStartsEmpty)
{
    // The text stops inside a tag, so the XML parser must fail.
    const QByteArray broken = "<?xml version=\"1.0\"?><Interrogation><t Name=\"x\"";
    WriteFile(QStringLiteral("questions.qls"), broken);
    // The answer is queued before Start because the error box appears while the program is
    // starting.
    dialogs.answers = { QMessageBox::Ok }; // the error box
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("questions.qls.bad")));
    // After the failed read the catalogue still has its root section, so section 0 exists for the
    // views and commands.
    EXPECT_EQ(form.Bank.SectionCount(), 1);
    EXPECT_EQ(form.Bank.Themes()[0].Name, RootSectionName);
    EXPECT_EQ(form.TreeView1->NodeCount(), 1);
    EXPECT_TRUE(program->Form1->isVisible());
    // The bytes match the broken file exactly, so it was put aside as it was and can still be
    // repaired by hand.
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls.bad")), broken);
    // The exit writes a new working file; the kept one stays.
    EXPECT_TRUE(program->Form1->close());
    EXPECT_TRUE(ReadFile(QStringLiteral("questions.qls")).contains("Interrogation"));
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls.bad")), broken);
}

// No working file is prepared, so IsEmptyCatalogue holds and N2Click goes straight to reading. The
// file's first section then takes the place of the default root, name included.
TEST_F(Persistence, OpenOfAnEmptyCatalogueAsksNothingAndShowsTheFilesRoot)
{
    const QString path = Prepare(QStringLiteral("mine.xml"), TwoSections());
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    dialogs.fileNames = { path };
    form.N2->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("Файлы опросов (XML) (*.xml)"));
    EXPECT_EQ(dialogs.lastSuffix, QStringLiteral("xml"));
    EXPECT_EQ(form.Bank.Themes(), TwoSections());
    EXPECT_EQ(form.TreeView1->Node(0)->text(), QStringLiteral("Английский"));
    EXPECT_EQ(form.catalogueView->CurrentSection(), 0);
    // Two rows are the questions of section 0, filled by RefreshQuestionList(0); start-up alone
    // would leave the list empty.
    EXPECT_EQ(form.ListModel->rowCount(), 2);
    EXPECT_EQ(SectionListNames(), Names(TwoSections()));
    // The working file did not exist before the command; it holds the opened catalogue as soon as
    // the trigger returns, with no wait for the exit.
    EXPECT_EQ(Load(FilePath(QStringLiteral("questions.qls"))), TwoSections());
}

TEST_F(Persistence, OpenOverAFilledCatalogueAsksFirst)
{
    const QString path = Prepare(QStringLiteral("mine.xml"), TwoSections());
    // A single question in the root is enough for the catalogue to count as filled.
    const Sections current { Section("Все", 0, { Question("старый", "old") }) };
    Prepare(QStringLiteral("questions.qls"), current);
    Start();
    TForm1Parts& form = Inside(*program->Form1);

    dialogs.fileNames = { path };
    // The first round answers No and must leave everything in place; the second repeats the same
    // choice with Yes. Both queues are filled again for it.
    dialogs.answers = { QMessageBox::No };
    form.N2->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ShownMessage& asked = dialogs.messages[0];
    EXPECT_EQ(asked.text,
        QStringLiteral("При загрузке все несохраненые данные будут потеряны.\rПродолжить?"));
    EXPECT_EQ(asked.caption, QString());
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(form.Bank.Themes(), current);

    dialogs.fileNames = { path };
    dialogs.answers = { QMessageBox::Yes };
    form.N2->trigger();
    EXPECT_EQ(form.Bank.Themes(), TwoSections());
}

TEST_F(Persistence, FailedOpenLeavesTheCatalogueTreeAndFilesAsTheyWere)
{
    const QString bad = FilePath(QStringLiteral("bad.xml"));
    // This is well-formed XML whose section announces five questions and holds none, so the
    // failure comes from checking the contents, not from the parser.
    WriteFile(QStringLiteral("bad.xml"),
        "<?xml version=\"1.0\"?><Interrogation><t Name=\"x\" Size=\"5\" "
        "Root=\"0\"/></Interrogation>");
    Prepare(QStringLiteral("questions.qls"), TwoSections());
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    const QByteArray working = ReadFile(QStringLiteral("questions.qls"));
    dialogs.fileNames = { bad };
    // Yes goes to the question about losing changes, Ok to the error box that follows. The read
    // throws before AdoptLoadBuffer, which is why tree, section list and working file can all be
    // compared with their old state.
    dialogs.answers = { QMessageBox::Yes, QMessageBox::Ok };
    form.N2->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u); // the question, then the error
    EXPECT_EQ(dialogs.messages[1].icon, QMessageBox::Critical);
    EXPECT_EQ(form.Bank.Themes(), TwoSections());
    EXPECT_EQ(TreeNames(form), Names(TwoSections()));
    EXPECT_EQ(SectionListNames(), Names(TwoSections()));
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls")), working);
}

TEST_F(Persistence, FileWithoutSectionsOpensAsTheRootSection)
{
    // The root element is there but has no sections. Opening it is no error, and the catalogue
    // must not end up with zero sections, since the code refers to section 0 directly.
    WriteFile(QStringLiteral("none.xml"), "<?xml version=\"1.0\"?><Interrogation/>");
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    dialogs.fileNames = { FilePath(QStringLiteral("none.xml")) };
    form.N2->trigger();
    ASSERT_EQ(form.Bank.SectionCount(), 1);
    EXPECT_EQ(form.Bank.Themes()[0].Name, RootSectionName);
    EXPECT_EQ(form.TreeView1->NodeCount(), 1);
}

TEST_F(Persistence, CancelledOrMissingChoiceDoesNothing)
{
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    // Both commands get an empty path, as after a cancel, and then the path of a file that does
    // not exist. IsFile refuses each, so two commands with two choices give four file dialogs and
    // no message box.
    for (QAction* command : { static_cast<QAction*>(form.N2), static_cast<QAction*>(form.N30) }) {
        dialogs.fileNames = { QString() };
        command->trigger();
        dialogs.fileNames = { FilePath(QStringLiteral("absent.xml")) };
        command->trigger();
    }
    EXPECT_EQ(dialogs.fileDialogs, 4);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.Bank.SectionCount(), 1);
    EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
}

TEST_F(Persistence, SaveWritesTheChosenFileAndLeavesTheWorkingFileAlone)
{
    Prepare(QStringLiteral("questions.qls"), TwoSections());
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    const QByteArray working = ReadFile(QStringLiteral("questions.qls"));
    // The target already exists, so a successful load afterwards proves that its old contents were
    // replaced, not kept or added to.
    WriteFile(QStringLiteral("copy.xml"), "old contents");
    dialogs.fileNames = { FilePath(QStringLiteral("copy.xml")) };
    form.N3->trigger();
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("Файл опросов (XML) (*.xml)"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Load(FilePath(QStringLiteral("copy.xml"))), TwoSections());
    // N3Click does not tell the working file saver, so these bytes must not change.
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls")), working);
}

TEST_F(Persistence, FailedSaveReportsTheErrorAndKeepsTheCatalogue)
{
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    // A folder with the target's name makes the write fail. N3Click refuses only an empty path, so
    // the choice does reach SaveBank.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.xml")));
    dialogs.fileNames = { FilePath(QStringLiteral("taken.xml")) };
    dialogs.answers = { QMessageBox::Ok }; // the error box
    form.N3->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(form.Bank.SectionCount(), 1);
}

TEST_F(Persistence, MergeAddsEverySectionOfTheFileUnderTheRoot)
{
    // Два has parent 1, so this catalogue is nested, and the merge must leave that link as it is.
    const Sections current { Section("Все", 0), Section("Один", 0), Section("Два", 1) };
    Prepare(QStringLiteral("questions.qls"), current);
    const Sections file { Section("Все", 0, { Question("a", "1"), Question("b", "2") }),
        Section("Дочерний", 0, { Question("c", "3") }) };
    const QString path = Prepare(QStringLiteral("merge.xml"), file);
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    dialogs.fileNames = { path };
    form.N30->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    // Three sections plus two from the file make five, and the new ones take indices 3 and 4. The
    // file's own root becomes an ordinary section under the catalogue's root, although both are
    // called Все.
    ASSERT_EQ(form.Bank.SectionCount(), 5);
    EXPECT_EQ(Names(form.Bank.Themes()), (QStringList { "Все", "Один", "Два", "Все", "Дочерний" }));
    EXPECT_EQ(form.Bank.Themes()[3].Size(), 2);
    EXPECT_EQ(form.Bank.Themes()[4].Size(), 1);
    EXPECT_EQ(form.Bank.Themes()[3].Root, 0);
    EXPECT_EQ(form.Bank.Themes()[4].Root, 0);
    EXPECT_EQ(form.Bank.Themes()[2].Root, 1);
    // The three children are Один and the two merged sections; Два stays one level deeper, under
    // Один.
    EXPECT_EQ(form.TreeView1->Node(0)->childCount(), 3);
    EXPECT_EQ(Load(FilePath(QStringLiteral("questions.qls"))), form.Bank.Themes());

    // A merged section owns its questions.
    TTest changed = form.Bank.Themes()[3].Tests[0];
    changed.Que = "changed";
    // The address { 3, 0 } is the first question of the first merged section. The neighbouring
    // section 4 is checked afterwards, so an edit that leaked into it would show.
    ASSERT_TRUE(form.Bank.SetQuestion({ 3, 0 }, changed));
    EXPECT_EQ(form.Bank.Themes()[4].Tests[0].Que, "c");
}

TEST_F(Persistence, MergeOfABadOrEmptyFileChangesNothing)
{
    Prepare(QStringLiteral("questions.qls"), TwoSections());
    WriteFile(QStringLiteral("none.xml"), "<?xml version=\"1.0\"?><Interrogation/>");
    WriteFile(QStringLiteral("bad.xml"), "<Interrogation><t Name=\"x\" Size=\"1\" Root=\"0\">");
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    // Two names are queued for two triggers. The first file has no sections, so MergeLoadBuffer
    // returns false and the command ends quietly; the second has an unclosed element, so the read
    // throws and an error box appears.
    dialogs.fileNames
        = { FilePath(QStringLiteral("none.xml")), FilePath(QStringLiteral("bad.xml")) };
    form.N30->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    dialogs.answers = { QMessageBox::Ok }; // the error box
    form.N30->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(form.Bank.Themes(), TwoSections());
}

// "Открыть" and "Добавить" read behind the progress dialog; its "Отмена" changes nothing.
TEST_F(Persistence, ACancelledOpenOrMergeChangesNothing)
{
    Prepare(QStringLiteral("questions.qls"), TwoSections());
    const QString path = Prepare(QStringLiteral("other.xml"),
        { Section("Все", 0), Section("Химия", 0, { Question("соль", "NaCl") }) });
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    const QByteArray working = ReadFile(QStringLiteral("questions.qls"));
    // Each command is paired with the caption its progress dialog must carry, as the two share the
    // reading code and differ in the title they pass.
    for (const auto& [item, caption] : { std::pair { form.N2, QStringLiteral("Открыть") },
             std::pair { form.N30, QStringLiteral("Добавить") } }) {
        // Declared inside the loop, so each command gets its own hold and its own dialog handler,
        // and both are released before the next pass.
        ReadHold hold;
        QString shownCaption;
        OnProgressDialog cancel([&shownCaption](ProgressDialog& dialog) {
            shownCaption = dialog.windowTitle();
            // Escape is sent to the cancel button, so the cancel takes the keyboard path through
            // the dialog rather than a direct call.
            PressKey(dialog.CancelButton, Qt::Key_Escape);
        });
        dialogs.fileNames = { path };
        // The catalogue is filled, so Открыть asks before it reads and needs an answer; Добавить
        // asks nothing.
        if (item == form.N2)
            dialogs.answers = { QMessageBox::Yes }; // "Продолжить?"
        item->trigger();
        EXPECT_TRUE(cancel.Shown());
        EXPECT_EQ(shownCaption, caption);
        EXPECT_EQ(form.Bank.Themes(), TwoSections());
        EXPECT_EQ(TreeNames(form), Names(TwoSections()));
        EXPECT_EQ(ReadFile(QStringLiteral("questions.qls")), working);
        dialogs.messages.clear();
    }
}

TEST_F(Persistence, SnapshotOfAnEmptyCatalogueWritesOnlyTheSettings)
{
    Start();
    program->StartSnapshotSave();
    program->SnapshotSaves().WaitForAll();
    EXPECT_TRUE(FileExists(QStringLiteral("settings.ini")));
    // An empty catalogue leaves no snapshot file, while the settings are written all the same.
    // After one question is added, the same call has to produce the file.
    EXPECT_FALSE(FileExists(QStringLiteral("questions.saq")));

    Inside(*program->Form1).Bank.AppendQuestion(0, Question("q", "a"));
    program->StartSnapshotSave();
    program->SnapshotSaves().WaitForAll();
    EXPECT_EQ(
        Load(FilePath(QStringLiteral("questions.saq"))), program->Form1->Catalogue().Themes());
}

TEST_F(Persistence, SnapshotIsTheCatalogueAtThePress)
{
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    std::vector<TTest> questions;
    // The count is large so that the write takes a while and the changes below have a chance to
    // overlap with it.
    for (int i = 0; i < 20000; ++i)
        questions.push_back(Question("вопрос", "ответ", i));
    form.Bank.AppendQuestions(0, std::move(questions));
    // This copy is taken just before the save starts and is the expected result, untouched by
    // later edits.
    const Sections atPress = form.Bank.Themes();
    program->StartSnapshotSave();
    // The user goes on changing the catalogue while the copy is written.
    for (int i = 0; i < 2000; ++i) {
        // The edits cover three kinds of change: scores of existing questions, new questions in
        // the same section, and below a new section. If the writer read from the live catalogue,
        // one of them could show up in the file.
        form.Bank.SetScore({ 0, i }, -i);
        form.Bank.AppendQuestion(0, Question("новый", "new"));
    }
    form.Bank.InsertSection(0, Utf8ToCp1251("Позже"));
    program->SnapshotSaves().WaitForAll();
    EXPECT_EQ(Load(FilePath(QStringLiteral("questions.saq"))), atPress);
}

TEST_F(Persistence, TickReachesTheWorkingFileAtExit)
{
    Prepare(QStringLiteral("questions.qls"), TwoSections());
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    // Selecting node 1 puts the questions of Глаголы in the list, so row 0 is the one disabled
    // question.
    form.TreeView1->setCurrentItem(form.TreeView1->Node(1));
    form.ListModel->setData(form.ListModel->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // A tick changes the catalogue in memory but is not written at once, unlike an opened or
    // merged file; the file on disk still says disabled.
    EXPECT_FALSE(Load(FilePath(QStringLiteral("questions.qls")))[1].Tests[0].Ena);
    EXPECT_TRUE(program->Form1->close());
    const Sections saved = Load(FilePath(QStringLiteral("questions.qls")));
    EXPECT_TRUE(saved[1].Tests[0].Ena);
    // The count of enabled questions must agree with the tick after reading back: the section has
    // one question, now enabled, so it is 1.
    EXPECT_EQ(saved[1].EnabledCount, 1);
}

} // namespace
} // namespace memoral::test
