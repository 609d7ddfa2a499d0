#include "core/bank/treeparents.h"

#include <cstddef>

namespace memoral {

namespace {

// The depth-first order of a tree being built, as a sequence of tokens: each node has an
// opening token (counted) and a closing one (not counted), its descendants between them. A
// node added as the last child of another goes just before that one's closing token. The
// sequence is a treap, so that both finding the node at an absolute index and adding a
// node take a time that grows with the logarithm of the size.
class DepthFirstOrder
{
public:
    explicit DepthFirstOrder(std::size_t nodes)
        : left_(2 * nodes, -1)
        , right_(2 * nodes, -1)
        , up_(2 * nodes, -1)
        , priority_(2 * nodes)
        , count_(2 * nodes, 1)
        , opened_(2 * nodes)
    {
        // A fixed sequence: the same shape of treap on every run.
        uint32_t x = 2463534242u;
        for (std::size_t t = 0; t < priority_.size(); ++t) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            priority_[t] = x;
            opened_[t] = t % 2 == 0 ? 1 : 0;
        }
        sum_ = opened_;
    }

    // Adds node as the last top-level node.
    void AddTopLevel(int32_t node) { root_ = Merge(root_, Merge(Open(node), Close(node))); }

    // Adds node as the last child of parent.
    void AddChild(int32_t node, int32_t parent)
    {
        int32_t before = -1;
        int32_t after = -1;
        Split(root_, Rank(Close(parent)), before, after);
        root_ = Merge(Merge(before, Merge(Open(node), Close(node))), after);
    }

    // The node at an absolute index (0 .. nodes added - 1).
    int32_t NodeAt(int32_t index) const
    {
        int32_t t = root_;
        for (;;) {
            const int32_t before = Sum(left_[I(t)]);
            if (index < before) {
                t = left_[I(t)];
            } else if (index == before && opened_[I(t)] != 0) {
                return t / 2;
            } else {
                index -= before + opened_[I(t)];
                t = right_[I(t)];
            }
        }
    }

private:
    static std::size_t I(int32_t token) { return static_cast<std::size_t>(token); }
    static int32_t Open(int32_t node) { return 2 * node; }
    static int32_t Close(int32_t node) { return 2 * node + 1; }

    int32_t Count(int32_t t) const { return t < 0 ? 0 : count_[I(t)]; }
    int32_t Sum(int32_t t) const { return t < 0 ? 0 : sum_[I(t)]; }

    // t's sizes from its children, and their link up to it.
    void Update(int32_t t)
    {
        const std::size_t i = I(t);
        count_[i] = 1 + Count(left_[i]) + Count(right_[i]);
        sum_[i] = opened_[i] + Sum(left_[i]) + Sum(right_[i]);
        if (left_[i] >= 0)
            up_[I(left_[i])] = t;
        if (right_[i] >= 0)
            up_[I(right_[i])] = t;
    }

    // a's tokens, then b's; the root of the result (with no link up).
    int32_t Merge(int32_t a, int32_t b)
    {
        int32_t top = a;
        if (a < 0) {
            top = b;
        } else if (b >= 0) {
            if (priority_[I(a)] > priority_[I(b)]) {
                right_[I(a)] = Merge(right_[I(a)], b);
                Update(a);
            } else {
                left_[I(b)] = Merge(a, left_[I(b)]);
                Update(b);
                top = b;
            }
        }
        if (top >= 0)
            up_[I(top)] = -1;
        return top;
    }

    // The first `first` tokens of t, and the rest (each with no link up).
    void Split(int32_t t, int32_t first, int32_t& before, int32_t& after)
    {
        if (t < 0) {
            before = after = -1;
            return;
        }
        int32_t inner = -1;
        if (Count(left_[I(t)]) >= first) {
            Split(left_[I(t)], first, before, inner);
            left_[I(t)] = inner;
            after = t;
        } else {
            Split(right_[I(t)], first - Count(left_[I(t)]) - 1, inner, after);
            right_[I(t)] = inner;
            before = t;
        }
        Update(t);
        if (before >= 0)
            up_[I(before)] = -1;
        if (after >= 0)
            up_[I(after)] = -1;
    }

    // How many tokens come before t.
    int32_t Rank(int32_t t) const
    {
        int32_t rank = Count(left_[I(t)]);
        for (int32_t up = up_[I(t)]; up >= 0; t = up, up = up_[I(t)]) {
            if (right_[I(up)] == t)
                rank += Count(left_[I(up)]) + 1;
        }
        return rank;
    }

    std::vector<int32_t> left_, right_, up_;
    std::vector<uint32_t> priority_;
    std::vector<int32_t> count_, opened_, sum_;
    int32_t root_ = -1;
};

} // namespace

std::vector<int32_t> TreeParents(const Sections& sections)
{
    const auto n = static_cast<int32_t>(sections.size());
    std::vector<int32_t> parents(sections.size(), -1);
    auto rootOf = [&sections](int32_t i) {
        const int32_t p = sections[static_cast<std::size_t>(i)].Root;
        return p > i - 1 ? 0 : p;
    };
    // In the tree's order node p is section p, and its parent lies on the path from the
    // top-level node to the section before: a walk down that path, each step once.
    std::vector<int32_t> path { 0 };
    int32_t i = 1;
    for (; i < n; ++i) {
        const int32_t p = rootOf(i);
        if (p < 0) {
            path.assign(1, i);
            continue;
        }
        while (!path.empty() && path.back() > p)
            path.pop_back();
        if (path.empty() || path.back() != p)
            break;
        parents[static_cast<std::size_t>(i)] = p;
        path.push_back(i);
    }
    if (i >= n)
        return parents;
    // Out of the tree's order: the nodes' absolute indices are looked up as they change.
    DepthFirstOrder order(sections.size());
    for (int32_t j = 0; j < n; ++j) {
        const int32_t p = j == 0 ? -1 : rootOf(j);
        if (p < 0) {
            order.AddTopLevel(j);
            parents[static_cast<std::size_t>(j)] = -1;
        } else {
            const int32_t parent = order.NodeAt(p);
            order.AddChild(j, parent);
            parents[static_cast<std::size_t>(j)] = parent;
        }
    }
    return parents;
}

} // namespace memoral
