// Tests of where the section tree puts each section's node.

#include "core/bank/treeparents.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace memoral {
namespace {

Sections WithRoots(const std::vector<int32_t>& roots)
{
    Sections sections(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i)
        sections[i].Root = roots[i];
    return sections;
}

// The tree built node by node as the rule says, its depth-first order walked afresh for
// every node.
std::vector<int32_t> BuiltOneByOne(const Sections& sections)
{
    const auto n = static_cast<int32_t>(sections.size());
    std::vector<std::vector<int32_t>> children(sections.size());
    std::vector<int32_t> topLevel;
    std::vector<int32_t> parents(sections.size(), -1);
    for (int32_t i = 0; i < n; ++i) {
        std::vector<int32_t> order;
        const std::function<void(int32_t)> walk = [&](int32_t node) {
            order.push_back(node);
            for (const int32_t child : children[static_cast<std::size_t>(node)])
                walk(child);
        };
        for (const int32_t node : topLevel)
            walk(node);
        int32_t p = sections[static_cast<std::size_t>(i)].Root;
        if (p > static_cast<int32_t>(order.size()) - 1)
            p = 0;
        if (i == 0 || p < 0) {
            topLevel.push_back(i);
            continue;
        }
        const int32_t parent = order[static_cast<std::size_t>(p)];
        parents[static_cast<std::size_t>(i)] = parent;
        children[static_cast<std::size_t>(parent)].push_back(i);
    }
    return parents;
}

// The same rule over the depth-first order kept as one list, with each node's depth: the node
// at index p is the list's p-th, and a last child goes where its parent's descendants end.
// Fast enough for catalogues deep and wide in the order kept by TreeParents, where
// BuiltOneByOne would take minutes.
std::vector<int32_t> BuiltInOneList(const Sections& sections)
{
    std::vector<int32_t> order;
    std::vector<int32_t> depth(sections.size(), 0);
    std::vector<int32_t> parents(sections.size(), -1);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        auto p = static_cast<std::ptrdiff_t>(sections[i].Root);
        if (p > static_cast<std::ptrdiff_t>(order.size()) - 1)
            p = 0;
        if (i == 0 || p < 0) {
            order.push_back(static_cast<int32_t>(i));
            continue;
        }
        const int32_t parent = order[static_cast<std::size_t>(p)];
        auto end = order.begin() + p + 1;
        while (end != order.end()
            && depth[static_cast<std::size_t>(*end)] > depth[static_cast<std::size_t>(parent)])
            ++end;
        order.insert(end, static_cast<int32_t>(i));
        depth[i] = depth[static_cast<std::size_t>(parent)] + 1;
        parents[i] = parent;
    }
    return parents;
}

struct Shape
{
    const char* name;
    std::vector<int32_t> roots;
    std::vector<int32_t> parents;
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

class Tree : public testing::TestWithParam<Shape>
{
};

TEST_P(Tree, PutsEachNodeWhereTheBuilderDoes)
{
    const Sections sections = WithRoots(GetParam().roots);
    EXPECT_EQ(TreeParents(sections), GetParam().parents);
    EXPECT_EQ(BuiltOneByOne(sections), GetParam().parents);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Tree,
    testing::Values(Shape { "Empty", {}, {} }, Shape { "RootOnly", { 7 }, { -1 } },
        // The program's own order: each parent is its Root.
        Shape { "InTreeOrder", { 0, 0, 1, 2, 1, 0, 5 }, { -1, 0, 1, 2, 1, 0, 5 } },
        // A Root not built yet makes a child of the first node.
        Shape { "Forward", { 0, 5, 1, 9 }, { -1, 0, 1, 0 } },
        // Node 1 got a later sibling's child before it, so index 2 is section 3's node.
        Shape { "OutOfOrder", { 0, 0, 0, 1, 2 }, { -1, 0, 0, 1, 3 } },
        // A negative Root makes a top-level node; the nodes under the first one come
        // before it in the order, so index 2 is section 1's node there.
        Shape { "TopLevel", { 0, -1, 0, 2, 1 }, { -1, -1, 0, 1, 2 } }),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// Catalogues of any order of parents, against the tree built node by node.
TEST(Tree, AnyOrderOfParentsGivesTheBuildersTree)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(rng() % 120);
        std::vector<int32_t> roots(static_cast<std::size_t>(n));
        const unsigned kind = rng() % 3;
        for (int i = 0; i < n; ++i) {
            if (kind == 0) // anything, negative and forward included
                roots[static_cast<std::size_t>(i)] = static_cast<int32_t>(rng() % (n + 6)) - 3;
            else if (kind == 1) // earlier sections only
                roots[static_cast<std::size_t>(i)] = i == 0 ? 0 : static_cast<int32_t>(rng() % i);
            else // mostly the section before, now and then far back
                roots[static_cast<std::size_t>(i)]
                    = i == 0 ? 0 : (rng() % 5 == 0 ? static_cast<int32_t>(rng() % i) : i - 1);
        }
        const Sections sections = WithRoots(roots);
        ASSERT_EQ(TreeParents(sections), BuiltOneByOne(sections)) << "round " << round;
        ASSERT_EQ(BuiltInOneList(sections), BuiltOneByOne(sections)) << "round " << round;
    }
}

// Catalogues large enough that the order is kept in many leaves, each split many times.
TEST(Tree, LargeCataloguesOutOfOrderGiveTheBuildersTree)
{
    std::mt19937 rng(5);
    for (const int n : { 700, 2500 }) {
        std::vector<int32_t> roots(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            roots[static_cast<std::size_t>(i)] = i == 0 ? 0
                : rng() % 50 == 0                       ? -1
                : rng() % 3 == 0                        ? i - 1
                                                        : static_cast<int32_t>(rng() % i);
        }
        const Sections sections = WithRoots(roots);
        ASSERT_EQ(TreeParents(sections), BuiltOneByOne(sections)) << n << " sections";
    }
}

// How the sections after the first out-of-order ones name their parents.
enum class Then
{
    AnyEarlier,
    Before, // the section before: one deep branch
    TopLevel, // a negative Root: many top-level nodes
    Later, // a later section: every node a child of the first
};

struct LargeShape
{
    const char* name;
    Then then;
    int sections;
};

void PrintTo(const LargeShape& shape, std::ostream* out)
{
    *out << shape.name;
}

class LargeTree : public testing::TestWithParam<LargeShape>
{
};

// Around a leaf's size (64 nodes), past an inner node's first split (about 1 000) and past
// a third level of the order's tree (about 16 000 with many top-level nodes).
TEST_P(LargeTree, PutsEachNodeWhereTheBuilderDoes)
{
    std::mt19937 rng(3);
    const LargeShape& shape = GetParam();
    // Section 3 under section 1's node, which is not at index 1 any more: out of order.
    std::vector<int32_t> roots { 0, 0, 0, 1 };
    for (int32_t i = 4; i < shape.sections; ++i) {
        switch (shape.then) {
        case Then::AnyEarlier:
            roots.push_back(static_cast<int32_t>(rng() % static_cast<unsigned>(i)));
            break;
        case Then::Before:
            roots.push_back(i - 1);
            break;
        case Then::TopLevel:
            roots.push_back(-1);
            break;
        case Then::Later:
            roots.push_back(i + 1);
            break;
        }
    }
    const Sections sections = WithRoots(roots);
    EXPECT_EQ(TreeParents(sections), BuiltInOneList(sections));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeTree,
    testing::Values(LargeShape { "AnyEarlier63", Then::AnyEarlier, 63 },
        LargeShape { "AnyEarlier65", Then::AnyEarlier, 65 },
        LargeShape { "AnyEarlier1100", Then::AnyEarlier, 1100 },
        LargeShape { "AnyEarlier20000", Then::AnyEarlier, 20000 },
        LargeShape { "Before65", Then::Before, 65 },
        LargeShape { "Before3000", Then::Before, 3000 },
        LargeShape { "TopLevel65", Then::TopLevel, 65 },
        LargeShape { "TopLevel1100", Then::TopLevel, 1100 },
        LargeShape { "TopLevel20000", Then::TopLevel, 20000 },
        LargeShape { "Later65", Then::Later, 65 }, LargeShape { "Later20000", Then::Later, 20000 }),
    [](const testing::TestParamInfo<LargeShape>& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral
