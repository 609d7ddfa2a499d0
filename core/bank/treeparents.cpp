#include "core/bank/treeparents.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace memoral {

namespace {

// The depth-first order of a tree being built, as a sequence of tokens: each node has an
// opening token (counted) and a closing one (not counted), its descendants between them. A
// node added as the last child of another goes just before that one's closing token.
//
// The sequence is a B+ tree: the tokens in order in leaves of up to kLeafTokens, under inner
// nodes that keep, for each child, how many opening tokens lie below it. A leaf also keeps the
// nodes of its opening tokens in order, so the node at an absolute index is found by going
// down the counts and reading one entry; each node knows the leaf of its closing token, so a
// child goes there at once, with no rank to find. Every step reads a few short arrays in
// order, where a treap of the same tokens takes a cache miss at each of its twenty-odd levels
// and a walk up for every rank.
class DepthFirstOrder
{
public:
    explicit DepthFirstOrder(std::size_t nodes)
        : closedIn_(nodes, -1)
    {
        // A split leaves both halves about half full: room for every leaf there can be.
        leaves_.reserve(2 * nodes / (kLeafTokens / 2 - 1) + 1);
        leaves_.emplace_back();
    }

    // Adds node as the last top-level node.
    void AddTopLevel(int32_t node)
    {
        int32_t at = root_;
        for (int32_t level = height_; level > 0; --level) {
            const Inner& inner = inners_[Index(at)];
            at = inner.children[Index(inner.size - 1)];
        }
        Insert(at, { leaves_[Index(at)].size, leaves_[Index(at)].opened }, node);
    }

    // Adds node as the last child of parent.
    void AddChild(int32_t node, int32_t parent)
    {
        const int32_t leaf = closedIn_[Index(parent)];
        Insert(leaf, PlaceOf(leaves_[Index(leaf)], Close(parent)), node);
    }

    // The node at an absolute index (0 .. nodes added - 1).
    int32_t NodeAt(int32_t index) const
    {
        int32_t at = root_;
        for (int32_t level = height_; level > 0; --level) {
            const Inner& inner = inners_[Index(at)];
            int32_t slot = 0;
            while (index >= inner.opened[Index(slot)])
                index -= inner.opened[Index(slot++)];
            at = inner.children[Index(slot)];
        }
        return leaves_[Index(at)].nodes[Index(index)];
    }

private:
    // Fat enough that the levels are few, small enough that a leaf's shift on insertion
    // and its scans stay short.
    static constexpr int32_t kLeafTokens = 128;
    static constexpr int32_t kInnerChildren = 32;

    // Where a leaf or an inner node hangs: its parent and its place among the parent's
    // children, so that counting a new token on the way up searches nothing.
    struct Link
    {
        int32_t up = -1;
        int32_t slot = 0;
    };

    struct Leaf
    {
        Link link;
        int32_t size = 0;
        int32_t opened = 0;
        std::array<int32_t, kLeafTokens> tokens {};
        // The node of each opening token, in order: the index-th is found at once.
        std::array<int32_t, kLeafTokens> nodes {};
    };

    struct Inner
    {
        Link link;
        int32_t size = 0;
        bool overLeaves = false; // children are leaves, or else inner nodes
        std::array<int32_t, kInnerChildren> children {};
        std::array<int32_t, kInnerChildren> opened {}; // under each child
    };

    static std::size_t Index(int32_t i) { return static_cast<std::size_t>(i); }
    static int32_t Open(int32_t node) { return 2 * node; }
    static int32_t Close(int32_t node) { return 2 * node + 1; }
    static bool IsOpening(int32_t token) { return (token & 1) == 0; }

    // A place in a leaf: its slot, and how many opening tokens come before it.
    struct Place
    {
        int32_t slot = 0;
        int32_t before = 0;
    };

    // Where token is in leaf, which holds it: four slots at a time where the machine can,
    // counting the closing tokens passed on the way.
    static Place PlaceOf(const Leaf& leaf, int32_t token)
    {
        int32_t slot = 0;
        int32_t closing = 0;
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi32(token);
        const __m128i one = _mm_set1_epi32(1);
        __m128i closed = _mm_setzero_si128(); // by lane
        for (; slot + 4 <= leaf.size; slot += 4) {
            const __m128i four
                = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&leaf.tokens[Index(slot)]));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, wanted)) != 0)
                break;
            closed = _mm_add_epi32(closed, _mm_and_si128(four, one));
        }
        std::array<int32_t, 4> lanes {};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.data()), closed);
        closing = lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
        for (; leaf.tokens[Index(slot)] != token; ++slot)
            closing += IsOpening(leaf.tokens[Index(slot)]) ? 0 : 1;
        return { slot, slot - closing };
    }

    Link& LinkOf(int32_t at, bool leaf)
    {
        return leaf ? leaves_[Index(at)].link : inners_[Index(at)].link;
    }

    // The opening tokens under a leaf or an inner node.
    int32_t Opened(int32_t at, bool leaf) const
    {
        if (leaf)
            return leaves_[Index(at)].opened;
        const Inner& inner = inners_[Index(at)];
        int32_t opened = 0;
        for (int32_t s = 0; s < inner.size; ++s)
            opened += inner.opened[Index(s)];
        return opened;
    }

    // Puts node's two tokens at a place in leaf, splitting the leaf first when they do not
    // fit.
    void Insert(int32_t leaf, Place at, int32_t node)
    {
        if (leaves_[Index(leaf)].size + 2 > kLeafTokens) {
            const int32_t right = SplitLeaf(leaf);
            const Leaf& kept = leaves_[Index(leaf)];
            if (at.slot > kept.size) {
                at = { at.slot - kept.size, at.before - kept.opened };
                leaf = right;
            }
        }
        const int32_t slot = at.slot;
        Leaf& in = leaves_[Index(leaf)];
        std::memmove(&in.tokens[Index(slot + 2)], &in.tokens[Index(slot)],
            sizeof(int32_t) * Index(in.size - slot));
        in.tokens[Index(slot)] = Open(node);
        in.tokens[Index(slot + 1)] = Close(node);
        in.size += 2;
        std::memmove(&in.nodes[Index(at.before + 1)], &in.nodes[Index(at.before)],
            sizeof(int32_t) * Index(in.opened - at.before));
        in.nodes[Index(at.before)] = node;
        ++in.opened;
        closedIn_[Index(node)] = leaf;
        for (Link link = in.link; link.up >= 0; link = inners_[Index(link.up)].link)
            ++inners_[Index(link.up)].opened[Index(link.slot)];
    }

    // Moves the later half of leaf's tokens to a new leaf just after it; the new leaf.
    int32_t SplitLeaf(int32_t leaf)
    {
        const auto right = static_cast<int32_t>(leaves_.size());
        Leaf& to = leaves_.emplace_back();
        Leaf& from = leaves_[Index(leaf)];
        const int32_t kept = from.size / 2;
        for (int32_t s = kept; s < from.size; ++s) {
            const int32_t token = from.tokens[Index(s)];
            if (IsOpening(token))
                ++to.opened;
            else
                closedIn_[Index(token / 2)] = right;
            to.tokens[Index(to.size++)] = token;
        }
        from.size = kept;
        from.opened -= to.opened;
        std::memcpy(
            to.nodes.data(), &from.nodes[Index(from.opened)], sizeof(int32_t) * Index(to.opened));
        AddAfter(leaf, right, to.opened, true);
        return right;
    }

    // Moves the later half of an inner node's children to a new inner node just after it;
    // the new node.
    int32_t SplitInner(int32_t at)
    {
        const auto right = static_cast<int32_t>(inners_.size());
        Inner& to = inners_.emplace_back();
        Inner& from = inners_[Index(at)];
        to.overLeaves = from.overLeaves;
        const int32_t kept = from.size / 2;
        int32_t moved = 0;
        for (int32_t s = kept; s < from.size; ++s) {
            const int32_t child = from.children[Index(s)];
            LinkOf(child, from.overLeaves) = { right, to.size };
            to.children[Index(to.size)] = child;
            to.opened[Index(to.size++)] = from.opened[Index(s)];
            moved += from.opened[Index(s)];
        }
        from.size = kept;
        AddAfter(at, right, moved, false);
        return right;
    }

    // Hangs child, made of the last `moved` opening tokens of sibling, just after sibling:
    // under sibling's parent, split first when full, or under a new root.
    void AddAfter(int32_t sibling, int32_t child, int32_t moved, bool leaves)
    {
        if (LinkOf(sibling, leaves).up < 0) {
            const int32_t kept = Opened(sibling, leaves);
            root_ = static_cast<int32_t>(inners_.size());
            Inner& top = inners_.emplace_back();
            top.overLeaves = leaves;
            top.size = 2;
            top.children[0] = sibling;
            top.children[1] = child;
            top.opened[0] = kept;
            top.opened[1] = moved;
            LinkOf(sibling, leaves) = { root_, 0 };
            LinkOf(child, leaves) = { root_, 1 };
            ++height_;
            return;
        }
        if (inners_[Index(LinkOf(sibling, leaves).up)].size == kInnerChildren)
            SplitInner(LinkOf(sibling, leaves).up);
        const Link at = LinkOf(sibling, leaves);
        Inner& inner = inners_[Index(at.up)];
        for (int32_t s = inner.size; s > at.slot + 1; --s) {
            inner.children[Index(s)] = inner.children[Index(s - 1)];
            inner.opened[Index(s)] = inner.opened[Index(s - 1)];
            LinkOf(inner.children[Index(s)], leaves).slot = s;
        }
        inner.children[Index(at.slot + 1)] = child;
        inner.opened[Index(at.slot + 1)] = moved;
        inner.opened[Index(at.slot)] -= moved;
        ++inner.size;
        LinkOf(child, leaves) = { at.up, at.slot + 1 };
    }

    std::vector<Leaf> leaves_;
    std::vector<Inner> inners_;
    std::vector<int32_t> closedIn_; // the leaf of each node's closing token
    int32_t root_ = 0; // a leaf while height_ is 0, else an inner node
    int32_t height_ = 0; // levels of inner nodes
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
