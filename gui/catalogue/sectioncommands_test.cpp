// The commands of the tree's pop-up menu through the whole program: the catalogue, the
// tree and the editor's section list in step after each, and the file written when due.
#include "gui/catalogue/sectioncommands.h"

#include "core/bank/questionfile.h"
#include "core/editing/sectioncommands.h"
#include "core/editing/sectionmoves.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/treedragdrop.h"
#include "gui/editor/tform2.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/sectionchecks.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <random>

namespace memoral::test {
namespace {

// Each test starts the program with Show, picks a section by its catalogue index and runs a
// command, called directly or through its menu item. Answers to the boxes a command opens are
// queued in dialogs beforehand, and the boxes shown are recorded there for the checks. A test that
// runs several cases ends the program with program.reset() and calls Show again for the next one.
class SectionCommandsTest : public ProgramFixture
{
protected:
    // Starts the program and puts the given sections straight into its catalogue, without a file.
    // No questions.qls is made on the way, so a test can take its presence as proof that a command
    // wrote it.
    TForm1Parts& Show(Sections sections)
    {
        Start();
        form = &Inside(*program->Form1);
        // The catalogue is filled before the rebuild, because the tree is drawn from it.
        form->Bank.AdoptLoadBuffer(std::move(sections));
        form->catalogueView->RebuildExpanded();
        // A node under a closed parent has no rectangle on screen, and the pointer tests aim at
        // the centre of a node's rectangle.
        form->TreeView1->expandAll();
        return *form;
    }

    // Tree nodes are addressed by the same depth-first index as the sections of the catalogue.
    void Select(int section) { form->TreeView1->setCurrentItem(form->TreeView1->Node(section)); }
    int Current() const { return form->catalogueView->CurrentSection(); }
    QComboBox& SectionList() const { return *program->Form2->ComboBox1; }
    SectionCommands& Commands() const { return *form->sectionCommands; }
    // Once the file exists this stays true, so after a first write in a test the later ones have
    // to be checked through Reloaded.
    bool Written() const { return FileExists(QStringLiteral("questions.qls")); }
    // Reads the file afresh on each call, so the checks see what reached the disk and not what the
    // program holds in memory.
    Sections Reloaded() const
    {
        Sections read;
        LoadBankFile(FilePath(QStringLiteral("questions.qls")), read);
        return read;
    }
    // Column 0 of the list from top to bottom, which is the text of each question shown.
    QStringList ListedQuestions() const
    {
        QStringList rows;
        for (int row = 0; row < form->ListModel->rowCount(); ++row)
            rows.push_back(
                form->ListModel->data(form->ListModel->index(row, 0), Qt::DisplayRole).toString());
        return rows;
    }

    // "Все"(0) › A(1) › {A1(2), A2(3)}, B(4) › {B1(5)}
    static Sections Tree()
    {
        // The second value of a section is the index of its parent: A1 and A2 name 1, B1 names 4.
        // The root names 0, itself, and BankParents shows it as -1. Scores of both signs and the
        // unchecked a1b let the reset and check-all tests see a change; A2 is the one section with
        // neither questions nor subsections.
        return { Section("Все", 0, { Question("корень", "root") }), Section("A", 0),
            Section("A1", 1, { Question("a1", "x", 3), Question("a1b", "y", -2, false) }),
            Section("A2", 1), Section("B", 0, { Question("b", "z", 5) }),
            Section("B1", 4, { Question("b1", "w", 1) }) };
    }

    // Null until Show. It refers to parts of the running program's window, so it must not be used
    // between program.reset() and the next Show.
    TForm1Parts* form = nullptr;
};

// The run of the root is the whole catalogue, entries 0 to 5, so its new child lands at index 6
// with parent 0.
TEST_F(SectionCommandsTest, AddUnderTheRootAppendsATopLevelSectionThatBecomesCurrent)
{
    Show(Tree());
    Select(0);
    // The blanks and the tab around the name have to be gone from the stored section.
    dialogs.inputs = { QStringLiteral("  Новый раздел \t") };
    Commands().N10Click();
    ASSERT_EQ(dialogs.inputBoxes.size(), 1u);
    EXPECT_EQ(dialogs.inputBoxes[0].caption, QStringLiteral("Добавление раздела"));
    EXPECT_EQ(dialogs.inputBoxes[0].prompt, QStringLiteral("Название нового раздела"));
    EXPECT_EQ(dialogs.inputBoxes[0].value, QString());
    // An assertion that stops the test, because entry 6 is read below.
    ASSERT_EQ(form->Bank.SectionCount(), 7);
    EXPECT_EQ(Names(form->Bank.Themes()).back(), QStringLiteral("Новый раздел"));
    EXPECT_EQ(form->Bank.Themes()[6].Root, 0);
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), 6);
    EXPECT_EQ(form->ListModel->rowCount(), 0);
    EXPECT_EQ(form->StatusBar1->PanelText(0), QStringLiteral("Разделов: 7"));
    EXPECT_EQ(form->StatusBar1->PanelText(1), QStringLiteral("Вопросов: 0"));
    EXPECT_TRUE(form->N11->isEnabled());
    // Stops the test if there is no file, since the next line reads it.
    ASSERT_TRUE(Written());
    EXPECT_EQ(Names(Reloaded()), Names(form->Bank.Themes()));
}

// Drives the real input box through both commands, which the queued answers of the other tests
// bypass.
TEST_F(SectionCommandsTest, ANameLongerThanALineEditTakesByDefaultReachesTheSectionWhole)
{
    Show(Tree());
    Select(1);
    QString name;
    // Goes past the 32767 characters a QLineEdit accepts by default. The closing word makes a cut
    // visible, and since the name then ends in no blank, trimming leaves it as it is.
    for (int i = 0; name.size() < 40000; ++i)
        name += QStringLiteral("раздел %1 ").arg(i);
    name += QStringLiteral("конец");
    // The real input box, answered by hand as soon as it is up.
    SetDialogs(nullptr);
    QString shown;
    // Sets up a timer that answers the next modal box. The box runs its own event loop inside the
    // menu item's trigger, so nothing after the trigger runs until it closes; the timer has to be
    // started before.
    const auto answer = [&](bool paste) {
        auto* hand = new QTimer(program->Form1);
        QObject::connect(hand, &QTimer::timeout, hand, [&, hand, paste] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            // The timer is deleted later because its own signal is being handled here. It is
            // stopped at once so that events handled during the typing cannot answer a second
            // time.
            hand->deleteLater();
            hand->stop();
            auto* line = box->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            // Taken before anything is pasted: for the rename this is the name the box offers.
            shown = line->text();
            if (paste)
                PasteText(line, name);
            QTest::keyClick(line, Qt::Key_Return);
        });
        // With an interval of zero the timer fires on each turn of the event loop until a modal
        // box is up.
        hand->start(0);
    };
    // Section A and its subsections hold entries 1 to 3, so the new one becomes entry 4 and the
    // current section, which the rename below then works on.
    answer(true);
    form->N10->trigger(); // "Добавить"
    ASSERT_EQ(form->Bank.SectionCount(), 7);
    EXPECT_EQ(Current(), 4);
    // Sizes first, so a cut name does not print 40 000 characters.
    ASSERT_EQ(form->Bank.Themes()[4].Name.size(), static_cast<std::size_t>(name.size()));
    EXPECT_TRUE(form->Bank.Themes()[4].Name == ToCp1251(name));
    EXPECT_TRUE(form->TreeView1->Node(4)->text() == name);
    EXPECT_TRUE(Names(Reloaded())[4] == name);
    // Renaming shows it whole and keeps it whole.
    answer(false);
    // Return alone accepts the offered text, so any shortening by the box itself would end up in
    // the catalogue.
    form->N11->trigger(); // "Переименовать"
    // Back to the queued answers, now that no real box is expected.
    SetDialogs(&dialogs);
    ASSERT_EQ(shown.size(), name.size());
    EXPECT_TRUE(shown == name);
    EXPECT_TRUE(form->Bank.Themes()[4].Name == ToCp1251(name));
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
}

// A section's run is the section with everything below it, which stands in one piece in the
// catalogue. A's run is 1 to 3, so the new section takes index 4, B moves from 4 to 5, and the
// parent B1 names has to follow from 4 to 5.
TEST_F(SectionCommandsTest, AddUnderASectionFollowedByOthersPlacesItBehindTheSectionsRun)
{
    Show(Tree());
    Select(1);
    dialogs.inputs = { QStringLiteral("Новый") };
    Commands().N10Click();
    EXPECT_EQ(
        Names(form->Bank.Themes()), (QStringList { "Все", "A", "A1", "A2", "Новый", "B", "B1" }));
    EXPECT_EQ(BankParents(form->Bank.Themes()), (std::vector<int> { -1, 0, 1, 1, 1, 0, 5 }));
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(SectionList().itemText(4), QStringLiteral("Новый"));
    EXPECT_EQ(Current(), 4);
    EXPECT_EQ(BankParents(Reloaded()), BankParents(form->Bank.Themes()));

    // And under the new section, which is current now.
    dialogs.inputs = { QStringLiteral("Глубже") };
    // The section at 4 has no children, so its first one goes to 5. B moves on to 6, and the
    // parent of B1 becomes 6.
    Commands().N10Click();
    EXPECT_EQ(Names(form->Bank.Themes()),
        (QStringList { "Все", "A", "A1", "A2", "Новый", "Глубже", "B", "B1" }));
    EXPECT_EQ(BankParents(form->Bank.Themes()), (std::vector<int> { -1, 0, 1, 1, 1, 4, 0, 6 }));
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), 5);
}

// The three answers are a cancelled box, an empty text and a text of blanks only. Unlike in a
// rename, blanks count as no answer here.
TEST_F(SectionCommandsTest, AddCancelledOrBlankChangesNothing)
{
    for (const std::optional<QString>& answer : { std::optional<QString>(),
             std::optional<QString>(QString()), std::optional<QString>(QStringLiteral(" \t  ")) }) {
        Show(Tree());
        Select(2);
        dialogs.inputs = { answer };
        Commands().N10Click();
        EXPECT_EQ(form->Bank.Themes(), Tree());
        EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
        EXPECT_EQ(Current(), 2);
        EXPECT_FALSE(Written());
        // Ends the program, as Show starts a new one for the next answer.
        program.reset();
    }
}

// An answer without a value stands for a cancelled box. The result is the name expected in the
// catalogue, and written tells whether the file must have appeared.
struct RenameCase
{
    const char* name;
    std::optional<QString> answer;
    bool written;
    QString result;
};

class Rename : public SectionCommandsTest, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(Rename, TakesTheTrimmedTextEverywhere)
{
    Sections sections = Tree();
    // Blanks around the old name tell two outcomes apart: a rename that took the old name leaves
    // "A1", one that did nothing leaves " A1 ".
    sections[2].Name = " A1 ";
    Show(sections);
    Select(2);
    dialogs.inputs = { GetParam().answer };
    Commands().N11Click();
    ASSERT_EQ(dialogs.inputBoxes.size(), 1u);
    EXPECT_EQ(dialogs.inputBoxes[0].caption, QStringLiteral("Переименование раздела"));
    EXPECT_EQ(dialogs.inputBoxes[0].prompt, QStringLiteral("Название раздела"));
    // The box offers the name as it is stored, blanks included; trimming comes with the answer.
    EXPECT_EQ(dialogs.inputBoxes[0].value, QStringLiteral(" A1 "));
    EXPECT_EQ(Names(form->Bank.Themes())[2], GetParam().result);
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), 2);
    // A rename must leave the section's questions listed as they were.
    EXPECT_EQ(ListedQuestions(), (QStringList { "a1", "a1b" }));
    EXPECT_EQ(Written(), GetParam().written);
    if (GetParam().written) {
        EXPECT_EQ(Names(Reloaded()), Names(form->Bank.Themes()));
    }
}

// An empty text leaves the section alone, old blanks included, and nothing is written. Three
// blanks do count as an answer: they are trimmed, and the section ends up with an empty name.
INSTANTIATE_TEST_SUITE_P(SectionCommandsTest, Rename,
    ::testing::Values(RenameCase { "Text", QStringLiteral("  Новое имя "), true, "Новое имя" },
        // A cancelled box gives its default back: the section keeps its trimmed name.
        RenameCase { "Cancelled", std::nullopt, true, "A1" },
        RenameCase { "Empty", QString(), false, " A1 " },
        RenameCase { "BlanksOnly", QStringLiteral("   "), true, "" }),
    [](const auto& info) { return std::string(info.param.name); });

// The menu items are disabled for the root, and the commands are also called past them, so their
// own check of the root is tested as well.
TEST_F(SectionCommandsTest, TheRootCanBeNeitherRenamedNorDeleted)
{
    Show(Tree());
    Select(0);
    EXPECT_FALSE(form->N11->isEnabled());
    EXPECT_FALSE(form->N12->isEnabled());
    // An answer ready for a box that must not come.
    dialogs.inputs = { QStringLiteral("Другое") };
    Commands().N11Click();
    Commands().N12Click();
    EXPECT_TRUE(dialogs.inputBoxes.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form->Bank.Themes(), Tree());
    EXPECT_FALSE(Written());
    // The answer is still queued, so no box has taken it.
    EXPECT_EQ(dialogs.inputs.size(), 1u);
    dialogs.inputs.clear();
}

// The section is given by its index in Tree, and left holds the names expected afterwards. Where
// no box is expected the answer is not queued; it is Yes there only to lead the test past the
// branch for No.
struct DeleteCase
{
    const char* name;
    int section;
    bool asks;
    QMessageBox::StandardButton answer;
    QStringList left;
};

class Delete : public SectionCommandsTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(Delete, RemovesTheRunAfterAskingWhenTheSectionIsNotEmpty)
{
    const DeleteCase& test = GetParam();
    Show(Tree());
    Select(test.section);
    // An answer is queued only where a box is due, and the count of messages below shows whether
    // it came.
    if (test.asks)
        dialogs.answers = { test.answer };
    Commands().N12Click();
    ASSERT_EQ(dialogs.messages.size(), test.asks ? 1u : 0u);
    if (test.asks) {
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Раздел не пуст, удалить раздел?"));
        EXPECT_EQ(dialogs.messages[0].caption, QString());
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Question);
        EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(dialogs.messages[0].defaultButton, QMessageBox::Yes);
    }
    EXPECT_EQ(Names(form->Bank.Themes()), test.left);
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
    // After No the section stays current and no file appears.
    if (test.answer == QMessageBox::No) {
        EXPECT_EQ(Current(), test.section);
        EXPECT_FALSE(Written());
        return;
    }
    // The root is current and its own questions are listed.
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(ListedQuestions(), (QStringList { "корень" }));
    // The delete item is disabled again because the root, which cannot be deleted, is now current.
    EXPECT_FALSE(form->N12->isEnabled());
    // The status bar counts the root too: with A's run gone, "Все", B and B1 remain and it shows
    // 3.
    EXPECT_EQ(form->StatusBar1->PanelText(0),
        QStringLiteral("Разделов: ") + QString::number(test.left.size()));
    ASSERT_TRUE(Written());
    EXPECT_EQ(Names(Reloaded()), test.left);
    EXPECT_EQ(BankParents(Reloaded()), BankParents(form->Bank.Themes()));
}

// Questions or subsections are each enough to make a section count as not empty: A has only
// subsections, B1 only a question. A2 has neither and goes without a box.
INSTANTIATE_TEST_SUITE_P(SectionCommandsTest, Delete,
    ::testing::Values(
        // Subsections only, no questions of its own: asks.
        DeleteCase { "WithSubsections", 1, true, QMessageBox::Yes, { "Все", "B", "B1" } },
        DeleteCase { "EmptyLeaf", 3, false, QMessageBox::Yes, { "Все", "A", "A1", "B", "B1" } },
        DeleteCase { "WithQuestions", 5, true, QMessageBox::Yes, { "Все", "A", "A1", "A2", "B" } },
        // The run reaches the end of the catalogue.
        DeleteCase { "RunToTheEnd", 4, true, QMessageBox::Yes, { "Все", "A", "A1", "A2" } },
        DeleteCase { "No", 2, true, QMessageBox::No, { "Все", "A", "A1", "A2", "B", "B1" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The command has to remember its section from before the box. It asks about A, the selection
// moves to B1 while the box is up, and still entries 1 to 3 go while B and B1 stay.
TEST_F(SectionCommandsTest, DeleteActsOnTheSectionItAskedAbout)
{
    Show(Tree());
    Select(1);
    // The selection moves while the box is up, as a quiz that pops up over it and refreshes
    // the list could make it; then the answer is "Да".
    dialogs.onMessage = [this](const ShownMessage&) { Select(5); };
    dialogs.answers = { QMessageBox::Yes };
    Commands().N12Click();
    EXPECT_EQ(Names(form->Bank.Themes()), (QStringList { "Все", "B", "B1" }));
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), 0);
}

// The section is its index before the move, and up chooses between the two commands. The parents
// are compared only where they are given; where nothing moves, the names are compared with those
// of Tree.
struct MoveCase
{
    const char* name;
    int section;
    bool up;
    QStringList names; // empty: nothing moves
    std::vector<int> parents;
};

class Move : public SectionCommandsTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(Move, MovesTheRunInTreeAndCatalogueAndKeepsTheSectionCurrent)
{
    const MoveCase& test = GetParam();
    Show(Tree());
    Select(test.section);
    // The node itself is kept, not its index, to show below that the move carries the same node
    // along instead of making a new one.
    TTreeNode* moved = form->TreeView1->Node(test.section);
    const QStringList listed = ListedQuestions();
    int refills = 0;
    // The context of the connection. Declared after the counter, it is destroyed first and takes
    // the connection with it, so the counter is not touched once it is gone.
    QObject counting;
    QObject::connect(
        form->ListModel, &QAbstractItemModel::modelReset, &counting, [&refills] { ++refills; });
    if (test.up)
        Commands().N39Click();
    else
        Commands().N40Click();
    const QStringList names = test.names.isEmpty() ? Names(Tree()) : test.names;
    EXPECT_EQ(Names(form->Bank.Themes()), names);
    if (!test.parents.empty()) {
        EXPECT_EQ(BankParents(form->Bank.Themes()), test.parents);
    }
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
    // The moved section stays current; the list is neither refilled nor the file written.
    EXPECT_EQ(form->view.CurrentSectionNode, moved);
    EXPECT_EQ(form->TreeView1->currentItem(), moved);
    // The names in Tree are all different, so the text of the node finds the one index it must
    // have now.
    EXPECT_EQ(Current(), names.indexOf(moved->text()));
    EXPECT_EQ(ListedQuestions(), listed);
    EXPECT_EQ(refills, 0);
    EXPECT_FALSE(Written());
    // What reaches the file gives the same tree again.
    SaveBank(form->Bank.Themes(), FilePath(QStringLiteral("check.qls")));
    Sections read;
    LoadBankFile(FilePath(QStringLiteral("check.qls")), read);
    EXPECT_EQ(read, form->Bank.Themes());
}

// A run steps over one entry and takes the parent of the entry it then stands before. A2 moved
// down past B stands before B1 and so becomes a child of B, parent 3. A1 moved up past A stands
// before A and gets A's parent, 0. B moved up past A2 stands before A2 and joins A, parent 1, with
// B1 still under it. Nothing can go above the root, and a run that ends the catalogue cannot go
// down.
INSTANTIATE_TEST_SUITE_P(SectionCommandsTest, Move,
    ::testing::Values(MoveCase { "FirstChildDownLeavesItsParent", 2, false,
                          { "Все", "A", "A2", "A1", "B", "B1" }, { -1, 0, 1, 0, 0, 4 } },
        MoveCase { "LastLeafDownBecomesFirstChildOfTheNext", 3, false,
            { "Все", "A", "A1", "B", "A2", "B1" }, { -1, 0, 1, 0, 3, 3 } },
        MoveCase { "SectionWithSubsectionsDown", 1, false, { "Все", "B", "A", "A1", "A2", "B1" },
            { -1, 0, 1, 2, 2, 1 } },
        MoveCase { "RunToTheEndDownDoesNothing", 4, false, {}, {} },
        MoveCase { "LastEntryDownDoesNothing", 5, false, {}, {} },
        MoveCase { "RootDownDoesNothing", 0, false, {}, {} },
        MoveCase { "FirstChildUpStandsBeforeItsParent", 2, true,
            { "Все", "A1", "A", "A2", "B", "B1" }, { -1, 0, 0, 2, 0, 4 } },
        MoveCase { "UpIntoThePreviousSiblingsRun", 4, true, { "Все", "A", "A1", "B", "B1", "A2" },
            { -1, 0, 1, 1, 3, 1 } },
        MoveCase { "SwapsWithThePreviousLeaf", 3, true, { "Все", "A", "A2", "A1", "B", "B1" },
            { -1, 0, 1, 1, 0, 4 } },
        MoveCase { "SectionOneUpDoesNothing", 1, true, {}, {} },
        MoveCase { "RootUpDoesNothing", 0, true, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// Resets A while its subsection A1 has scores of its own, 3 and -2, which must stay.
TEST_F(SectionCommandsTest, ResetClearsTheSectionsOwnScoresOnly)
{
    Sections sections = Tree();
    // A has no questions in Tree, and without some the loop below would check nothing.
    sections[1].Tests = { Question("a", "1", 4), Question("b", "2", -3) };
    Show(sections);
    Select(1);
    Commands().N24Click();
    for (const TTest& question : form->Bank.Themes()[1].Tests)
        EXPECT_EQ(question.Sco, 0);
    EXPECT_EQ(form->Bank.Themes()[2].Tests[0].Sco, 3);
    EXPECT_EQ(form->Bank.Themes()[2].Tests[1].Sco, -2);
    EXPECT_EQ(Current(), 1);
    // Column 2 shows the score. No section was selected again, so the list was brought up to date
    // by the command.
    EXPECT_EQ(form->ListModel->data(form->ListModel->index(0, 2), Qt::DisplayRole).toString(),
        QStringLiteral("0"));
    ASSERT_TRUE(Written());
    EXPECT_EQ(Reloaded()[1].Tests[0].Sco, 0);
    EXPECT_EQ(Reloaded()[2].Tests[0].Sco, 3);
}

// With at least one question unchecked the command checks them all, and with all checked it
// unchecks them all. A1 starts with one of two checked, so its count goes from 1 to 2 and then to
// 0.
TEST_F(SectionCommandsTest, CheckAllChecksThenUnchecksAndWritesEvenAnEmptySection)
{
    Show(Tree());
    Select(3);
    Commands().C1Click();
    EXPECT_EQ(form->Bank.Themes()[3].Size(), 0);
    EXPECT_TRUE(Written());

    Select(2);
    Commands().C1Click();
    // A reference into the catalogue, so the checks after the second click read the new state
    // through it.
    const TTheme& a1 = form->Bank.Themes()[2];
    EXPECT_EQ(a1.EnabledCount, 2);
    EXPECT_TRUE(a1.Tests[1].Ena);
    EXPECT_EQ(form->ListModel->data(form->ListModel->index(1, 0), Qt::CheckStateRole).toInt(),
        Qt::Checked);
    // The file already exists from the first click, so its contents are checked here.
    EXPECT_TRUE(Reloaded()[2].Tests[1].Ena);
    Commands().C1Click();
    EXPECT_EQ(a1.EnabledCount, 0);
    EXPECT_FALSE(a1.Tests[0].Ena);
    EXPECT_FALSE(Reloaded()[2].Tests[0].Ena);
    EXPECT_EQ(Current(), 2);
}

// Each step builds on the one before. A1 goes down to 3 and back to 2, is renamed X and gets the
// subsection Y at 3, the seventh section. Y is current then and empty, so the delete asks nothing
// and leaves six.
TEST_F(SectionCommandsTest, TheMenuItemsCarryTheirCommands)
{
    Show(Tree());
    Select(2);
    form->C1->trigger();
    EXPECT_EQ(form->Bank.Themes()[2].EnabledCount, 2);
    form->N24->trigger();
    EXPECT_EQ(form->Bank.Themes()[2].Tests[0].Sco, 0);
    form->N40->trigger();
    EXPECT_EQ(Names(form->Bank.Themes())[3], QStringLiteral("A1"));
    form->N39->trigger();
    EXPECT_EQ(Names(form->Bank.Themes())[2], QStringLiteral("A1"));
    // The answers are taken in order: X by the rename, Y by the add.
    dialogs.inputs = { QStringLiteral("X"), QStringLiteral("Y") };
    form->N11->trigger();
    EXPECT_EQ(Names(form->Bank.Themes())[2], QStringLiteral("X"));
    form->N10->trigger();
    EXPECT_EQ(Names(form->Bank.Themes())[3], QStringLiteral("Y"));
    form->N12->trigger();
    EXPECT_EQ(form->Bank.SectionCount(), 6);
    EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
}

// The choice happens when the menu opens, so the commands act on the node the user pointed at and
// the items are enabled to match it.
TEST_F(SectionCommandsTest, ARightClickChoosesTheNodeUnderThePointerOrTheRoot)
{
    Show(Tree());
    Select(2);
    QWidget* viewport = form->TreeView1->viewport();
    // The rectangle is in the coordinates of the viewport, which is why the pointer events go
    // there and not to the tree.
    const QPoint onB = form->TreeView1->visualItemRect(form->TreeView1->Node(4)).center();
    PointerMove(viewport, onB);
    PointerClick(viewport, onB, Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu2->isVisible());
    EXPECT_EQ(Commands().TreeMousePos(), onB);
    EXPECT_EQ(Current(), 4);
    EXPECT_EQ(ListedQuestions(), (QStringList { "b" }));
    EXPECT_TRUE(form->N11->isEnabled());
    EXPECT_TRUE(form->N12->isEnabled());
    // An open menu takes the mouse for itself, so it is closed before the next click on the tree.
    form->PopupMenu2->hide();

    // Below the last node there is none: the root.
    const QPoint below(5, viewport->height() - 3);
    PointerMove(viewport, below);
    PointerClick(viewport, below, Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu2->isVisible());
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(form->N11->isEnabled());
    EXPECT_FALSE(form->N12->isEnabled());
    form->PopupMenu2->hide();
}

// With the menu opened by a key, neither the pointer nor the position in the event may choose a
// section: the pointer would give 4, while section 3 is selected.
TEST_F(SectionCommandsTest, AMenuOpenedFromTheKeyboardKeepsTheCurrentSection)
{
    Show(Tree());
    QWidget* viewport = form->TreeView1->viewport();
    // The pointer rests over B.
    PointerMove(viewport, form->TreeView1->visualItemRect(form->TreeView1->Node(4)).center());
    Select(3);
    // A widget gets the keyboard focus only in an active window, and the key below is meant for
    // the focused tree.
    QApplication::setActiveWindow(program->Form1);
    form->TreeView1->setFocus();
    // The Menu key reaches the tree as a keyboard context menu event from the window
    // system; Shift+F10 as a key.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        if (way == 0) {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
            QApplication::sendEvent(form->TreeView1, &menuKey);
        } else {
            QTest::keyClick(form->TreeView1, Qt::Key_F10, Qt::ShiftModifier);
        }
        EXPECT_TRUE(form->PopupMenu2->isVisible());
        EXPECT_EQ(Current(), 3);
        form->PopupMenu2->hide();
    }
    // Nothing chosen yet: the root, as with the mouse off the nodes.
    form->Bank.AdoptLoadBuffer(Tree());
    form->catalogueView->RebuildSectionTree();
    Commands().PopupMenu2Popup(true);
    EXPECT_EQ(Current(), 0);
}

// Runs the seven commands one by one, each in a new program put into search mode by hand. A row of
// the list then belongs to a hit and not to the current section, so the mode, the mark in the tree
// and the colour of the search field all have to be gone afterwards.
TEST_F(SectionCommandsTest, EveryCommandFirstEndsSearchMode)
{
    for (int command = 0; command < 7; ++command) {
        Show(Tree());
        Select(2);
        // The list shows two hits, one of them marked in the tree.
        CatalogueViewState& state = form->view;
        state.SearchMode = true;
        // Each hit is a section and a question in it: question 0 of B and question 0 of B1.
        state.SearchHits = { { 4, 0 }, { 5, 0 } };
        form->ListModel->SetRows(
            { form->Bank.Themes()[4].Tests[0], form->Bank.Themes()[5].Tests[0] });
        // The marked section and the image on its node belong together, so both are set.
        state.HitSection = 5;
        TTreeView::SetStateImage(form->TreeView1->Node(5), 1);
        form->N18->setEnabled(false);
        // A style sheet on the field would take precedence over the palette set next.
        form->SearchEd->setStyleSheet(QString());
        QPalette green;
        green.setColor(QPalette::Base, QColor(215, 255, 215));
        form->SearchEd->setPalette(green);
        switch (command) {
        case 0:
            dialogs.inputs = { QStringLiteral("Новое") };
            Commands().N10Click();
            break;
        case 1:
            dialogs.inputs = { QStringLiteral("Новое") };
            Commands().N11Click();
            break;
        case 2:
            // Section 2 has questions: the delete asks first.
            dialogs.answers = { QMessageBox::Yes };
            Commands().N12Click();
            break;
        case 3:
            Commands().N39Click();
            break;
        case 4:
            Commands().N40Click();
            break;
        case 5:
            Commands().N24Click();
            break;
        case 6:
            Commands().C1Click();
            break;
        }
        SCOPED_TRACE(command);
        EXPECT_FALSE(state.SearchMode);
        EXPECT_EQ(state.HitSection, -1);
        EXPECT_TRUE(form->N18->isEnabled());
        EXPECT_NE(form->SearchEd->palette().color(QPalette::Base), QColor(215, 255, 215));
        for (int i = 0; i < form->TreeView1->NodeCount(); ++i)
            EXPECT_EQ(TTreeView::StateImage(form->TreeView1->Node(i)), 0);
        // The list shows the current section again.
        const int current = Current();
        // Stops the test before a negative index is cast to an unsigned one below.
        ASSERT_GE(current, 0);
        // The expected rows depend on the command: after the delete they are the root's questions,
        // after the add there are none, since the new section is empty.
        EXPECT_EQ(ListedQuestions(), ([&] {
            QStringList rows;
            for (const TTest& q : form->Bank.Themes()[static_cast<std::size_t>(current)].Tests)
                rows.push_back(FromCp1251(q.Que));
            return rows;
        }()));
        EXPECT_TRUE(InStep(*form->TreeView1, form->Bank.Themes(), SectionList()));
        program.reset();
    }
}

// Random sequences of add, delete, moves and drops through the real commands: after every
// step the tree shows the catalogue, the current section is the one the command leaves,
// and a save and reload gives the same catalogue and tree.
class SectionCommandSequence : public SectionCommandsTest,
                               public ::testing::WithParamInterface<unsigned>
{
};

// Compares the program after each step with a second catalogue changed by the core functions
// alone. The checks stop the test at the first difference, as later steps would only carry it on.
TEST_P(SectionCommandSequence, KeepsTreeCatalogueAndFileInStep)
{
    Show(Tree());
    // The seed is the test's parameter, so a failing sequence can be run again exactly.
    std::mt19937 rng(GetParam());
    TTreeView& tree = *form->TreeView1;
    TreeDragDrop& drag = *form->treeDragDrop;
    // A plain remainder gives the same numbers with each standard library, which the distributions
    // of <random> do not promise.
    const auto pick = [&](int below) { return static_cast<int>(rng() % unsigned(below)); };
    // The same steps on a copy, through the catalogue logic alone.
    Catalogue shadow;
    shadow.AdoptLoadBuffer(Sections(form->Bank.Themes()));
    // Carries a move out on the copy and hands it back, so that the caller can work out the index
    // expected. Without a move the copy stays as it is.
    const auto make = [&shadow](const std::optional<SectionMove>& move) {
        if (move) {
            EXPECT_TRUE(shadow.MoveSections(move->From, move->To, move->NewParent, move->Count));
        }
        return move;
    };
    int added = 0;
    for (int step = 0; step < 150; ++step) {
        const int count = form->Bank.SectionCount();
        const int section = pick(count);
        Select(section);
        TTreeNode* node = tree.Node(section);
        int expected = section;
        bool keepsNode = false;
        std::string what;
        // Below five sections only the two add cases can come up, so the catalogue grows again
        // before there is more deleting or moving. From five on, two of the six cases add and one
        // each deletes, moves up, moves down and drops.
        switch (pick(count < 5 ? 2 : 6)) {
        case 0:
        case 1: {
            const QString name = QStringLiteral("Р%1").arg(++added);
            what = "add under " + std::to_string(section);
            dialogs.inputs = { name };
            // The core function returns the index of the new section, which the command has to
            // make current.
            expected = *AddSection(shadow, section, ToCp1251(name));
            Commands().N10Click();
            break;
        }
        case 2:
            what = "delete " + std::to_string(section);
            // A section with questions or subsections is deleted after a "Да"; the root
            // never is, and nothing is asked for it.
            if (section > 0 && DeleteNeedsConfirmation(shadow, section))
                dialogs.answers = { QMessageBox::Yes };
            DeleteSection(shadow, section);
            // Holds for the root as well: nothing is deleted, and it was the selected section
            // already.
            expected = 0;
            Commands().N12Click();
            break;
        case 3: {
            what = "up " + std::to_string(section);
            const auto move = make(MoveUpTarget(shadow.Themes(), section));
            // The index of the section after the move, or its old one where it cannot move.
            expected = move ? MovedIndex(*move) : section;
            keepsNode = true;
            Commands().N39Click();
            break;
        }
        case 4: {
            what = "down " + std::to_string(section);
            const auto move = make(MoveDownTarget(shadow.Themes(), section));
            expected = move ? MovedIndex(*move) : section;
            keepsNode = true;
            Commands().N40Click();
            break;
        }
        default: {
            // Any section can be the target, the dragged one included, so drops that must be
            // refused are tried too.
            const int target = pick(count);
            what = "drop " + std::to_string(section) + " on " + std::to_string(target);
            const bool allowed = CanDropSection(shadow.Themes(), section, target);
            const auto move = make(DropTarget(shadow.Themes(), section, target));
            expected = move ? MovedIndex(*move) : section;
            keepsNode = true;
            drag.BeginDrag(node);
            // Scrolled first, because the rectangle is relative to the viewport and the pointer
            // has to be inside it.
            tree.scrollToItem(tree.Node(target));
            const QPoint at = tree.visualItemRect(tree.Node(target)).center();
            ASSERT_EQ(drag.TreeView1DragOver(&tree, at), allowed) << what;
            // The pointer resting on the same node must get the same answer again.
            ASSERT_EQ(drag.TreeView1DragOver(&tree, at), allowed) << what;
            if (allowed)
                drag.TreeView1DragDrop();
            // Ends the drag whether or not there was a drop; the dragging flag is checked below
            // for each step.
            drag.TreeView1EndDrag();
            break;
        }
        }
        // Names the step and its action in the message of any check that fails from here on.
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_EQ(form->Bank.Themes(), shadow.Themes());
        ASSERT_TRUE(InStep(tree, form->Bank.Themes(), SectionList()));
        ASSERT_EQ(Current(), expected);
        ASSERT_EQ(tree.currentItem(), tree.Node(expected));
        // The moves and drops keep the selected node current, while an add or a delete chooses
        // another.
        if (keepsNode) {
            ASSERT_EQ(form->view.CurrentSectionNode, node);
        }
        ASSERT_FALSE(form->view.TreeDragging);
        // Saved by the test itself, because not each command writes the file.
        SaveBank(form->Bank.Themes(), FilePath(QStringLiteral("check.qls")));
        Sections read;
        LoadBankFile(FilePath(QStringLiteral("check.qls")), read);
        ASSERT_EQ(read, form->Bank.Themes());
    }
    // A rebuild from the file shows the same tree.
    const QStringList names = TreeNames(tree);
    const std::vector<int> parents = TreeParents(tree);
    Sections read;
    LoadBankFile(FilePath(QStringLiteral("check.qls")), read);
    form->Bank.AdoptLoadBuffer(std::move(read));
    form->catalogueView->RebuildSectionTree();
    EXPECT_EQ(TreeNames(tree), names);
    EXPECT_EQ(TreeParents(tree), parents);
}

// Six seeds of 150 steps make 900 steps in all.
INSTANTIATE_TEST_SUITE_P(
    SectionCommandsTest, SectionCommandSequence, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
} // namespace memoral::test
