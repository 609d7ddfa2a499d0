// The commands on the selected row of the question list, driven from the list's menu, the
// main menu "Вопрос" and the tool bar, in a section and among search hits.
#include "gui/catalogue/questioncommands.h"

#include "core/bank/questionfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/search.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace memoral::test {
namespace {

// Fixture whose tests drive the running program's main form and then look at three places: the
// list's rows (Rows), the catalogue in memory (Questions, Scores, Checked) and the working file
// (Saved, Written). A command has to leave all three in step, or leave the file alone, so most
// tests compare at least two of them.
class QuestionCommandsTest : public ProgramFixture
{
protected:
    // The catalogue as start-up loading leaves it, with section `section` chosen.
    TForm1Parts& Show(Sections sections, int section)
    {
        StartOn(sections);
        // The start-up file goes away here, so a "questions.qls" found later was written by a
        // command of the test. Without this line Written() would be true from the start.
        QFile::remove(FilePath(QStringLiteral("questions.qls")));
        TForm1Parts& form = Inside(*program->Form1);
        // Tree nodes are addressed by section index, so `section` is the same number that indexes
        // Bank.Themes().
        form.TreeView1->setCurrentItem(form.TreeView1->Node(section));
        return form;
    }

    // A user's click on the row, which chooses it.
    static void ClickRow(TForm1Parts& form, int row)
    {
        // The qualification is needed: inside the class the plain name finds this member, which
        // hides the support function of the same name.
        ASSERT_TRUE(test::ClickRow(form, row));
        ASSERT_EQ(form.catalogueView->SelectedRow(), row);
    }

    // Starts a search as the user does: the bar is opened if it is hidden, and the line break
    // typed after the text runs the search. The assertion makes sure that what follows really
    // works on hits and not on a section's rows.
    static void Search(TForm1Parts& form, const QString& text)
    {
        if (form.CoolBar1->isHidden())
            form.N42->trigger();
        TypeText(form.SearchEd, text + QStringLiteral("\n"));
        ASSERT_TRUE(form.view.SearchMode);
    }

    // What the list shows, row by row: the question texts.
    static QStringList Rows(const TForm1Parts& form)
    {
        // The texts are stored in code page 1251 and converted here, as in Questions, so both
        // results compare directly with each other and with literals.
        QStringList rows;
        for (int row = 0; row < form.ListModel->rowCount(); ++row)
            rows.push_back(FromCp1251(form.ListModel->Row(row).Que));
        return rows;
    }

    static QStringList Questions(const TTheme& section)
    {
        QStringList texts;
        for (const TTest& question : section.Tests)
            texts.push_back(FromCp1251(question.Que));
        return texts;
    }

    static std::vector<int> Scores(const TTheme& section)
    {
        std::vector<int> scores;
        for (const TTest& question : section.Tests)
            scores.push_back(question.Sco);
        return scores;
    }

    // Counts the marks afresh from the questions, each `Ena` adding 0 or 1. Tests hold it against
    // EnabledCount, the tally kept beside them, to see that a command updated both; "Животные" as
    // built below gives 2.
    static int Checked(const TTheme& section)
    {
        int checked = 0;
        for (const TTest& question : section.Tests)
            checked += question.Ena;
        return checked;
    }

    // Reads the working file back from disk, so an expectation on it covers what was stored and
    // not just what is in memory.
    Sections Saved() const
    {
        Sections saved;
        LoadBankFile(FilePath(QStringLiteral("questions.qls")), saved);
        return saved;
    }

    // True once a command has written since Show. It does not go back to false, so after the first
    // write in a test it tells nothing about later commands.
    bool Written() const { return FileExists(QStringLiteral("questions.qls")); }

    // The second argument of Section is the index of the parent, so "Птицы" (2) lies inside
    // "Животные" (1). In section 1 the scores 3, 2, 1 all differ and the middle question is
    // unchecked, so a score or mark that parted from its question in a move shows up. "кот" occurs
    // in sections 1 and 2, which gives a search hits from both.
    static Sections Catalogue()
    {
        return { Section("Все", 0),
            Section("Животные", 0,
                { Question("кот", "cat", 3), Question("пёс", "dog", 2, false),
                    Question("конь", "horse", 1) }),
            Section("Птицы", 1, { Question("сова", "owl", 4), Question("кот-птица", "x", 5) }),
            Section("Рыбы", 0, { Question("сом", "catfish", 0) }) };
    }
};

// The way a command is given; it picks which of the three actions in Faces is triggered.
enum class Place
{
    PopupItem,
    MainMenuTwin,
    ToolButton
};
enum class Command
{
    Delete,
    Copy,
    Up,
    Down,
    Reset
};

// One command given from one place, with the state expected afterwards. `questions` and `scores`
// run in parallel: entry i of both belongs to question i of section 1.
struct PlaceCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    Place place;
    Command command;
    QStringList questions; // of the section after the command
    std::vector<int> scores;
    int selected; // the row selected after
};

class FromEachPlace : public QuestionCommandsTest, public ::testing::WithParamInterface<PlaceCase>
{
};

// Starts from row 1 of 3, "пёс" with score 2 and no mark: the middle row can move both ways, so
// every command in the table is available. All three places must lead to the same result.
TEST_P(FromEachPlace, RunsTheOneHandlerOfItsCommand)
{
    const PlaceCase& c = GetParam();
    TForm1Parts& form = Show(Catalogue(), 1);
    ClickRow(form, 1);
    struct Faces
    {
        TMenuItem* item;
        TMenuItem* twin;
        QAction* button;
    };
    const Faces faces = [&]() -> Faces {
        switch (c.command) {
        case Command::Delete:
            return { form.N9, form.N7, form.ToolButton3 };
        case Command::Copy:
            return { form.N16, form.N17, form.ToolButton4 };
        case Command::Up:
            return { form.N35, form.N37, form.ToolButton6 };
        case Command::Down:
            return { form.N34, form.N38, form.ToolButton7 };
        case Command::Reset:
            return { form.N22, form.N23, form.ToolButton9 };
        }
        // Reached only by a value outside the enumerators; each case above returns its own three
        // actions.
        return {};
    }();
    // The answer has to be waiting before the command runs, because the handler asks and goes on
    // within the same call. Delete is the one command here that asks.
    if (c.command == Command::Delete)
        dialogs.answers = { QMessageBox::Yes };
    switch (c.place) {
    case Place::PopupItem:
        faces.item->trigger();
        break;
    case Place::MainMenuTwin:
        faces.twin->trigger();
        break;
    case Place::ToolButton:
        ASSERT_TRUE(ClickToolButton(*form.ToolBar1, faces.button));
        break;
    }
    const TTheme& animals = form.Bank.Themes()[1];
    EXPECT_EQ(Questions(animals), c.questions);
    EXPECT_EQ(Scores(animals), c.scores);
    EXPECT_EQ(Rows(form), c.questions);
    EXPECT_EQ(form.catalogueView->SelectedRow(), c.selected);
    // The kept tally must match a fresh count after every command. Deleting the unchecked "пёс",
    // for instance, has to leave both at 2.
    EXPECT_EQ(animals.EnabledCount, Checked(animals));
    // Exactly one box for a deletion and none for the rest, so a copy, a move or a reset must go
    // through without a question.
    EXPECT_EQ(dialogs.messages.size(), c.command == Command::Delete ? 1u : 0u);
    // Moves wait for the next write; the other commands write at once.
    const bool moved = c.command == Command::Up || c.command == Command::Down;
    // An assertion rather than an expectation, since the file is read back just below and has to
    // exist by then.
    ASSERT_EQ(Written(), !moved);
    if (!moved) {
        EXPECT_EQ(Questions(Saved()[1]), c.questions);
    }
}

// The texts of section 1 in their first order. Resetting a score expects them too, because it
// alters a number and neither the texts nor their order.
const QStringList Unchanged { "кот", "пёс", "конь" };

// Each command has three rows with equal expectations, one per place. From { кот 3, пёс 2, конь 1
// } with row 1 chosen: deleting leaves { 3, 1 } and no selection (-1), copying appends a second
// "пёс" and selects it as row 3, moving selects row 0 or 2, and resetting gives { 3, 0, 1 } and
// drops the selection because the list is refilled.
INSTANTIATE_TEST_SUITE_P(Commands, FromEachPlace,
    ::testing::ValuesIn(std::vector<PlaceCase> {
        { "DeleteFromPopup", Place::PopupItem, Command::Delete, { "кот", "конь" }, { 3, 1 }, -1 },
        { "DeleteFromMenu", Place::MainMenuTwin, Command::Delete, { "кот", "конь" }, { 3, 1 }, -1 },
        { "DeleteFromToolBar", Place::ToolButton, Command::Delete, { "кот", "конь" }, { 3, 1 },
            -1 },
        { "CopyFromPopup", Place::PopupItem, Command::Copy, { "кот", "пёс", "конь", "пёс" },
            { 3, 2, 1, 2 }, 3 },
        { "CopyFromMenu", Place::MainMenuTwin, Command::Copy, { "кот", "пёс", "конь", "пёс" },
            { 3, 2, 1, 2 }, 3 },
        { "CopyFromToolBar", Place::ToolButton, Command::Copy, { "кот", "пёс", "конь", "пёс" },
            { 3, 2, 1, 2 }, 3 },
        { "UpFromPopup", Place::PopupItem, Command::Up, { "пёс", "кот", "конь" }, { 2, 3, 1 }, 0 },
        { "UpFromMenu", Place::MainMenuTwin, Command::Up, { "пёс", "кот", "конь" }, { 2, 3, 1 },
            0 },
        { "UpFromToolBar", Place::ToolButton, Command::Up, { "пёс", "кот", "конь" }, { 2, 3, 1 },
            0 },
        { "DownFromPopup", Place::PopupItem, Command::Down, { "кот", "конь", "пёс" }, { 3, 1, 2 },
            2 },
        { "DownFromMenu", Place::MainMenuTwin, Command::Down, { "кот", "конь", "пёс" }, { 3, 1, 2 },
            2 },
        { "DownFromToolBar", Place::ToolButton, Command::Down, { "кот", "конь", "пёс" },
            { 3, 1, 2 }, 2 },
        { "ResetFromPopup", Place::PopupItem, Command::Reset, Unchanged, { 3, 0, 1 }, -1 },
        { "ResetFromMenu", Place::MainMenuTwin, Command::Reset, Unchanged, { 3, 0, 1 }, -1 },
        { "ResetFromToolBar", Place::ToolButton, Command::Reset, Unchanged, { 3, 0, 1 }, -1 },
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestionCommandsTest, DeleteAsksAndYesRemovesTheQuestionWithItsCheck)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    ClickRow(form, 0);
    dialogs.answers = { QMessageBox::Yes };
    form.N9->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ShownMessage& asked = dialogs.messages[0];
    EXPECT_EQ(asked.text, QStringLiteral("Вы действительно хотите удалить вопрос?"));
    EXPECT_EQ(asked.caption, QStringLiteral("Подтверждение удаления"));
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    // "Да" is the default button, so it is part of the behaviour pinned down here.
    EXPECT_EQ(asked.defaultButton, QMessageBox::Yes);
    const TTheme& animals = form.Bank.Themes()[1];
    EXPECT_EQ(animals.Size(), 2);
    EXPECT_EQ(animals.EnabledCount, 1); // the deleted question was checked
    // Outside a search the status bar takes its number from the section's size, here 3 - 1 = 2.
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 2"));
    // No row is selected: the twins show their greyed images until a row is chosen again.
    EXPECT_EQ(form.N6->ImageIndex(), 25);
    // A main-menu twin shows its state by its image number: N7 has 26 when greyed and 2 when
    // active, as the check after the next click shows. The handlers go by this state, so it must
    // change together with the selection.
    EXPECT_EQ(form.N7->ImageIndex(), 26);
    EXPECT_EQ(form.N17->ImageIndex(), 27);
    EXPECT_EQ(form.N23->ImageIndex(), 30);
    for (TMenuItem* item : { form.N8, form.N9, form.N16, form.N22, form.N35, form.N34 })
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    // After the deletion row 1 is "конь". Choosing it must bring the twins and the menu items
    // back.
    ClickRow(form, 1);
    EXPECT_EQ(form.N7->ImageIndex(), 2);
    EXPECT_EQ(form.N6->ImageIndex(), 1);
    EXPECT_TRUE(form.N9->isEnabled());
}

TEST_F(QuestionCommandsTest, DeleteAnsweredNoChangesNothing)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    ClickRow(form, 1);
    dialogs.answers = { QMessageBox::No };
    form.N7->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Questions(form.Bank.Themes()[1]), Unchanged);
    EXPECT_EQ(Rows(form), Unchanged);
    // The handler returns on "Нет" before it clears the selection, so the row stays chosen.
    EXPECT_EQ(form.catalogueView->SelectedRow(), 1);
    EXPECT_FALSE(Written());
}

// The edge case for the tally: the question was not checked, so EnabledCount has to stay 0 instead
// of dropping to -1.
TEST_F(QuestionCommandsTest, DeletingTheOnlyUncheckedQuestionLeavesAnEmptySection)
{
    TForm1Parts& form
        = Show({ Section("Все", 0), Section("Одна", 0, { Question("q", "a", 0, false) }) }, 1);
    ClickRow(form, 0);
    dialogs.answers = { QMessageBox::Yes };
    form.N9->trigger();
    const TTheme& only = form.Bank.Themes()[1];
    EXPECT_EQ(only.Size(), 0);
    EXPECT_EQ(only.EnabledCount, 0);
    EXPECT_EQ(form.ListModel->rowCount(), 0);
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 0"));
    // The section itself survives, in the file as well, with no questions in it.
    EXPECT_EQ(Saved()[1].Size(), 0);
}

// The handlers read the twin's image: with it greyed nothing happens, whatever else says
// the command is on.
TEST_F(QuestionCommandsTest, ACommandWhoseTwinShowsItsGreyedImageDoesNothing)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    // No row chosen: every twin greyed, the pop-up items off.
    for (QAction* face : { static_cast<QAction*>(form.N7), static_cast<QAction*>(form.N17),
             static_cast<QAction*>(form.N37), static_cast<QAction*>(form.N38),
             static_cast<QAction*>(form.N23), form.ToolButton3, form.ToolButton4, form.ToolButton6,
             form.ToolButton7, form.ToolButton9 })
        face->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Questions(form.Bank.Themes()[1]), Unchanged);
    EXPECT_EQ(Scores(form.Bank.Themes()[1]), (std::vector<int> { 3, 2, 1 }));

    // Second half: now a row is chosen and the menu items are enabled, so triggering one does
    // reach its handler.
    ClickRow(form, 1);
    struct Twin
    {
        TMenuItem* item;
        TMenuItem* twin;
        int greyed;
    };
    // Each entry pairs a menu item with its twin and the image number the twin has when greyed.
    for (const Twin& t : { Twin { form.N9, form.N7, 26 }, Twin { form.N16, form.N17, 27 },
             Twin { form.N35, form.N37, 28 }, Twin { form.N34, form.N38, 29 },
             Twin { form.N22, form.N23, 30 } }) {
        // A disabled action ignores trigger(), and the loop would then pass without running the
        // handler at all.
        ASSERT_TRUE(t.item->isEnabled());
        const int active = t.twin->ImageIndex();
        t.twin->SetImageIndex(t.greyed);
        t.item->trigger();
        // The active image is put back so that each pair is tried with only its own twin greyed.
        t.twin->SetImageIndex(active);
    }
    // Delete has to stop before asking, not merely before deleting; no answer was prepared for a
    // box.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Questions(form.Bank.Themes()[1]), Unchanged);
    EXPECT_EQ(Scores(form.Bank.Themes()[1]), (std::vector<int> { 3, 2, 1 }));
    EXPECT_FALSE(Written());
}

TEST_F(QuestionCommandsTest, ACopyOfACheckedQuestionIsCheckedAndStandsLast)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    ClickRow(form, 0);
    form.N16->trigger();
    const TTheme& animals = form.Bank.Themes()[1];
    // Must hold before the fourth question is taken by index below.
    ASSERT_EQ(animals.Size(), 4);
    const TTest& copy = animals.Tests[3];
    EXPECT_EQ(copy.Que, animals.Tests[0].Que);
    EXPECT_EQ(copy.Ans, animals.Tests[0].Ans);
    EXPECT_EQ(copy.Sco, 3);
    EXPECT_TRUE(copy.Ena);
    // Two marks before, and the copied "кот" brings its own, so three.
    EXPECT_EQ(animals.EnabledCount, 3);
    EXPECT_TRUE(form.ListModel->Checked(3));
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 4"));
    // The selection moves from the original to the copy, whose index the copying returns.
    EXPECT_EQ(form.catalogueView->SelectedRow(), 3);
    // The copy is the last row, so it can move up but not down.
    EXPECT_EQ(form.N37->ImageIndex(), 4);
    EXPECT_EQ(form.N38->ImageIndex(), 29);
}

// The order runs from { кот, пёс, конь } through { пёс, кот, конь } after one move up to { пёс,
// конь, кот } after "кот" is moved down. The selection goes with the moved question, so the
// commands can be repeated on it until an end is reached.
TEST_F(QuestionCommandsTest, MovesFollowTheQuestionAndStopAtTheEnds)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    ClickRow(form, 1);
    form.N37->trigger();
    EXPECT_EQ(form.catalogueView->SelectedRow(), 0);
    EXPECT_FALSE(form.N35->isEnabled());
    EXPECT_EQ(form.N37->ImageIndex(), 28);
    EXPECT_TRUE(form.N34->isEnabled());
    EXPECT_EQ(form.N38->ImageIndex(), 5);
    // Up from the first row is impossible.
    form.N37->trigger();
    // The second attempt changed nothing: at row 0 the twin is greyed, and the handler returns
    // before it touches the catalogue.
    EXPECT_EQ(Questions(form.Bank.Themes()[1]), (QStringList { "пёс", "кот", "конь" }));

    ClickRow(form, 1);
    form.N38->trigger();
    EXPECT_EQ(form.catalogueView->SelectedRow(), 2);
    EXPECT_FALSE(form.N34->isEnabled());
    EXPECT_EQ(form.N38->ImageIndex(), 29);
    EXPECT_TRUE(form.N35->isEnabled());
    // The same at the lower end: "кот" is already last.
    form.N38->trigger();
    const TTheme& animals = form.Bank.Themes()[1];
    EXPECT_EQ(Questions(animals), (QStringList { "пёс", "конь", "кот" }));
    EXPECT_EQ(Rows(form), Questions(animals));
    // Scores travel with their questions: 3, 2, 1 has become 2, 1, 3.
    EXPECT_EQ(Scores(animals), (std::vector<int> { 2, 1, 3 }));
    EXPECT_EQ(animals.EnabledCount, 2);
    EXPECT_FALSE(animals.Tests[0].Ena);
    EXPECT_FALSE(form.ListModel->Checked(0));
    // A tick after the moves reaches the question the row shows.
    form.ListModel->setData(form.ListModel->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // Row 0 is "пёс", the question that began in row 1, so the row and the stored question were
    // exchanged together.
    EXPECT_TRUE(animals.Tests[0].Ena);
    EXPECT_EQ(animals.EnabledCount, 3);
    // Neither the moves nor the tick write at once; they stay in memory until a later write.
    EXPECT_FALSE(Written());
}

// Works on the current section and needs no chosen row. One unchecked question is enough to make
// the command check all; only a fully checked section is cleared.
TEST_F(QuestionCommandsTest, CheckAllTogglesTheSectionAndWritesIt)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    const TTheme& animals = form.Bank.Themes()[1];
    // Two of three checked: all become checked.
    form.N18->trigger();
    EXPECT_EQ(animals.EnabledCount, 3);
    EXPECT_EQ(Checked(animals), 3);
    ASSERT_TRUE(Written());
    EXPECT_EQ(Checked(Saved()[1]), 3);
    for (int row = 0; row < form.ListModel->rowCount(); ++row)
        EXPECT_TRUE(form.ListModel->Checked(row));
    // All checked: all become unchecked.
    form.N18->trigger();
    EXPECT_EQ(animals.EnabledCount, 0);
    // Read from disk again, because the first toggle already created the file and Written() could
    // not tell whether the second one was stored.
    EXPECT_EQ(Checked(Saved()[1]), 0);
    EXPECT_FALSE(form.ListModel->Checked(0));
    // The subsection keeps its checks.
    EXPECT_EQ(form.Bank.Themes()[2].EnabledCount, 2);
}

TEST_F(QuestionCommandsTest, SeveralQuestionsSaysItIsNotReadyAndChangesNothing)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    ClickRow(form, 2);
    // The box has a single button, but it still needs its answer ready.
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(ClickToolButton(*form.ToolBar1, form.ToolButton10));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Функция в разработке.."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Справка"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(form.catalogueView->SelectedRow(), 2);
    EXPECT_EQ(Questions(form.Bank.Themes()[1]), Unchanged);
    EXPECT_FALSE(Written());
}

TEST_F(QuestionCommandsTest, DeletingAHitKeepsEveryOtherRowOnItsQuestion)
{
    Sections catalogue = Catalogue();
    // In section 2 a question that is no hit, "сова" at index 1, stands between the hits, so row
    // numbers and question indexes differ and mixing them up would show.
    catalogue[2].Tests = { Question("кот один", "a"), Question("сова", "owl"),
        Question("кот два", "b"), Question("кот три", "c") };
    TForm1Parts& form = Show(catalogue, 0);
    // Typed in capitals although the texts are in small letters: the search ignores case.
    Search(form, QStringLiteral("КОТ"));
    ASSERT_EQ(Rows(form), (QStringList { "кот", "кот один", "кот два", "кот три" }));
    ClickRow(form, 2);
    dialogs.answers = { QMessageBox::Yes };
    form.N9->trigger();
    EXPECT_EQ(Questions(form.Bank.Themes()[2]), (QStringList { "кот один", "сова", "кот три" }));
    EXPECT_EQ(Rows(form), (QStringList { "кот", "кот один", "кот три" }));
    // The hits were { 1, 0 }, { 2, 0 }, { 2, 2 }, { 2, 3 }. Row 2 named { 2, 2 }, which goes, and
    // "кот три" slides from { 2, 3 } to { 2, 2 }, so hits behind a deleted question in its section
    // must be renumbered.
    EXPECT_EQ(form.view.SearchHits, (std::vector<Position> { { 1, 0 }, { 2, 0 }, { 2, 2 } }));
    // During a search the count is that of the rows shown, not of a section.
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 3"));
    EXPECT_TRUE(form.view.SearchMode);
    EXPECT_EQ(Questions(Saved()[2]), Questions(form.Bank.Themes()[2]));
    // Each row still names its own question: a tick on the last row checks "кот три".
    form.ListModel->setData(form.ListModel->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(form.Bank.Themes()[2].Tests[2].Ena);
    EXPECT_TRUE(form.Bank.Themes()[2].Tests[0].Ena);
}

TEST_F(QuestionCommandsTest, AmongHitsCopyAndMovesDoNothing)
{
    TForm1Parts& form = Show(Catalogue(), 0);
    Search(form, QStringLiteral("О"));
    // With three rows or more, row 1 is at neither end, so a move that does nothing is refused
    // because of the search and not for lack of a neighbour.
    ASSERT_GE(form.ListModel->rowCount(), 3);
    const QStringList hits = Rows(form);
    // A copy of the whole catalogue by value, so a change in any section would be noticed.
    const Sections before = form.Bank.Themes();
    ClickRow(form, 1);
    for (QAction* command : { static_cast<QAction*>(form.N16), static_cast<QAction*>(form.N17),
             static_cast<QAction*>(form.N35), static_cast<QAction*>(form.N37),
             static_cast<QAction*>(form.N34), static_cast<QAction*>(form.N38), form.ToolButton4,
             form.ToolButton6, form.ToolButton7 })
        command->trigger();
    EXPECT_EQ(form.Bank.Themes(), before);
    EXPECT_EQ(Rows(form), hits);
    EXPECT_EQ(form.catalogueView->SelectedRow(), 1);
    EXPECT_FALSE(Written());
}

// Section 3 is chosen because it holds no hit: if the command switched to the section of the
// question it changed, the check of CurrentSection would notice.
TEST_F(QuestionCommandsTest, ResettingAHitRunsTheSearchAgainAndWritesNothing)
{
    TForm1Parts& form = Show(Catalogue(), 3);
    Search(form, QStringLiteral("кот"));
    ASSERT_EQ(Rows(form), (QStringList { "кот", "кот-птица" }));
    ClickRow(form, 1);
    form.N23->trigger();
    // Row 1 is "кот-птица", question 1 of section 2, whose score was 5.
    EXPECT_EQ(form.Bank.Themes()[2].Tests[1].Sco, 0);
    EXPECT_EQ(form.ListModel->Row(1).Sco, 0);
    // The repeated search fills the list anew and leaves no row chosen, so the second half has to
    // click a row again.
    EXPECT_EQ(form.catalogueView->SelectedRow(), -1);
    EXPECT_TRUE(form.view.SearchMode);
    // In a section the same command writes at once; for a hit the change waits for the next write.
    EXPECT_FALSE(Written());
    // The section chosen before the search stays current.
    EXPECT_EQ(form.catalogueView->CurrentSection(), 3);

    // With the field emptied meanwhile the search does nothing and the rows stay.
    form.SearchEd->clear();
    ClickRow(form, 0);
    form.N22->trigger();
    EXPECT_EQ(form.Bank.Themes()[1].Tests[0].Sco, 0);
    EXPECT_EQ(Rows(form), (QStringList { "кот", "кот-птица" }));
    EXPECT_TRUE(form.view.SearchMode);
    EXPECT_FALSE(Written());
}

TEST_F(QuestionCommandsTest, AHitResetAfterTheFieldWasClearedShowsItsNewScoreInTheKeptRow)
{
    TForm1Parts& form = Show(Catalogue(), 3);
    Search(form, QStringLiteral("кот"));
    ASSERT_EQ(Rows(form), (QStringList { "кот", "кот-птица" }));
    form.SearchEd->selectAll();
    // Emptied with a key press rather than clear(): Qt emits textEdited for changes made by the
    // user, not for those made by code.
    QTest::keyClick(form.SearchEd, Qt::Key_Delete);
    ASSERT_TRUE(form.SearchEd->text().isEmpty());
    // The user's way: the row clicked, the list's menu opened on it with the right button
    // and its item clicked.
    ClickRow(form, 1);
    // Mouse events of an item view go to its viewport, and visualRect gives coordinates of that
    // same widget.
    QWidget* rows = form.ListView1->viewport();
    const QPoint onRow = form.ListView1->visualRect(form.ListModel->index(1, 1)).center();
    PointerClick(rows, onRow, Qt::RightButton);
    ASSERT_TRUE(form.PopupMenu1->isVisible());
    ASSERT_TRUE(form.N22->isEnabled());
    // Clicks the item inside the open menu, so the command runs while the menu closes, as it does
    // for a user.
    QTest::mouseClick(
        form.PopupMenu1, Qt::LeftButton, {}, form.PopupMenu1->actionGeometry(form.N22).center());
    EXPECT_FALSE(form.PopupMenu1->isVisible());
    EXPECT_EQ(form.Bank.Themes()[2].Tests[1].Sco, 0);
    // The rows stay, each showing what its question holds now.
    EXPECT_TRUE(form.view.SearchMode);
    EXPECT_EQ(Rows(form), (QStringList { "кот", "кот-птица" }));
    // Column 2 is read as displayed text, since the point is what the user sees in the kept row.
    // The other hit still shows its 3, so only the reset question changed.
    EXPECT_EQ(form.ListModel->index(1, 2).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(form.ListModel->index(0, 2).data().toString(), QStringLiteral("3"));
    EXPECT_FALSE(Written());
}

TEST_F(QuestionCommandsTest, CheckAllIsOffAmongHitsAndBackWhenTheyEnd)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Search(form, QStringLiteral("кот"));
    EXPECT_FALSE(form.N18->isEnabled());
    // Called directly, as the disabled item would ignore trigger(); the handler has to refuse
    // during a search by itself.
    form.questionCommands->N18Click();
    EXPECT_EQ(form.Bank.Themes()[1].EnabledCount, 2);
    EXPECT_FALSE(Written());
    // Choosing a section in the tree ends the search, and the command becomes available again.
    form.TreeView1->setCurrentItem(form.TreeView1->Node(2));
    EXPECT_TRUE(form.N18->isEnabled());
}

// The quiz can pop up over the question and refresh the list; "Да" still means the question
// the user saw, and the list stays in step with the catalogue.
TEST_F(QuestionCommandsTest, DeleteActsOnTheQuestionAskedAboutAfterTheListWasRefilled)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    ClickRow(form, 1);
    // Runs while the box is up and switches the list to section 2, between the moment the handler
    // noted the question's position and the moment it gets the answer.
    dialogs.onMessage
        = [&form](const ShownMessage&) { form.catalogueView->RefreshQuestionList(2); };
    dialogs.answers = { QMessageBox::Yes };
    form.N9->trigger();
    // "пёс" of section 1 is gone, although row 1 of the list belonged to "кот-птица" by the time
    // of the answer.
    EXPECT_EQ(Questions(form.Bank.Themes()[1]), (QStringList { "кот", "конь" }));
    EXPECT_EQ(Questions(form.Bank.Themes()[2]), (QStringList { "сова", "кот-птица" }));
    // The deletion does not pull the view back: the list stays on section 2 and the status bar
    // counts that section's two questions.
    EXPECT_EQ(form.catalogueView->CurrentSection(), 2);
    EXPECT_EQ(Rows(form), Questions(form.Bank.Themes()[2]));
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 2"));
    EXPECT_EQ(Questions(Saved()[1]), (QStringList { "кот", "конь" }));

    // The same section refilled under the box: its row goes, the others stay.
    ClickRow(form, 0);
    dialogs.onMessage = [&form](const ShownMessage&) { form.catalogueView->RefreshAfterQuiz(); };
    dialogs.answers = { QMessageBox::Yes };
    form.N9->trigger();
    // Row 0 was "сова". Here the deleted question is in the section on show, so the list loses a
    // row too.
    EXPECT_EQ(Questions(form.Bank.Themes()[2]), (QStringList { "кот-птица" }));
    EXPECT_EQ(Rows(form), (QStringList { "кот-птица" }));
}

// The search counterpart of the test above: row 1 stands for question 1 of section 2, and a
// refresh of the hits under the box must not change which question and which row the answer
// removes.
TEST_F(QuestionCommandsTest, DeleteOfAHitAfterTheHitsWereRefreshedRemovesItsOwnRow)
{
    TForm1Parts& form = Show(Catalogue(), 0);
    Search(form, QStringLiteral("кот"));
    ClickRow(form, 1);
    // A question answered over the box: the hits are refreshed and the file written.
    dialogs.onMessage = [&form](const ShownMessage&) { form.catalogueView->RefreshAfterQuiz(); };
    dialogs.answers = { QMessageBox::Yes };
    form.N9->trigger();
    EXPECT_EQ(Questions(form.Bank.Themes()[2]), (QStringList { "сова" }));
    EXPECT_EQ(Rows(form), (QStringList { "кот" }));
    // Only the hit in section 1 is left, and the search stays on with that single row.
    EXPECT_EQ(form.view.SearchHits, (std::vector<Position> { { 1, 0 } }));
    EXPECT_TRUE(form.view.SearchMode);
}

} // namespace
} // namespace memoral::test
