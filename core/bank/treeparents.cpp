#include "core/bank/treeparents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace memoral {

namespace {

// The depth-first order of a tree being built, as a sequence of tokens: each node has an
// opening token (counted) and a closing one (not counted), its descendants between them. A
// node added as the last child of another goes just before that one's closing token. The
// sequence is cut into blocks of about the square root of its size, each knowing how many
// nodes open in it, so that finding the node at an absolute index and adding a node each
// run over a few hundred numbers side by side in memory.
class DepthFirstOrder
{
public:
    explicit DepthFirstOrder(std::size_t nodes)
        : half_(std::max<std::size_t>(16, static_cast<std::size_t>(std::sqrt(2.0 * nodes))))
        , blockOf_(2 * nodes, -1)
    {
    }

    // Adds node as the last top-level node.
    void AddTopLevel(int32_t node)
    {
        if (sequence_.empty() || blocks_[I(sequence_.back())].size() >= 2 * half_) {
            sequence_.push_back(static_cast<int32_t>(blocks_.size()));
            blocks_.emplace_back();
            opened_.push_back(0);
        }
        const int32_t block = sequence_.back();
        blocks_[I(block)].push_back(Open(node));
        blocks_[I(block)].push_back(Close(node));
        Placed(node, block);
    }

    // Adds node as the last child of parent.
    void AddChild(int32_t node, int32_t parent)
    {
        const int32_t block = blockOf_[I(Close(parent))];
        std::vector<int32_t>& tokens = blocks_[I(block)];
        const auto at = std::find(tokens.begin(), tokens.end(), Close(parent));
        tokens.insert(at, { Open(node), Close(node) });
        Placed(node, block);
        if (tokens.size() > 2 * half_)
            Halve(block);
    }

    // The node at an absolute index (0 .. nodes added - 1).
    int32_t NodeAt(int32_t index) const
    {
        for (const int32_t block : sequence_) {
            if (index >= opened_[I(block)]) {
                index -= opened_[I(block)];
                continue;
            }
            // Whole runs of tokens counted at once (the compiler does a run in a few
            // steps), then one by one in the run where the node is.
            const std::vector<int32_t>& tokens = blocks_[I(block)];
            constexpr std::size_t Run = 16;
            std::size_t k = 0;
            for (; k + Run <= tokens.size(); k += Run) {
                int32_t opened = 0;
                for (std::size_t j = 0; j < Run; ++j)
                    opened += 1 - (tokens[k + j] & 1);
                if (opened > index)
                    break;
                index -= opened;
            }
            for (; k < tokens.size(); ++k) {
                if ((tokens[k] & 1) == 0 && index-- == 0)
                    return tokens[k] / 2;
            }
        }
        return -1; // not reached for an index of the tree
    }

private:
    static std::size_t I(int32_t value) { return static_cast<std::size_t>(value); }
    static int32_t Open(int32_t node) { return 2 * node; }
    static int32_t Close(int32_t node) { return 2 * node + 1; }

    void Placed(int32_t node, int32_t block)
    {
        blockOf_[I(Open(node))] = block;
        blockOf_[I(Close(node))] = block;
        ++opened_[I(block)];
    }

    // Moves the second half of a block into a new block just after it.
    void Halve(int32_t block)
    {
        const auto next = static_cast<int32_t>(blocks_.size());
        blocks_.emplace_back();
        opened_.push_back(0);
        std::vector<int32_t>& tokens = blocks_[I(block)];
        std::vector<int32_t>& moved = blocks_[I(next)];
        moved.assign(tokens.begin() + static_cast<std::ptrdiff_t>(half_), tokens.end());
        tokens.resize(half_);
        for (const int32_t token : moved) {
            blockOf_[I(token)] = next;
            if (token % 2 == 0) {
                ++opened_[I(next)];
                --opened_[I(block)];
            }
        }
        sequence_.insert(std::find(sequence_.begin(), sequence_.end(), block) + 1, next);
    }

    std::size_t half_;
    std::vector<int32_t> blockOf_; // each token's block
    std::vector<std::vector<int32_t>> blocks_;
    std::vector<int32_t> opened_; // how many nodes open in each block
    std::vector<int32_t> sequence_; // the blocks in the order of their tokens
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
