#include "gui/widgets/sectiontree.h"

#include "gui/widgets/imagelists.h"

#include <QFont>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace memoral {
namespace {

// Names of every kind a section may have: empty, blanks at either end, line breaks and
// tabs, Cyrillic and Latin, long and short.
QString RandomName(std::mt19937& rng)
{
    static const QStringList pieces { QStringLiteral("Раздел"), QStringLiteral("W"),
        QStringLiteral(" "), QStringLiteral("ЖЩШ"), QStringLiteral("il"), QStringLiteral("\n"),
        QStringLiteral("\t"), QStringLiteral("№ 12"), QStringLiteral("—"), QStringLiteral("&"),
        QStringLiteral("fi"), QStringLiteral("длинное название раздела") };
    QString name;
    const int count = static_cast<int>(rng() % 6);
    for (int i = 0; i < count; ++i)
        name += pieces.at(static_cast<qsizetype>(rng() % pieces.size()));
    return name;
}

// Qt's own measure of the rows shown (public on the base class).
int QtWidth(const TTreeView& tree)
{
    return static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(0);
}

struct Shape
{
    int nodes;
    int maxDepthStep; // how far back up the path a node's parent may lie
    int seed;
};

class ShownWidth : public ::testing::TestWithParam<Shape>
{
};

// The fitted width is what Qt measures over the rows shown, for trees opened and closed
// at random, with marks on some nodes, after renames and after a change of font.
TEST_P(ShownWidth, IsWhatQtMeasures)
{
    const Shape shape = GetParam();
    std::mt19937 rng(static_cast<unsigned>(shape.seed));
    TTreeView tree(nullptr);
    tree.resize(200, 300);
    QStringList names;
    std::vector<int32_t> parents;
    std::vector<int32_t> path;
    for (int i = 0; i < shape.nodes; ++i) {
        names.push_back(RandomName(rng));
        if (i == 0) {
            parents.push_back(-1);
        } else {
            const auto up = static_cast<std::size_t>(rng()
                % static_cast<unsigned>(
                    std::min<int>(static_cast<int>(path.size()), shape.maxDepthStep + 1)));
            path.resize(std::max<std::size_t>(1, path.size() - up));
            parents.push_back(path.back());
        }
        path.push_back(i);
    }
    tree.SetNodes(names, parents);
    EXPECT_EQ(tree.ShownWidth(), QtWidth(tree));
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < tree.NodeCount(); ++i) {
            TTreeNode* node = tree.Node(i);
            if (rng() % 3 != 0)
                node->setExpanded(!node->isExpanded());
            if (rng() % 17 == 0)
                TTreeView::SetStateImage(node, rng() % 2 == 0 ? 1 : 0);
            if (rng() % 23 == 0)
                node->setText(RandomName(rng));
        }
        EXPECT_EQ(tree.ShownWidth(), QtWidth(tree)) << "round " << round;
    }
    QFont bigger = tree.font();
    bigger.setPointSize(bigger.pointSize() + 5);
    tree.setFont(bigger);
    EXPECT_EQ(tree.ShownWidth(), QtWidth(tree));
    tree.setRootIsDecorated(false);
    EXPECT_EQ(tree.ShownWidth(), QtWidth(tree));
}

INSTANTIATE_TEST_SUITE_P(Trees, ShownWidth,
    ::testing::Values(Shape { 1, 0, 1 }, Shape { 40, 0, 2 }, Shape { 300, 3, 3 },
        Shape { 300, 1, 4 }, Shape { 1000, 5, 5 }, Shape { 200, 200, 6 }));

TEST(ShownWidthEmpty, IsMinusOneWithNoNode)
{
    TTreeView tree(nullptr);
    EXPECT_EQ(tree.ShownWidth(), -1);
    EXPECT_EQ(QtWidth(tree), -1);
}

// Tree: 0 "A" { 1 "B" { 2 "C" }, 3 "D" }, 4 "E". A node removed with the current node
// inside it leaves none current and tells no change; otherwise the current node stays.
struct Removal
{
    int removed;
    int current;
    int currentAfter; // absolute index afterwards, -1 for none
};

class RemoveNode : public ::testing::TestWithParam<Removal>
{
};

TEST_P(RemoveNode, MakesNoNeighbourCurrent)
{
    const Removal removal = GetParam();
    TTreeView tree(nullptr);
    tree.SetNodes({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                      QStringLiteral("D"), QStringLiteral("E") },
        { -1, 0, 1, 0, -1 });
    tree.setCurrentItem(tree.Node(removal.current));
    TTreeNode* removed = tree.Node(removal.removed);
    TTreeNode* child = removed->child(0);
    int changes = 0;
    QObject::connect(&tree, &TTreeView::currentItemChanged, [&changes] { ++changes; });
    tree.RemoveNode(removed);
    EXPECT_EQ(tree.AbsoluteIndex(tree.currentItem()), removal.currentAfter);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(removed->treeWidget(), nullptr);
    if (child) {
        EXPECT_EQ(child->treeWidget(), nullptr);
    }
    QStringList left;
    for (int i = 0; i < tree.NodeCount(); ++i)
        left << tree.Node(i)->text();
    EXPECT_EQ(left.size(), 5 - (removal.removed == 1 ? 2 : 1)) << left.join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveNode,
    ::testing::Values(Removal { 1, 1, -1 }, // the current node
        Removal { 1, 2, -1 }, // its parent
        Removal { 3, 2, 2 }, // a sibling of the current node's parent
        Removal { 4, 0, 0 }, // a later top-level node
        Removal { 1, 3, 1 })); // an earlier sibling: the current node moves up

} // namespace
} // namespace memoral
