// Random add, delete, move and drop commands on the catalogue, checked step by step against
// a plain tree of nodes that follows the tree widget's rules.

#include "core/editing/sectioncommands.h"
#include "core/editing/sectionmoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace memoral {
namespace {

// A tree of nodes with child lists; node 0 is the root. Nodes are never reused, so a node's
// id names the same section for the whole run.
class ReferenceTree
{
public:
    // The root's parent of -1 is what ends the upward walk in IsDescendant.
    ReferenceTree() { nodes_.push_back({ -1, {} }); }

    // Depth-first order, as the tree widget counts absolute indices.
    std::vector<int> Flatten() const
    {
        // A node's position in this order is the index its section must have in the catalogue.
        std::vector<int> order;
        Visit(0, order);
        return order;
    }

    int Parent(int node) const { return nodes_[static_cast<size_t>(node)].parent; }

    int AddChild(int parent)
    {
        // The append may reallocate nodes_, so the parent's child list is looked up only
        // afterwards. The id is the new entry's index, which stays valid because entries are never
        // erased.
        nodes_.push_back({ parent, {} });
        const int id = static_cast<int>(nodes_.size()) - 1;
        nodes_[static_cast<size_t>(parent)].children.push_back(id);
        return id;
    }

    // Only unlinks the node from its parent. Its entry and its subtree stay in nodes_, out of
    // Flatten's reach, so ids keep matching the entries of contents.
    void Remove(int node) { Detach(node); }

    bool IsDescendant(int node, int ancestor) const
    {
        // Starts at the parent, so a node does not count as its own descendant.
        for (int p = Parent(node); p >= 0; p = Parent(p)) {
            if (p == ancestor)
                return true;
        }
        return false;
    }

    // The node with its children goes in front of target, as target's sibling.
    void InsertBefore(int node, int target)
    {
        // Detaching comes first because node and target may share a parent: with children 5, 6, 7,
        // moving 7 before 5 gives 5, 6 and then 7, 5, 6. The target must not be the root, which
        // has no sibling list, nor node itself or one of its descendants, which would cut the
        // subtree off from the root.
        Detach(node);
        const int parent = Parent(target);
        auto& siblings = nodes_[static_cast<size_t>(parent)].children;
        siblings.insert(std::find(siblings.begin(), siblings.end(), target), node);
        nodes_[static_cast<size_t>(node)].parent = parent;
    }

    const std::vector<int>& Children(int node) const
    {
        return nodes_[static_cast<size_t>(node)].children;
    }

    int NextSibling(int node) const
    {
        // The root must not be passed, as it has no parent whose children could be searched. A
        // last child yields -1.
        const auto& siblings = Children(Parent(node));
        auto it = std::find(siblings.begin(), siblings.end(), node);
        return it + 1 == siblings.end() ? -1 : *(it + 1);
    }

    // Follows last children down to the final entry of the node's run in depth-first order. A leaf
    // is its own result.
    int LastDescendant(int node) const
    {
        while (!Children(node).empty())
            node = Children(node).back();
        return node;
    }

private:
    struct Node
    {
        int parent;
        std::vector<int> children;
    };

    void Visit(int node, std::vector<int>& order) const
    {
        order.push_back(node);
        for (int child : Children(node))
            Visit(child, order);
    }

    void Detach(int node)
    {
        // The node must be linked under its parent, or the erase would get the end iterator. Its
        // parent field keeps the old value until InsertBefore sets the new one.
        auto& siblings = nodes_[static_cast<size_t>(Parent(node))].children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    }

    std::vector<Node> nodes_;
};

int PositionOf(const std::vector<int>& order, int node)
{
    // A node that is not in the order yields the order's size.
    return static_cast<int>(std::find(order.begin(), order.end(), node) - order.begin());
}

std::string NameOf(int node)
{
    return "s" + std::to_string(node);
}

// Each section carries its node's name and questions that say whose they are.
TTheme MakeContents(int node, std::mt19937& rng)
{
    TTheme theme;
    // The id is part of the section's name and of each question text, so contents that end up in
    // the wrong section show in the comparison. Root stays unset here, since the expected parent
    // is taken from the tree.
    theme.Name = NameOf(node);
    const int questions = static_cast<int>(rng() % 3);
    for (int q = 0; q < questions; ++q) {
        const bool checked = rng() % 2 == 0;
        theme.Tests.push_back({ NameOf(node) + "/q" + std::to_string(q), "a", q, checked });
        theme.EnabledCount += checked ? 1 : 0;
    }
    return theme;
}

// The node a move puts the run in front of, by the tree rules, or -1 for no move.
int UpTarget(const std::vector<int>& order, int node)
{
    const int at = PositionOf(order, node);
    // The entry just above can be on another level. With root, A, A1, A2, B the run of B goes
    // before A2 and so becomes a child of A, while A1 goes before its own parent A and becomes its
    // sibling.
    return at <= 1 ? -1 : order[static_cast<size_t>(at - 1)];
}

int DownTarget(const ReferenceTree& tree, const std::vector<int>& order, int node)
{
    const int at = PositionOf(order, node);
    const int total = static_cast<int>(order.size());
    if (at == 0 || at == total - 1)
        return -1;
    // A leaf skips one entry: from 3 it goes before 5. A section with children and a next sibling
    // goes before the entry behind that sibling, which can be the sibling's first child. A last
    // child with children goes before the first entry behind its run: for a run at 2 to 4 that is
    // 5, so it keeps its index and only changes its parent.
    int target = 0;
    if (tree.Children(node).empty()) {
        target = at + 2;
    } else if (tree.NextSibling(node) >= 0) {
        target = PositionOf(order, tree.NextSibling(node)) + 1;
    } else {
        target = PositionOf(order, tree.LastDescendant(node)) + 1;
    }
    // A move needs an entry to stand before, so a target past the end means no move.
    return target >= total ? -1 : order[static_cast<size_t>(target)];
}

// Holds the tree and the catalogue side by side. The test applies each command to both, and Check
// then compares them entry by entry. Because contents is indexed by node id, moves and deletes
// leave it correct without any update.
class Agreement
{
public:
    ReferenceTree tree;
    Catalogue bank;
    std::vector<TTheme> contents { TTheme {} }; // by node id; the root's are the bank's own

    void Check(const std::string& step) const
    {
        const std::vector<int> order = tree.Flatten();
        ASSERT_EQ(bank.SectionCount(), static_cast<int32_t>(order.size())) << step;
        // Begins behind the root, whose entry has no counterpart in contents.
        for (size_t i = 1; i < order.size(); ++i) {
            const TTheme& section = bank.Themes()[i];
            const int node = order[i];
            ASSERT_EQ(section.Name, NameOf(node)) << step << ", index " << i;
            const int parent = tree.Parent(node);
            // Root is an index, not an id, so the expected value changes whenever something is
            // inserted or removed in front of the parent.
            const int32_t expectedRoot = parent == 0 ? 0 : PositionOf(order, parent);
            ASSERT_EQ(section.Root, expectedRoot) << step << ", index " << i;
            ASSERT_EQ(section.Tests, contents[static_cast<size_t>(node)].Tests) << step;
            ASSERT_EQ(section.EnabledCount, contents[static_cast<size_t>(node)].EnabledCount);
        }
    }
};

TEST(SectionMovesProperty, CatalogueFollowsTheTreeThroughRandomCommands)
{
    // The fixed seed repeats the same walk on every run, so a failing step can be reproduced.
    std::mt19937 rng(20240611);
    Agreement run;
    int moves = 0; // moves and drops that changed something
    size_t largest = 0;
    for (int step = 0; step < 6000; ++step) {
        // The order before the command. The drawn indices and the To of a planned move refer to
        // it; results are compared with a fresh Flatten.
        const std::vector<int> order = run.tree.Flatten();
        const int total = static_cast<int>(order.size());
        const int32_t index = static_cast<int32_t>(rng() % static_cast<unsigned>(total));
        const int node = order[static_cast<size_t>(index)];
        // Adds win over deletes, so the tree grows to a few dozen sections and shrinks
        // again when a large run goes.
        const unsigned kind = total < 4 ? 0 : rng() % 10;
        std::string what;
        // Out of ten draws three add, one deletes, and up, down and drop get two each. Below four
        // sections only adds happen.
        if (kind <= 2) {
            what = "add under " + std::to_string(index);
            const int id = run.tree.AddChild(node);
            // The id equals the new entry's index in contents, as both lists start with one root
            // entry and grow together here.
            run.contents.push_back(MakeContents(id, rng));
            const TTheme& made = run.contents.back();
            const auto added = AddSection(run.bank, index, "  " + made.Name + " ");
            ASSERT_TRUE(added.has_value()) << what;
            EXPECT_EQ(*added, PositionOf(run.tree.Flatten(), id)) << what;
            // AddSection makes an empty section, so the questions follow in a second call at the
            // index it returned.
            run.bank.AppendQuestions(*added, made.Tests);
        } else if (kind == 3) {
            what = "delete " + std::to_string(index);
            const int32_t removed = DeleteSection(run.bank, index);
            // The catalogue refuses to delete the root, so the tree is left alone too.
            if (index == 0) {
                EXPECT_EQ(removed, 0) << what;
            } else {
                run.tree.Remove(node);
                EXPECT_EQ(removed, total - static_cast<int>(run.tree.Flatten().size())) << what;
            }
        } else if (kind <= 5) {
            what = "up " + std::to_string(index);
            const int target = UpTarget(order, node);
            const auto move = MoveUpTarget(run.bank.Themes(), index);
            // The tree rules and the planner must agree on whether there is a move before either
            // side is changed.
            ASSERT_EQ(move.has_value(), target >= 0) << what;
            if (move) {
                ASSERT_TRUE(
                    run.bank.MoveSections(move->From, move->To, move->NewParent, move->Count))
                    << what;
                EXPECT_EQ(move->To, PositionOf(order, target)) << what;
                run.tree.InsertBefore(node, target);
                ++moves;
                EXPECT_EQ(MovedIndex(*move), PositionOf(run.tree.Flatten(), node)) << what;
            }
        } else if (kind <= 7) {
            what = "down " + std::to_string(index);
            const int target = DownTarget(run.tree, order, node);
            const auto move = MoveDownTarget(run.bank.Themes(), index);
            ASSERT_EQ(move.has_value(), target >= 0) << what;
            if (move) {
                ASSERT_TRUE(
                    run.bank.MoveSections(move->From, move->To, move->NewParent, move->Count))
                    << what;
                EXPECT_EQ(move->To, PositionOf(order, target)) << what;
                run.tree.InsertBefore(node, target);
                ++moves;
                // The index shifts when the run itself was in front of the target: a single
                // section going from 3 to before 5 ends at 4, not 5.
                EXPECT_EQ(MovedIndex(*move), PositionOf(run.tree.Flatten(), node)) << what;
            }
        } else {
            const int32_t onto = static_cast<int32_t>(rng() % static_cast<unsigned>(total));
            const int target = order[static_cast<size_t>(onto)];
            what = "drop " + std::to_string(index) + " on " + std::to_string(onto);
            // Dropping a section on itself is not refused, since IsDescendant is false for the
            // same node. That case is accepted but plans no move, hence the extra node != target
            // below.
            const bool refused = node == 0 || target == 0 || run.tree.IsDescendant(target, node);
            EXPECT_EQ(CanDropSection(run.bank.Themes(), index, onto), !refused) << what;
            const auto move = DropTarget(run.bank.Themes(), index, onto);
            ASSERT_EQ(move.has_value(), !refused && node != target) << what;
            if (move) {
                ASSERT_TRUE(
                    run.bank.MoveSections(move->From, move->To, move->NewParent, move->Count))
                    << what;
                run.tree.InsertBefore(node, target);
                ++moves;
                EXPECT_EQ(MovedIndex(*move), PositionOf(run.tree.Flatten(), node)) << what;
            }
        }
        // An ASSERT inside Check leaves only Check. This wrapper also ends the test, so the first
        // step where the two sides differ is reported, not its consequences.
        ASSERT_NO_FATAL_FAILURE(run.Check("step " + std::to_string(step) + ": " + what));
        largest = std::max(largest, run.tree.Flatten().size());
    }
    // The walk must have reached deep enough trees to mean something.
    EXPECT_GT(moves, 1000);
    EXPECT_GT(largest, 20u);
}

} // namespace
} // namespace memoral
