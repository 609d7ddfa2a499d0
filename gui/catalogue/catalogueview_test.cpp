#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/sectioncommands.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/programfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

namespace memoral::test {
namespace {

class CatalogueView : public ProgramFixture
{
protected:
    // A catalogue shown in the window as start-up loading would leave it.
    TForm1Parts& Show(Sections sections)
    {
        Start();
        TForm1Parts& form = Inside(*program->Form1);
        form.Bank.AdoptLoadBuffer(std::move(sections));
        form.catalogueView->RebuildSectionTree();
        return form;
    }

    static void SelectSection(TForm1Parts& form, int section)
    {
        form.TreeView1->setCurrentItem(form.TreeView1->Node(section));
    }

    static void SelectRow(TForm1Parts& form, int row)
    {
        form.ListView1->selectionModel()->setCurrentIndex(form.ListModel->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    static void Tick(TForm1Parts& form, int row, bool ticked)
    {
        form.ListModel->setData(form.ListModel->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked,
            Qt::CheckStateRole);
    }

    static Sections ThreeSections()
    {
        // Section 1 has three questions of which the second is unticked, so its EnabledCount is 2;
        // section 2 hangs under section 1. The scores 2, -1 and 0 differ, so a mixed-up row shows.
        return { Section("Все", 0),
            Section("Глаголы", 0,
                { Question("идти", "go", 2), Question("видеть", "see", -1, false),
                    Question("знать", "know", 0) }),
            Section("Неправильные", 1, { Question("быть", "be") }) };
    }
};

TEST_F(CatalogueView, SelectingASectionListsItsQuestionsWithTheirBoxesAndCount)
{
    TForm1Parts& form = Show(ThreeSections());
    SelectSection(form, 1);
    ASSERT_EQ(form.ListModel->rowCount(), 3);
    EXPECT_EQ(form.ListModel->data(form.ListModel->index(0, 0), Qt::DisplayRole).toString(),
        QStringLiteral("идти"));
    EXPECT_EQ(form.ListModel->data(form.ListModel->index(0, 1), Qt::DisplayRole).toString(),
        QStringLiteral("go"));
    EXPECT_EQ(form.ListModel->data(form.ListModel->index(1, 2), Qt::DisplayRole).toString(),
        QStringLiteral("-1"));
    int ticked = 0;
    for (int row = 0; row < 3; ++row)
        ticked += form.ListModel->data(form.ListModel->index(row, 0), Qt::CheckStateRole).toInt()
            == Qt::Checked;
    EXPECT_EQ(ticked, 2);
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 3"));
    EXPECT_EQ(form.StatusBar1->PanelText(0), QStringLiteral("Разделов: 3"));
    EXPECT_EQ(form.N6->ImageIndex(), 25);
    SelectRow(form, 1);
    EXPECT_EQ(form.N6->ImageIndex(), 1);
    EXPECT_TRUE(form.N8->isEnabled());
}

TEST_F(CatalogueView, ListStaysEmptyUntilASectionIsChosen)
{
    Sections sections = ThreeSections();
    // The root has a question, so a root listed by mistake would give one row rather than none.
    sections[0].Tests.push_back(Question("корень", "root"));
    TForm1Parts& form = Show(sections);
    QApplication::setActiveWindow(program->Form1);
    // With no current item, a Qt item view that gets the focus by Tab makes its first item
    // current. That must not count as choosing a section, hence the Tab reason; the window must be
    // active for the focus to arrive.
    form.TreeView1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.TreeView1->hasFocus());
    EXPECT_EQ(form.view.CurrentSectionNode, nullptr);
    EXPECT_EQ(form.ListModel->rowCount(), 0);
}

TEST_F(CatalogueView, TickingABoxCountsTheQuestionAndWritesNothing)
{
    TForm1Parts& form = Show(ThreeSections());
    SelectSection(form, 1);
    const TTheme& verbs = form.Bank.Themes()[1];
    ASSERT_EQ(verbs.EnabledCount, 2);
    Tick(form, 1, true);
    EXPECT_EQ(verbs.EnabledCount, 3);
    EXPECT_TRUE(verbs.Tests[1].Ena);
    Tick(form, 1, false);
    EXPECT_EQ(verbs.EnabledCount, 2);
    EXPECT_FALSE(verbs.Tests[1].Ena);
    EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
}

// One selection and the availability it must give; selected is -1 for none. any needs a selection,
// up a row above it and down a row below it.
struct RowCase
{
    int rows;
    int selected;
    bool any; // Изменить, Удалить, Копия, Сбросить
    bool up;
    bool down;
};

class RowCommands : public CatalogueView, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(RowCommands, FollowTheSelectedRow)
{
    const RowCase& c = GetParam();
    TTheme section = Section("Все", 0);
    for (int i = 0; i < c.rows; ++i)
        section.Tests.push_back(Question("q", "a"));
    TForm1Parts& form = Show({ section });
    SelectSection(form, 0);
    if (c.selected >= 0)
        SelectRow(form, c.selected);
    EXPECT_EQ(form.N8->isEnabled(), c.any);
    EXPECT_EQ(form.N9->isEnabled(), c.any);
    EXPECT_EQ(form.N16->isEnabled(), c.any);
    EXPECT_EQ(form.N22->isEnabled(), c.any);
    EXPECT_EQ(form.N35->isEnabled(), c.up);
    EXPECT_EQ(form.N34->isEnabled(), c.down);
    // Each image for an unavailable command has the index of the available one plus 24, for
    // instance 1 and 25.
    EXPECT_EQ(form.N6->ImageIndex(), c.any ? 1 : 25);
    EXPECT_EQ(form.N7->ImageIndex(), c.any ? 2 : 26);
    EXPECT_EQ(form.N17->ImageIndex(), c.any ? 3 : 27);
    EXPECT_EQ(form.N23->ImageIndex(), c.any ? 6 : 30);
    EXPECT_EQ(form.N37->ImageIndex(), c.up ? 4 : 28);
    EXPECT_EQ(form.N38->ImageIndex(), c.down ? 5 : 29);
    // The main-menu twins stay enabled whatever their image says.
    EXPECT_TRUE(form.N6->isEnabled());
    EXPECT_TRUE(form.N38->isEnabled());
}

// The middle row allows both moves, the first and the last one each; a single row allows the
// commands but no move, and an empty list nothing.
INSTANTIATE_TEST_SUITE_P(Rows, RowCommands,
    ::testing::Values(RowCase { 3, -1, false, false, false }, RowCase { 3, 0, true, false, true },
        RowCase { 3, 1, true, true, true }, RowCase { 3, 2, true, true, false },
        RowCase { 1, 0, true, false, false }, RowCase { 0, -1, false, false, false }));

// The gestures a user makes: a click on a row's rectangle selects it, a Ctrl-click on the
// selected row clears the selection.
TEST_F(CatalogueView, MouseClicksOnRowsDriveTheRowCommands)
{
    TForm1Parts& form = Show(ThreeSections());
    SelectSection(form, 1);
    QWidget* rows = form.ListView1->viewport();
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect rect = form.ListView1->visualRect(form.ListModel->index(row, 1));
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(rows, Qt::LeftButton, modifiers, rect.center());
    };
    const auto expect = [&](bool any, bool up, bool down) {
        EXPECT_EQ(form.N8->isEnabled(), any);
        EXPECT_EQ(form.N9->isEnabled(), any);
        EXPECT_EQ(form.N6->ImageIndex(), any ? 1 : 25);
        EXPECT_EQ(form.N35->isEnabled(), up);
        EXPECT_EQ(form.N37->ImageIndex(), up ? 4 : 28);
        EXPECT_EQ(form.N34->isEnabled(), down);
        EXPECT_EQ(form.N38->ImageIndex(), down ? 5 : 29);
    };

    click(0);
    EXPECT_EQ(form.catalogueView->SelectedRow(), 0);
    expect(true, false, true);
    click(2);
    expect(true, true, false);
    click(1);
    expect(true, true, true);
    click(1, Qt::ControlModifier);
    EXPECT_EQ(form.catalogueView->SelectedRow(), -1);
    expect(false, false, false);
    // The row's check box is not changed by a click on its text.
    EXPECT_TRUE(form.Bank.Themes()[1].Tests[0].Ena);
}

TEST_F(CatalogueView, RefreshLeavesNoRowSelectedAndEveryRowCommandOff)
{
    TForm1Parts& form = Show(ThreeSections());
    SelectSection(form, 1);
    SelectRow(form, 1);
    ASSERT_TRUE(form.N35->isEnabled());
    form.catalogueView->RefreshQuestionList(1);
    EXPECT_EQ(form.catalogueView->SelectedRow(), -1);
    for (TMenuItem* item : { form.N8, form.N9, form.N16, form.N22, form.N35, form.N34 })
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_EQ(form.N38->ImageIndex(), 29);
}

TEST_F(CatalogueView, RootNodeCannotBeRenamedOrDeleted)
{
    TForm1Parts& form = Show(ThreeSections());
    SelectSection(form, 2);
    EXPECT_TRUE(form.N11->isEnabled());
    EXPECT_TRUE(form.N12->isEnabled());
    SelectSection(form, 0);
    EXPECT_FALSE(form.N11->isEnabled());
    EXPECT_FALSE(form.N12->isEnabled());
}

TEST_F(CatalogueView, RebuildFollowsTheParentsAndFillsTheEditorsSectionList)
{
    Sections sections { Section("Все", 0), Section("A", 1), Section("B", 5), Section("C", 0),
        Section("D", 3), Section("E", 4) };
    TForm1Parts& form = Show(sections);
    TTreeView& tree = *form.TreeView1;
    ASSERT_EQ(tree.NodeCount(), 6);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    TTreeNode* root = tree.Node(0);
    ASSERT_EQ(root->childCount(), 3);
    // A parent that comes later puts the section under the root; its field stays.
    EXPECT_EQ(root->child(1)->text(), QStringLiteral("B"));
    EXPECT_EQ(form.Bank.Themes()[2].Root, 5);
    ASSERT_EQ(root->child(2)->childCount(), 1);
    EXPECT_EQ(root->child(2)->child(0)->text(), QStringLiteral("D"));
    EXPECT_EQ(tree.Node(5)->text(), QStringLiteral("E"));
    EXPECT_EQ(tree.Node(5)->parent(), tree.Node(4));
    QComboBox& sectionList = *program->Form2->ComboBox1;
    QStringList items;
    for (int i = 0; i < sectionList.count(); ++i)
        items.push_back(sectionList.itemText(i));
    EXPECT_EQ(items, Names(sections));
    EXPECT_EQ(form.StatusBar1->PanelText(0), QStringLiteral("Разделов: 6"));
}

// A view refreshes without writing; the working file's writer writes after a command that
// writes at once, even when nothing changed.
TEST_F(CatalogueView, ARefreshWritesNothingAndACommandWritesEvenWithoutAChange)
{
    TForm1Parts& form = Show(ThreeSections());
    form.catalogueView->RefreshQuestionList(2);
    EXPECT_EQ(form.catalogueView->CurrentSection(), 2);
    EXPECT_EQ(form.ListModel->rowCount(), 1);
    EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
    form.workingFile.Edited(CatalogueEdit::SectionRenamed);
    EXPECT_TRUE(ReadFile(QStringLiteral("questions.qls")).contains("Interrogation"));
}

TEST_F(CatalogueView, SelectingANodeLeavesTheSearchMode)
{
    TForm1Parts& form = Show(ThreeSections());
    // The search state is set by hand. The marked node is 2 while node 1 is chosen next, so the
    // mark has to be found through HitSection and not through the new node.
    form.view.SearchMode = true;
    form.N18->setEnabled(false);
    form.view.SearchHits = { { 1, 0 }, { 2, 0 } };
    form.view.HitSection = 2;
    TTreeView::SetStateImage(form.TreeView1->Node(2), 1);
    SelectSection(form, 1);
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_TRUE(form.N18->isEnabled());
    EXPECT_EQ(form.view.HitSection, -1);
    EXPECT_EQ(TTreeView::StateImage(form.TreeView1->Node(2)), 0);
    EXPECT_EQ(form.ListModel->rowCount(), 3);
}

TEST_F(CatalogueView, InSearchModeTheSelectedHitMarksItsSectionAndTicksReachItsQuestion)
{
    TForm1Parts& form = Show(ThreeSections());
    SelectSection(form, 0);
    // The list as a search leaves it: hits from two sections.
    form.view.SearchMode = true;
    form.view.SearchHits = { { 1, 1 }, { 2, 0 } };
    form.view.FillingList = true;
    form.ListModel->SetRows({ form.Bank.Themes()[1].Tests[1], form.Bank.Themes()[2].Tests[0] });
    form.view.FillingList = false;
    SelectRow(form, 1);
    form.catalogueView->ListView1Click();
    EXPECT_EQ(form.view.HitSection, 2);
    EXPECT_EQ(TTreeView::StateImage(form.TreeView1->Node(2)), 1);
    Tick(form, 0, true);
    EXPECT_TRUE(form.Bank.Themes()[1].Tests[1].Ena);
    EXPECT_EQ(form.Bank.Themes()[1].EnabledCount, 3);
}

// ---- The list after changes of the catalogue -------------------------------------------

// Every row of the list against the question of the catalogue it stands for: the texts as
// they are now, the score and check mark as given (those of the last refresh).
::testing::AssertionResult ListShows(
    const TForm1Parts& form, int section, const std::vector<std::pair<int32_t, bool>>& marks = {})
{
    const TTheme& theme = form.Bank.Themes().at(static_cast<std::size_t>(section));
    if (form.ListModel->rowCount() != theme.Size())
        return ::testing::AssertionFailure()
            << form.ListModel->rowCount() << " rows for " << theme.Size() << " questions";
    for (int row = 0; row < theme.Size(); ++row) {
        const TTest& question = theme.Tests[static_cast<std::size_t>(row)];
        const auto [score, checked] = marks.empty() ? std::pair(question.Sco, question.Ena)
                                                    : marks[static_cast<std::size_t>(row)];
        const QModelIndex cell = form.ListModel->index(row, 0);
        if (cell.data().toString() != FromCp1251(question.Que)
            || form.ListModel->index(row, 1).data().toString() != FromCp1251(question.Ans)
            || form.ListModel->index(row, 2).data().toString() != QString::number(score)
            || (cell.data(Qt::CheckStateRole).toInt() == Qt::Checked) != checked)
            return ::testing::AssertionFailure()
                << "row " << row << " shows " << cell.data().toString().toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Questions as long as a quiz's, so that no text fits inside its string.
Sections LongQuestions(int count)
{
    // Question i has score i and is ticked when i is even, so each row can be told from its
    // neighbours.
    std::vector<TTest> tests;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        tests.push_back(Question(("вопрос номер " + n + " с длинным текстом вопроса").c_str(),
            ("ответ номер " + n + " с длинным текстом ответа").c_str(), i, i % 2 == 0));
    }
    Sections sections = { Section("Все", 0, { Question("корень", "root") }), Section("Раздел", 0),
        Section("Другой", 0, { Question("другой", "other") }) };
    // Section 1 was built without questions, so its count is worked out here, before tests is
    // moved from; for 5 questions it is 3.
    for (const TTest& test : tests)
        sections[1].EnabledCount += test.Ena ? 1 : 0;
    sections[1].Tests = std::move(tests);
    return sections;
}

// A quiz changes a score and a check mark behind the list: the list shows them as at the
// refresh, and the new ones after the next. A large section's marks are taken in shares,
// so its first, last and share-crossing rows change too.
class ListMarks : public CatalogueView, public ::testing::WithParamInterface<int>
{
};

TEST_P(ListMarks, TheListShowsScoresAndMarksAsTheRefreshSawThem)
{
    const int count = GetParam();
    TForm1Parts& form = Show(LongQuestions(count));
    ASSERT_TRUE(ClickNode(form, 1));
    std::vector<std::pair<int32_t, bool>> before;
    for (int i = 0; i < count; ++i)
        before.emplace_back(i, i % 2 == 0);
    ASSERT_TRUE(ListShows(form, 1, before));
    for (const int row : { 0, 2, count / 4, count / 3, count / 2, count - 1 }) {
        const TTest& question = form.Bank.Themes()[1].Tests[static_cast<std::size_t>(row)];
        form.Bank.SetScore({ 1, row }, -7);
        form.Bank.SetChecked({ 1, row }, !question.Ena);
    }
    EXPECT_TRUE(ListShows(form, 1, before));
    form.catalogueView->RefreshQuestionList(1);
    EXPECT_TRUE(ListShows(form, 1));
}

INSTANTIATE_TEST_SUITE_P(SmallAndLarge, ListMarks, ::testing::Values(5, 300007));

// The commands that move or free the questions the list shows: after each the list shows
// the catalogue's questions, never what was freed (which AddressSanitizer would report).
TEST_F(CatalogueView, TheListFollowsCommandsThatMoveOrFreeItsQuestions)
{
    Sections sections = LongQuestions(4);
    sections[1].Tests.shrink_to_fit(); // a copy must move every question
    TForm1Parts& form = Show(std::move(sections));
    ASSERT_TRUE(ClickNode(form, 1));
    ASSERT_TRUE(ClickRow(form, 1));
    ASSERT_TRUE(ClickToolButton(*form.ToolBar1, form.ToolButton4)); // "Копия вопроса"
    ASSERT_EQ(form.Bank.Themes()[1].Size(), 5);
    EXPECT_TRUE(ListShows(form, 1));

    ASSERT_TRUE(ClickRow(form, 1));
    dialogs.answers = { QMessageBox::Yes };
    ASSERT_TRUE(ClickToolButton(*form.ToolBar1, form.ToolButton3)); // "Удалить вопрос"
    ASSERT_EQ(form.Bank.Themes()[1].Size(), 4);
    EXPECT_TRUE(ListShows(form, 1));

    ASSERT_TRUE(ClickRow(form, 0));
    ASSERT_TRUE(ClickToolButton(*form.ToolBar1, form.ToolButton7)); // "Переместить вниз"
    EXPECT_TRUE(ListShows(form, 1));

    // The section the list shows goes with its questions: the list shows the root's.
    dialogs.answers = { QMessageBox::Yes };
    form.sectionCommands->N12Click();
    ASSERT_EQ(form.Bank.SectionCount(), 2);
    EXPECT_TRUE(ListShows(form, 0));
}

// The list follows the catalogue's own announcements, whoever changes it: no command has
// to hand it the section again or clear it (a row read from freed questions would fail
// under AddressSanitizer).
TEST_F(CatalogueView, TheListFollowsTheCatalogueByItself)
{
    Sections sections = LongQuestions(4);
    sections[1].Tests.shrink_to_fit(); // the append below must move every question
    TForm1Parts& form = Show(std::move(sections));
    ASSERT_TRUE(ClickNode(form, 1));
    form.Bank.AppendQuestions(1, { Question("новый", "new", 5, false), Question("ещё", "more") });
    EXPECT_TRUE(ListShows(form, 1));
    form.Bank.SwapQuestions(1, 0, 5);
    EXPECT_TRUE(ListShows(form, 1));
    form.Bank.DeleteQuestion({ 1, 2 });
    EXPECT_TRUE(ListShows(form, 1));
    // Questions of another section change nothing in the list.
    form.Bank.AppendQuestion(2, Question("там", "there"));
    form.Bank.DeleteQuestion({ 2, 0 });
    EXPECT_TRUE(ListShows(form, 1));
    // The section keeps being shown wherever it goes.
    ASSERT_TRUE(form.Bank.MoveSections(2, 1, 0, 1));
    EXPECT_EQ(form.ListModel->ShownSection(), 2);
    EXPECT_TRUE(ListShows(form, 2));
    form.Bank.DeleteSections(1, 1);
    EXPECT_EQ(form.ListModel->ShownSection(), 1);
    EXPECT_TRUE(ListShows(form, 1));
    // It goes: the list is empty.
    form.Bank.DeleteSections(1, 1);
    EXPECT_EQ(form.ListModel->ShownSection(), -1);
    EXPECT_EQ(form.ListModel->rowCount(), 0);
    // So does a replaced catalogue's list.
    ASSERT_TRUE(ClickNode(form, 0));
    ASSERT_EQ(form.ListModel->rowCount(), 1);
    form.Bank.AdoptLoadBuffer(LongQuestions(3));
    EXPECT_EQ(form.ListModel->rowCount(), 0);
}

} // namespace
} // namespace memoral::test
