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
    }
}

// Catalogues large enough that the order is kept in many blocks, each split many times.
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

} // namespace
} // namespace memoral
