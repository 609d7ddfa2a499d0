/*
 * Runs TListView side by side with a QTreeView dressed as a flat list and requires the same
 * geometry, current row, selection, scrolling and key acceptance from both. One small table model
 * feeds the two views, and one template gives them the same settings, so a difference comes from
 * the views themselves. The comparison is repeated for several row counts. A last test uses the
 * list alone and checks that a header click does not disturb the selected row.
 */
#include "gui/widgets/listview.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <random>

namespace memoral {
namespace {

// Rows of three columns, the first with a check box, as the question list has them.
class Rows final : public QAbstractTableModel
{
public:
    explicit Rows(int count)
        : count_(count)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A cell has no rows below it; the tree view would otherwise find the same table again
        // under each row.
        return parent.isValid() ? 0 : count_;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The leading letter repeats every seven rows, so typing one letter can find several rows:
        // row 8 gives 8 % 7 = 1 and starts with "б", just as row 1 does.
        if (role == Qt::DisplayRole)
            return index.column() == 2 ? QString::number(index.row())
                                       : QStringLiteral("%1 вопрос %2")
                                             .arg(QChar(u'а' + index.row() % 7))
                                             .arg(index.row());
        if (role == Qt::CheckStateRole && index.column() == 0)
            return Qt::Unchecked;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        return index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Столбец %1").arg(section);
        return {};
    }

private:
    int count_;
};

// A template, because header() belongs to QTreeView and TListView separately and not to a base
// they share. The model goes in first, since a header ignores widths for sections it does not have
// yet. The widths add up to 610 in a view 500 wide, which leaves something to scroll sideways.
template<typename View> void Prepare(View& view, Rows& rows)
{
    view.setModel(&rows);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setFont(QFont(QStringLiteral("Tahoma"), 13));
    view.header()->setStretchLastSection(false);
    view.header()->setSectionsMovable(false);
    view.setSortingEnabled(false);
    // Must follow setSortingEnabled(false), which in a tree view also turns section clicks off.
    view.header()->setSectionsClickable(true);
    view.setColumnWidth(0, 300);
    view.setColumnWidth(1, 250);
    view.setColumnWidth(2, 60);
    view.resize(500, 330);
    view.show();
}

// The flat tree-view list the question list used to be.
void MakeTreeList(QTreeView& tree)
{
    // Without the root decoration the first column starts at the left edge, as it does in a table.
    tree.setRootIsDecorated(false);
    tree.setUniformRowHeights(true);
    tree.setAllColumnsShowFocus(true);
}

// Packs the state into one string, so a failed comparison shows all of it at once. With no current
// index or no selected row the numbers are -1.
std::string StateOf(const QAbstractItemView& view)
{
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    return QStringLiteral("current %1,%2 selected %3 top %4 sideways %5")
        .arg(view.currentIndex().row())
        .arg(view.currentIndex().column())
        .arg(selected.isEmpty() ? -1 : selected.constFirst().row())
        .arg(view.verticalScrollBar()->value())
        .arg(view.horizontalScrollBar()->value())
        .toStdString();
}

// The parameter is the number of rows in the model.
class LikeTreeList : public ::testing::TestWithParam<int>
{
};

// The rows, the header and the font are those of the tree list.
TEST_P(LikeTreeList, LooksTheSame)
{
    Rows rows(GetParam());
    QTreeView tree;
    MakeTreeList(tree);
    Prepare(tree, rows);
    TListView list(nullptr);
    Prepare(list, rows);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The fonts change at the end of a pass, so pass 0 compares at size 13 and pass 1 at size 20.
    for (int pass = 0; pass < 2; ++pass) {
        QApplication::processEvents();
        EXPECT_EQ(list.header()->font(), tree.header()->font());
        EXPECT_EQ(list.header()->height(), tree.header()->height());
        EXPECT_EQ(list.viewport()->geometry(), tree.viewport()->geometry());
        for (int row : { 0, GetParam() / 2, GetParam() - 1 })
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(list.visualRect(rows.index(row, column)),
                    tree.visualRect(rows.index(row, column)))
                    << "row " << row << " column " << column << " pass " << pass;
        // A larger font gives taller rows, measured again.
        tree.setFont(QFont(QStringLiteral("Tahoma"), 20));
        // TListView passes this font on to its header in changeEvent, which the header checks of
        // the next pass rely on.
        list.setFont(QFont(QStringLiteral("Tahoma"), 20));
    }
    EXPECT_FALSE(list.verticalHeader()->isVisible());
    EXPECT_FALSE(list.showGrid());
    EXPECT_FALSE(list.isCornerButtonEnabled());
    EXPECT_FALSE(list.wordWrap());
}

// Random keys move the current row, select and scroll as in the tree list, and each key
// is taken or passed on as there.
TEST_P(LikeTreeList, KeysMoveTheSame)
{
    // Both in one window, each given the focus in turn, so each meets the keys the same
    // way (a list taking the focus without a current row makes its first row current).
    Rows rows(GetParam());
    QWidget window;
    window.resize(500, 680);
    QTreeView tree(&window);
    MakeTreeList(tree);
    Prepare(tree, rows);
    TListView list(&window);
    Prepare(list, rows);
    // The tree takes the top 330 pixels and the list starts at 340, so they do not overlap.
    list.move(0, 340);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Press
    {
        int key;
        const char* text;
    };
    const Press presses[] = { { Qt::Key_Down, "" }, { Qt::Key_Up, "" }, { Qt::Key_PageDown, "" },
        { Qt::Key_PageUp, "" }, { Qt::Key_Home, "" }, { Qt::Key_End, "" }, { Qt::Key_Left, "" },
        { Qt::Key_Right, "" }, { Qt::Key_Tab, "" }, { Qt::Key_Backtab, "" }, { 0x0430, "а" },
        { 0x0431, "б" } };
    // Seeded with the row count, so a failing step comes up again on the next run.
    std::mt19937 rng(static_cast<unsigned>(GetParam()));
    for (int step = 0; step < 300; ++step) {
        const Press& press = presses[rng() % std::size(presses)];
        // The typed letters start a new search now and then, as after a pause.
        if (rng() % 8 == 0) {
            // An empty search makes TListView drop the letters gathered so far, however little
            // time has passed.
            tree.keyboardSearch({});
            list.keyboardSearch({});
        }
        // Each view gets its own event, because the accepted flag is compared afterwards and one
        // view's answer must not colour the other's.
        QKeyEvent toTree(
            QEvent::KeyPress, press.key, Qt::NoModifier, QString::fromUtf8(press.text));
        QKeyEvent toList(
            QEvent::KeyPress, press.key, Qt::NoModifier, QString::fromUtf8(press.text));
        // Tab and Backtab move the focus away, so it is given back before each key.
        tree.setFocus();
        QApplication::sendEvent(&tree, &toTree);
        list.setFocus();
        QApplication::sendEvent(&list, &toList);
        QApplication::processEvents();
        // Stops at the first difference, as later steps would start from unequal states.
        ASSERT_EQ(StateOf(list), StateOf(tree)) << "step " << step << " key " << press.key;
        ASSERT_EQ(toList.isAccepted(), toTree.isAccepted()) << "step " << step;
    }
}

// With 5 rows a letter matches one row at most; with 15, "а" matches rows 0, 7 and 14, so repeated
// typing has rows to step through.
INSTANTIATE_TEST_SUITE_P(RowCounts, LikeTreeList, ::testing::Values(1, 5, 15, 16, 40, 1000));

// A click on a header section reaches sectionClicked and leaves the selection alone.
TEST(TListView, HeaderClickKeepsTheSelection)
{
    Rows rows(40);
    TListView list(nullptr);
    Prepare(list, rows);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QPoint row = list.visualRect(rows.index(3, 1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    ASSERT_EQ(list.selectionModel()->selectedRows().size(), 1);
    int clicked = -1;
    QObject::connect(list.header(), &QHeaderView::sectionClicked,
        [&clicked](int section) { clicked = section; });
    QHeaderView* header = list.header();
    // The section's position already allows for sideways scrolling. Ten pixels in keeps the press
    // off the section's edge, where it could start a resize.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    EXPECT_EQ(clicked, 2);
    // QTableView ties header presses to selecting a column, which selecting by rows rules out, so
    // row 3 has to stay selected and current.
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.constFirst().row(), 3);
    EXPECT_EQ(list.currentIndex(), rows.index(3, 1));
}

} // namespace
} // namespace memoral
