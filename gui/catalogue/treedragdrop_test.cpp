// Dragging sections in the tree with the mouse, through the whole program.
#include "gui/catalogue/treedragdrop.h"

#include "core/bank/questionfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/sectioncommands.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/sectiontree.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/sectionchecks.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace memoral::test {
namespace {

class TreeDrag : public ProgramFixture
{
protected:
    // "Все"(0) › A(1) › {A1(2) › {A11(3)}, A2(4)}, B(5) › {B1(6)}, C(7)
    static Sections Tree()
    {
        return { Section("Все", 0), Section("A", 0, { Question("a", "1") }),
            Section("A1", 1, { Question("a1", "2") }), Section("A11", 2), Section("A2", 1),
            Section("B", 0, { Question("b", "3") }), Section("B1", 5), Section("C", 0) };
    }

    void Show(Sections sections = Tree())
    {
        Start();
        form = &Inside(*program->Form1);
        form->Bank.AdoptLoadBuffer(std::move(sections));
        form->catalogueView->RebuildExpanded();
        form->TreeView1->expandAll();
        tree = form->TreeView1;
        viewport = tree->viewport();
        QCoreApplication::processEvents();
    }

    QPoint At(int section, int dx = 0) const
    {
        return tree->visualItemRect(tree->Node(section)).center() + QPoint(dx, 0);
    }
    // Presses on one node and moves the pointer over the others in steps, as a hand does.
    void DragOver(int from, std::initializer_list<QPoint> path)
    {
        PointerMove(viewport, At(from));
        PointerPress(viewport, At(from));
        for (const QPoint& at : path)
            PointerMove(viewport, at);
    }
    void Drag(int from, int to)
    {
        DragOver(from, { At(from, 6), At(to), At(to, 3) });
        PointerRelease(viewport, At(to, 3));
    }
    int Current() const { return form->catalogueView->CurrentSection(); }
    TTreeNode* CurrentNode() const { return form->view.CurrentSectionNode; }
    // The questions of a section, as its list shows them.
    QStringList Questions(int section) const
    {
        QStringList texts;
        for (const TTest& question : form->Bank.Themes()[static_cast<std::size_t>(section)].Tests)
            texts.push_back(FromCp1251(question.Que));
        return texts;
    }
    QComboBox& SectionList() const { return *program->Form2->ComboBox1; }
    QStringList Listed() const
    {
        QStringList rows;
        for (int row = 0; row < form->ListModel->rowCount(); ++row)
            rows.push_back(
                form->ListModel->data(form->ListModel->index(row, 0), Qt::DisplayRole).toString());
        return rows;
    }

    TForm1Parts* form = nullptr;
    TTreeView* tree = nullptr;
    QWidget* viewport = nullptr;
};

TEST_F(TreeDrag, ASectionWithItsSubsectionsLandsBeforeTheNodeItIsDroppedOn)
{
    Show();
    Drag(1, 7);
    EXPECT_EQ(Names(form->Bank.Themes()),
        (QStringList { "Все", "B", "B1", "A", "A1", "A11", "A2", "C" }));
    EXPECT_EQ(BankParents(form->Bank.Themes()), (std::vector<int> { -1, 0, 1, 0, 3, 4, 3, 0 }));
    EXPECT_TRUE(InStep(*tree, form->Bank.Themes(), SectionList()));
    // The dragged section became current at the press and stays so; its list stays.
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(tree->currentItem()->text(), QStringLiteral("A"));
    EXPECT_EQ(Listed(), (QStringList { "a" }));
    EXPECT_FALSE(form->view.TreeDragging);
    EXPECT_FALSE(form->treeDragDrop->Dragging());
    EXPECT_TRUE(tree->Node(3)->isExpanded());
    // A drop writes nothing; what reaches the file later gives the same tree.
    EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
    SaveBank(form->Bank.Themes(), FilePath(QStringLiteral("check.qls")));
    Sections read;
    LoadBankFile(FilePath(QStringLiteral("check.qls")), read);
    EXPECT_EQ(read, form->Bank.Themes());
}

TEST_F(TreeDrag, ADropOnTheNodeBehindTheRunOnlyChangesTheParent)
{
    Show();
    Drag(4, 5); // A2 on B: A2 becomes top-level just before B
    EXPECT_EQ(Names(form->Bank.Themes()), Names(Tree()));
    EXPECT_EQ(BankParents(form->Bank.Themes()), (std::vector<int> { -1, 0, 1, 2, 0, 0, 5, 0 }));
    EXPECT_TRUE(InStep(*tree, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), 4);
}

struct RefusedCase
{
    const char* name;
    int from;
    int to; // -1: below the last node
};

class RefusedDrop : public TreeDrag, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedDrop, ShowsTheNoDropCursorAndChangesNothing)
{
    Show();
    const QPoint over = GetParam().to < 0 ? QPoint(20, viewport->height() - 3) : At(GetParam().to);
    DragOver(GetParam().from, { At(GetParam().from, 6), over, over + QPoint(2, 0) });
    EXPECT_TRUE(form->treeDragDrop->Dragging());
    EXPECT_EQ(viewport->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_FALSE(tree->DropLine());
    PointerRelease(viewport, over + QPoint(2, 0));
    EXPECT_EQ(form->Bank.Themes(), Tree());
    EXPECT_TRUE(InStep(*tree, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), GetParam().from);
    EXPECT_EQ(form->treeDragDrop->LinesDrawn(), 0);
    EXPECT_FALSE(form->view.TreeDragging);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

INSTANTIATE_TEST_SUITE_P(TreeDrag, RefusedDrop,
    ::testing::Values(RefusedCase { "TheRootIsNotDragged", 0, 5 },
        RefusedCase { "NothingDropsOnTheRoot", 5, 0 },
        RefusedCase { "NotOnItsOwnSubsection", 1, 2 },
        RefusedCase { "NotOnASubsectionDeeper", 1, 3 }, RefusedCase { "NotBelowTheNodes", 2, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeDrag, ADropOnItselfIsAcceptedAndDoesNothing)
{
    Show();
    DragOver(2, { At(2, 12), At(2, 15) });
    EXPECT_EQ(viewport->cursor().shape(), Qt::DragMoveCursor);
    EXPECT_TRUE(form->view.TreeDragging);
    PointerRelease(viewport, At(2, 15));
    EXPECT_EQ(form->Bank.Themes(), Tree());
    EXPECT_EQ(Current(), 2);
}

TEST_F(TreeDrag, TheInsertionLineComesWithTheSecondEventOverANodeOncePerNode)
{
    Show();
    TreeDragDrop& drag = *form->treeDragDrop;
    DragOver(4, { At(5) });
    EXPECT_EQ(drag.LinesDrawn(), 0);
    EXPECT_FALSE(tree->DropLine());
    PointerMove(viewport, At(5, 4));
    EXPECT_EQ(drag.LinesDrawn(), 1);
    const int top = tree->visualItemRect(tree->Node(5)).top();
    ASSERT_EQ(tree->DropLine(), top);
    PointerMove(viewport, At(5, 8));
    PointerMove(viewport, At(5, 12));
    EXPECT_EQ(drag.LinesDrawn(), 1);
    // The line is drawn across the tree in the tree's pen colour.
    const QImage picture = viewport->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(2, top)), QColor(132, 172, 221));
    EXPECT_EQ(QColor(picture.pixel(viewport->width() - 2, top)), QColor(132, 172, 221));
    // Over the next node the line goes with the first event and comes with the second.
    PointerMove(viewport, At(7));
    EXPECT_FALSE(tree->DropLine());
    PointerMove(viewport, At(7, 5));
    EXPECT_EQ(drag.LinesDrawn(), 2);
    EXPECT_EQ(tree->DropLine(), tree->visualItemRect(tree->Node(7)).top());
    // Back over the first node: a new node again.
    PointerMove(viewport, At(5));
    PointerMove(viewport, At(5, 2));
    EXPECT_EQ(drag.LinesDrawn(), 3);
    PointerRelease(viewport, At(5, 2));
    EXPECT_FALSE(tree->DropLine());
}

TEST_F(TreeDrag, QtsOwnDragAndDropStaysOffAndNothingFromOutsideIsAccepted)
{
    Show();
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::NoDragDrop);
    EXPECT_FALSE(tree->dragEnabled());
    EXPECT_FALSE(tree->acceptDrops());
    EXPECT_FALSE(viewport->acceptDrops());
    EXPECT_FALSE(form->ListView1->dragEnabled());
    EXPECT_EQ(form->ListView1->dragDropMode(), QAbstractItemView::NoDragDrop);
    // Another control is never a source.
    TreeDragDrop& drag = *form->treeDragDrop;
    drag.BeginDrag(tree->Node(2));
    EXPECT_FALSE(drag.TreeView1DragOver(form->ListView1, At(5)));
    EXPECT_TRUE(drag.TreeView1DragOver(tree, At(5)));
    drag.TreeView1EndDrag();
    // Foreign data offered to the tree is refused.
    QMimeData data;
    data.setText(QStringLiteral("B"));
    QDragEnterEvent enter(At(5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // While a drag runs the tree changes nothing of its own: no node leaves its place
    // until the drop.
    int changes = 0;
    QObject counting;
    const auto count = [&changes] { ++changes; };
    QObject::connect(tree->model(), &QAbstractItemModel::rowsRemoved, &counting, count);
    QObject::connect(tree->model(), &QAbstractItemModel::rowsInserted, &counting, count);
    QObject::connect(tree->model(), &QAbstractItemModel::rowsMoved, &counting, count);
    DragOver(2, { At(2, 6), At(5), At(6), At(7), At(7, 3) });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tree->currentItem(), tree->Node(2));
    PointerRelease(viewport, At(7, 3));
    EXPECT_EQ(changes, 1); // the dropped node moved, once
    EXPECT_TRUE(InStep(*tree, form->Bank.Themes(), SectionList()));
    // A list row cannot be dragged onto the tree.
    form->Bank.AdoptLoadBuffer(Tree());
    form->catalogueView->RebuildExpanded();
    tree->setCurrentItem(tree->Node(1));
    QWidget* rows = form->ListView1->viewport();
    const QPoint row = form->ListView1->visualRect(form->ListModel->index(0, 0)).center();
    PointerPress(rows, row);
    PointerMove(rows, row + QPoint(0, 30));
    EXPECT_FALSE(form->treeDragDrop->Dragging());
    PointerRelease(rows, row + QPoint(0, 30));
    EXPECT_EQ(form->Bank.Themes(), Tree());
}

TEST_F(TreeDrag, TheQuizTickWaitsWhileADragRuns)
{
    Show();
    DragOver(2, { At(2, 6), At(5) });
    EXPECT_TRUE(form->quizControl->Held());
    PointerRelease(viewport, At(5));
    EXPECT_FALSE(form->quizControl->Held());
    // Cancelled with Escape: nothing moves and the hold ends too.
    DragOver(5, { At(5, 6), At(7), At(7, 3) });
    EXPECT_TRUE(form->quizControl->Held());
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(form->quizControl->Held());
    EXPECT_FALSE(form->view.TreeDragging);
    const Sections before = form->Bank.Themes();
    PointerRelease(viewport, At(7, 3));
    EXPECT_EQ(form->Bank.Themes(), before);
}

TEST_F(TreeDrag, ADragCancelledWithEscapeLeavesTheSectionItWasAndOneHighlight)
{
    // From the current section, and from a node that was not current before the press.
    for (const int chosen : { 1, 5 }) {
        SCOPED_TRACE(chosen);
        Show();
        PointerClick(viewport, At(1));
        ASSERT_EQ(Current(), 1);
        QApplication::setActiveWindow(program->Form1);
        tree->setFocus();
        DragOver(chosen, { At(chosen, 6), At(7), At(7, 3) });
        ASSERT_TRUE(form->treeDragDrop->Dragging());
        QTest::keyClick(tree, Qt::Key_Escape);
        // The hand moves on with the button still down before it lets go.
        PointerMove(viewport, At(6));
        PointerMove(viewport, At(7, 3));
        PointerRelease(viewport, At(7, 3));
        EXPECT_FALSE(form->treeDragDrop->Dragging());
        EXPECT_EQ(form->Bank.Themes(), Tree());
        // The section the list shows is the one highlighted, and the only one.
        EXPECT_EQ(tree->currentItem(), CurrentNode());
        EXPECT_EQ(tree->selectedItems(), QList<TTreeNode*> { CurrentNode() });
        EXPECT_EQ(Listed(), Questions(Current()));
        EXPECT_EQ(Current(), chosen);
        // The keyboard's menu acts on that section too.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
        QApplication::sendEvent(tree, &menuKey);
        EXPECT_TRUE(form->PopupMenu2->isVisible());
        EXPECT_EQ(Current(), chosen);
        EXPECT_EQ(tree->selectedItems(), QList<TTreeNode*> { CurrentNode() });
        form->PopupMenu2->hide();
        program.reset();
    }
}

class DeepTree : public TreeDrag
{
protected:
    // "Все"(0) › L1(1) › L2(2) › L3(3) › L4(4) › L5(5), B(6): six levels.
    static Sections Deep()
    {
        return { Section("Все", 0), Section("Первый уровень разделов", 0),
            Section("Второй уровень разделов", 1), Section("Третий уровень разделов", 2),
            Section("Четвёртый уровень разделов", 3), Section("Пятый уровень разделов", 4),
            Section("B", 0) };
    }

    void ShowDeep()
    {
        Show(Deep());
        Form1Inside::SetTreeWidth(*program->Form1, 161);
        QCoreApplication::processEvents();
        ASSERT_EQ(tree->width(), 161);
    }

    // The tool tip the tree shows for a pause of the pointer at a point of its viewport;
    // empty when none shows.
    QString ToolTipAt(const QPoint& at) const
    {
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        if (!QToolTip::isVisible())
            return {};
        return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    }
    // A node's name is in sight from the button before it (where it has one), and whole
    // unless that is wider than the viewport.
    bool NameInSight(int section) const
    {
        TTreeNode* node = tree->Node(section);
        const int button = node->childCount() > 0 ? tree->indentation() : 0;
        const int start = tree->visualItemRect(node).left() - button;
        return start >= 0 && (start == 0 || !tree->NameCut(node));
    }
    // A point of a node's row inside the viewport, near its left edge.
    QPoint OnRow(int section) const
    {
        return { 8, tree->visualItemRect(tree->Node(section)).center().y() };
    }
};

TEST_F(DeepTree, TheTreeScrollsSidewaysToTheWholeNameOfItsWidestRow)
{
    ShowDeep();
    QScrollBar* sideways = tree->horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible());
    EXPECT_GT(sideways->maximum(), 0);
    // The deepest name ends inside the column: nothing of it is cut off.
    const QRect deepest = tree->visualItemRect(tree->Node(5));
    const int nameEnd = deepest.left()
        + tree->fontMetrics().horizontalAdvance(QStringLiteral("Пятый уровень разделов"));
    EXPECT_LE(nameEnd, tree->columnViewportPosition(0) + tree->columnWidth(0));
    // Scrolled to the end, the viewport shows the name's end.
    sideways->setValue(sideways->maximum());
    EXPECT_GE(
        viewport->width(), tree->visualItemRect(tree->Node(5)).left() + nameEnd - deepest.left());
    // Collapsed, only the rows left count: narrower, and with the root closed the column
    // is back to the viewport's width.
    sideways->setValue(0);
    const int open = tree->columnWidth(0);
    tree->Node(3)->setExpanded(false);
    QCoreApplication::processEvents();
    EXPECT_LT(tree->columnWidth(0), open);
    tree->Node(0)->setExpanded(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->columnWidth(0), viewport->width());
    EXPECT_FALSE(sideways->isVisible());
    // A longer name widens the column.
    tree->expandAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->columnWidth(0), open);
    const int before = tree->columnWidth(0);
    tree->Node(5)->setText(QStringLiteral("Пятый уровень разделов, с длинным названием"));
    QCoreApplication::processEvents();
    EXPECT_GT(tree->columnWidth(0), before);
}

TEST_F(DeepTree, ACutNameShowsWholeInATooltipAndAWholeOneShowsNone)
{
    ShowDeep();
    EXPECT_EQ(ToolTipAt(OnRow(6)), QString());
    EXPECT_EQ(ToolTipAt(OnRow(5)), QStringLiteral("Пятый уровень разделов"));
    EXPECT_EQ(ToolTipAt(OnRow(4)), QStringLiteral("Четвёртый уровень разделов"));
    // Names are plain text in the tip too.
    tree->Node(5)->setText(QStringLiteral("<b>жирный</b> &amp; раздел"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ToolTipAt(OnRow(5)), QStringLiteral("<b>жирный</b> &amp; раздел"));
    QToolTip::hideText();
}

TEST_F(DeepTree, ADragStartsAnywhereOnTheRowOfADeepNode)
{
    ShowDeep();
    // The text of the deepest node starts beyond the tree's right edge.
    ASSERT_GT(tree->visualItemRect(tree->Node(5)).left(), viewport->width() - 20);
    PointerMove(viewport, OnRow(5));
    PointerPress(viewport, OnRow(5));
    PointerMove(viewport, OnRow(5) + QPoint(12, 0));
    PointerMove(viewport, OnRow(6));
    PointerMove(viewport, OnRow(6) + QPoint(3, 0));
    EXPECT_TRUE(form->treeDragDrop->Dragging());
    EXPECT_EQ(viewport->cursor().shape(), Qt::DragMoveCursor);
    PointerRelease(viewport, OnRow(6) + QPoint(3, 0));
    EXPECT_EQ(Names(form->Bank.Themes()), Names(Deep()));
    EXPECT_EQ(BankParents(form->Bank.Themes()), (std::vector<int> { -1, 0, 1, 2, 3, 0, 0 }));
    EXPECT_TRUE(InStep(*tree, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), 5);
}

TEST_F(DeepTree, ADeepNameChosenByClickOrKeyStaysInSight)
{
    ShowDeep();
    QScrollBar* sideways = tree->horizontalScrollBar();
    // Scrolled to the deepest name, a click on it makes it current where it is, also once
    // the view has scrolled to its current item, as it does by itself a moment after a
    // click (after the double-click interval).
    sideways->setValue(sideways->maximum());
    ASSERT_TRUE(NameInSight(5));
    PointerClick(viewport, tree->visualItemRect(tree->Node(5)).topLeft() + QPoint(20, 5));
    ASSERT_EQ(Current(), 5);
    tree->scrollTo(tree->currentIndex());
    EXPECT_TRUE(NameInSight(5)) << "scrolled to " << sideways->value();
    // From the left edge, the keys that walk down to it bring each name into sight.
    sideways->setValue(0);
    PointerClick(viewport, tree->visualItemRect(tree->Node(0)).topLeft() + QPoint(10, 5));
    ASSERT_EQ(Current(), 0);
    for (int section = 1; section <= 5; ++section) {
        QTest::keyClick(tree, Qt::Key_Down);
        ASSERT_EQ(Current(), section);
        EXPECT_TRUE(NameInSight(section)) << section;
    }
    // And back up to the root, the view returns to the left edge.
    for (int section = 4; section >= 0; --section) {
        QTest::keyClick(tree, Qt::Key_Up);
        ASSERT_EQ(Current(), section);
        EXPECT_TRUE(NameInSight(section)) << section;
    }
    EXPECT_EQ(sideways->value(), 0);
}

// While the button is held (a drag may be starting) the view does not move sideways under
// the hand, not even when it scrolls to the pressed node by itself: the drop targets stay
// where the user sees them.
TEST_F(DeepTree, TheTreeDoesNotScrollSidewaysUnderAHeldButton)
{
    ShowDeep();
    QScrollBar* sideways = tree->horizontalScrollBar();
    ASSERT_FALSE(NameInSight(5));
    PointerMove(viewport, OnRow(5));
    PointerPress(viewport, OnRow(5));
    ASSERT_EQ(Current(), 5);
    tree->scrollTo(tree->currentIndex()); // as the view does a moment after a press
    EXPECT_EQ(sideways->value(), 0);
    PointerMove(viewport, OnRow(5) + QPoint(12, 0));
    PointerMove(viewport, OnRow(6));
    ASSERT_TRUE(form->treeDragDrop->Dragging());
    tree->scrollTo(tree->currentIndex());
    EXPECT_EQ(sideways->value(), 0);
    PointerRelease(viewport, OnRow(6));
    EXPECT_FALSE(form->treeDragDrop->Dragging());
    EXPECT_EQ(Current(), 5);
    // Once the hand is off, the name the view scrolls to comes into sight.
    tree->scrollTo(tree->currentIndex());
    EXPECT_TRUE(NameInSight(5));
}

TEST_F(DeepTree, APressOnTheExpandButtonOnlyOpensOrClosesTheNode)
{
    ShowDeep();
    const QRect row = tree->visualItemRect(tree->Node(1));
    const QPoint button(row.left() - tree->indentation() / 2, row.center().y());
    PointerMove(viewport, button);
    PointerPress(viewport, button);
    PointerMove(viewport, button + QPoint(0, 14));
    PointerMove(viewport, OnRow(6));
    EXPECT_FALSE(form->treeDragDrop->Dragging());
    PointerRelease(viewport, OnRow(6));
    EXPECT_FALSE(tree->Node(1)->isExpanded());
    EXPECT_EQ(form->Bank.Themes(), Deep());
}

TEST_F(TreeDrag, ADropEndsSearchModeAndListsTheDraggedSection)
{
    Show();
    tree->setCurrentItem(tree->Node(5));
    form->view.SearchMode = true;
    form->view.SearchHits = { { 1, 0 } };
    form->ListModel->SetRows({ form->Bank.Themes()[1].Tests[0] });
    form->view.HitSection = 1;
    TTreeView::SetStateImage(tree->Node(1), 1);
    Drag(5, 1);
    EXPECT_FALSE(form->view.SearchMode);
    EXPECT_EQ(form->view.HitSection, -1);
    EXPECT_EQ(TTreeView::StateImage(tree->Node(3)), 0);
    EXPECT_EQ(Names(form->Bank.Themes()),
        (QStringList { "Все", "B", "B1", "A", "A1", "A11", "A2", "C" }));
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Listed(), (QStringList { "b" }));
}

TEST_F(TreeDrag, ADropAfterAMenuMoveMovesExactlyTheDraggedRun)
{
    Show();
    tree->setCurrentItem(tree->Node(5));
    form->sectionCommands->N39Click(); // B goes into A's run, before A2
    ASSERT_EQ(Names(form->Bank.Themes()),
        (QStringList { "Все", "A", "A1", "A11", "B", "B1", "A2", "C" }));
    Drag(2, 7); // A1 with A11 before C
    EXPECT_EQ(Names(form->Bank.Themes()),
        (QStringList { "Все", "A", "B", "B1", "A2", "A1", "A11", "C" }));
    EXPECT_EQ(BankParents(form->Bank.Themes()), (std::vector<int> { -1, 0, 1, 2, 1, 0, 5, 0 }));
    EXPECT_TRUE(InStep(*tree, form->Bank.Themes(), SectionList()));
    EXPECT_EQ(Current(), 5);
}

} // namespace
} // namespace memoral::test
