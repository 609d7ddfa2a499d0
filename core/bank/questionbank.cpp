/*
 * Tells whether a catalogue counts as empty and reorders sections into depth-first order. The
 * reorder gathers child lists from each Root, then walks them with an explicit stack. If the walk
 * meets the sections in index order, nothing changes; otherwise they are moved and their Root
 * values go through an old-to-new index table.
 */
#include "core/bank/questionbank.h"

#include <utility>

namespace memoral {

// "Все" in Windows-1251.
const std::string RootSectionName = "\xC2\xF1\xE5";

bool IsEmptyCatalogue(const Sections& sections)
{
    return sections.size() <= 1 && (sections.empty() || sections[0].Size() <= 0);
}

void ArrangeInTreeOrder(Sections& sections)
{
    const auto count = static_cast<int32_t>(sections.size());
    if (count < 2)
        return;
    std::vector<int32_t> parent(static_cast<std::size_t>(count), 0);
    std::vector<std::vector<int32_t>> children(static_cast<std::size_t>(count));
    bool inOrder = true;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t root = sections[static_cast<std::size_t>(i)].Root;
        // A parent has a smaller index than its child, so no cycle can form and the walk reaches
        // each section once.
        const int32_t p = root >= 0 && root < i ? root : 0;
        parent[static_cast<std::size_t>(i)] = p;
        children[static_cast<std::size_t>(p)].push_back(i);
    }
    // Depth first, children in index order, without recursion (a file may nest deeply).
    std::vector<int32_t> order;
    order.reserve(static_cast<std::size_t>(count));
    std::vector<std::pair<int32_t, std::size_t>> stack { { 0, 0 } };
    order.push_back(0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const std::vector<int32_t>& kids = children[static_cast<std::size_t>(node)];
        if (next == kids.size()) {
            stack.pop_back();
            continue;
        }
        const int32_t child = kids[next++];
        if (child != static_cast<int32_t>(order.size()))
            inOrder = false;
        order.push_back(child);
        // This push may reallocate the stack and invalidate node and next, so next is advanced
        // before it.
        stack.push_back({ child, 0 });
    }
    if (inOrder)
        return;
    std::vector<int32_t> newIndex(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        newIndex[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k;
    Sections arranged;
    arranged.reserve(sections.size());
    for (int32_t old : order) {
        TTheme section = std::move(sections[static_cast<std::size_t>(old)]);
        // The first section keeps its Root; the others take their parent's new index.
        section.Root = old == 0
            ? section.Root
            : newIndex[static_cast<std::size_t>(parent[static_cast<std::size_t>(old)])];
        arranged.push_back(std::move(section));
    }
    sections = std::move(arranged);
}

} // namespace memoral
