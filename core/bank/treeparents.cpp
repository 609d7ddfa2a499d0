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
        : tokens_(2 * nodes)
    {
        // A fixed sequence: the same shape of treap on every run.
        uint32_t x = 2463534242u;
        for (std::size_t t = 0; t < tokens_.size(); ++t) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            tokens_[t].priority = x;
            tokens_[t].opened = t % 2 == 0 ? 1 : 0;
            tokens_[t].sum = tokens_[t].opened;
        }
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
            const int32_t before = Sum(T(t).left);
            if (index < before) {
                t = T(t).left;
            } else if (index == before && T(t).opened != 0) {
                return t / 2;
            } else {
                index -= before + T(t).opened;
                t = T(t).right;
            }
        }
    }

private:
    // One token's links and sizes together, so that a step through the treap touches one
    // place in memory.
    struct Token
    {
        int32_t left = -1;
        int32_t right = -1;
        int32_t up = -1;
        int32_t count = 1;
        int32_t sum = 0;
        int32_t opened = 0;
        uint32_t priority = 0;
    };

    Token& T(int32_t t) { return tokens_[static_cast<std::size_t>(t)]; }
    const Token& T(int32_t t) const { return tokens_[static_cast<std::size_t>(t)]; }
    static int32_t Open(int32_t node) { return 2 * node; }
    static int32_t Close(int32_t node) { return 2 * node + 1; }

    int32_t Count(int32_t t) const { return t < 0 ? 0 : T(t).count; }
    int32_t Sum(int32_t t) const { return t < 0 ? 0 : T(t).sum; }

    // t's sizes from its children, and their link up to it.
    void Update(int32_t t)
    {
        Token& token = T(t);
        token.count = 1 + Count(token.left) + Count(token.right);
        token.sum = token.opened + Sum(token.left) + Sum(token.right);
        if (token.left >= 0)
            T(token.left).up = t;
        if (token.right >= 0)
            T(token.right).up = t;
    }

    // a's tokens, then b's; the root of the result (with no link up).
    int32_t Merge(int32_t a, int32_t b)
    {
        int32_t top = a;
        if (a < 0) {
            top = b;
        } else if (b >= 0) {
            if (T(a).priority > T(b).priority) {
                T(a).right = Merge(T(a).right, b);
                Update(a);
            } else {
                T(b).left = Merge(a, T(b).left);
                Update(b);
                top = b;
            }
        }
        if (top >= 0)
            T(top).up = -1;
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
        if (Count(T(t).left) >= first) {
            Split(T(t).left, first, before, inner);
            T(t).left = inner;
            after = t;
        } else {
            Split(T(t).right, first - Count(T(t).left) - 1, inner, after);
            T(t).right = inner;
            before = t;
        }
        Update(t);
        if (before >= 0)
            T(before).up = -1;
        if (after >= 0)
            T(after).up = -1;
    }

    // How many tokens come before t.
    int32_t Rank(int32_t t) const
    {
        int32_t rank = Count(T(t).left);
        for (int32_t up = T(t).up; up >= 0; t = up, up = T(t).up) {
            if (T(up).right == t)
                rank += Count(T(up).left) + 1;
        }
        return rank;
    }

    std::vector<Token> tokens_;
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
