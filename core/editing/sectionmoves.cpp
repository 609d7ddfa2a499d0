/*
 * Reorders blocks of consecutive sections in the flat list and rewrites the Root indexes that the
 * shift makes stale. MoveUpTarget, MoveDownTarget and DropTarget only read the list and plan a
 * SectionMove; Make hands the plan to MoveSections, which changes the list. The indexes in a plan
 * refer to the order before the move, so it must be applied before anything else alters the list.
 */
#include "core/editing/sectionmoves.h"

#include <algorithm>

namespace memoral {

namespace {

int32_t Count(const Sections& sections)
{
    return static_cast<int32_t>(sections.size());
}

bool Exists(const Sections& sections, int32_t section)
{
    return section >= 0 && section < Count(sections);
}

} // namespace

int32_t TreeParent(const Sections& sections, int32_t section)
{
    if (section <= 0 || section >= Count(sections)) {
        return 0;
    }
    const int32_t root = sections[static_cast<size_t>(section)].Root;
    // The result always lies before a valid section other than the root, so walking up the parents
    // ends at 0.
    return root >= 0 && root < section ? root : 0;
}

int32_t SectionRunLength(const Sections& sections, int32_t section)
{
    const int32_t total = Count(sections);
    if (!Exists(sections, section)) {
        return 1;
    }
    // In depth-first order the run ends at the first later entry whose parent lies before
    // the section: a later sibling or a sibling of an ancestor.
    int32_t end = section + 1;
    // With Roots 0, 0, 1, 1, 0, 4 and section 1, entries 2 and 3 have parent 1 and entry 4 has
    // parent 0, so the run is 3.
    while (end < total && TreeParent(sections, end) >= section) {
        ++end;
    }
    return end - section;
}

bool IsSubsection(const Sections& sections, int32_t ancestor, int32_t section)
{
    if (!Exists(sections, ancestor) || !Exists(sections, section) || section <= ancestor) {
        return false;
    }
    return section < ancestor + SectionRunLength(sections, ancestor);
}

void MoveSections(Sections& sections, int32_t from, int32_t to, int32_t newParent, int32_t count)
{
    const int32_t total = Count(sections);
    // Comparing count with total - from avoids an overflow in from + count and also rejects a from
    // beyond the end. A to equal to total is allowed and means the end of the list.
    if (from == to || count <= 0 || from < 0 || to < 0 || count > total - from || to > total) {
        return;
    }
    // A to equal to from + count passes: the block stays where it is and only its parent changes.
    if (to > from && to < from + count) {
        return;
    }
    const auto at = [&](int32_t i) -> TTheme& { return sections[static_cast<size_t>(i)]; };
    if (to < from) {
        std::rotate(
            sections.begin() + to, sections.begin() + from, sections.begin() + from + count);
        // The block now stands at to..to+count-1; its inner parents shift with it.
        at(to).Root = newParent;
        // With Roots 0, 0, 1, 1, 0, 4, moving 2 entries from 4 to 1 puts the child at 2 and turns
        // its Root 4 into 4 + 1 - 4 = 1.
        for (int32_t i = to + 1; i < to + count; ++i) {
            at(i).Root += to - from;
        }
        // The entries it jumped over went down by count places.
        for (int32_t i = to + count; i < total; ++i) {
            const int32_t root = at(i).Root;
            // Only parents that stood in to..from-1 have moved. In the same example the two
            // entries with Root 1 now need 3. Entries before to are not visited, since their
            // parents lie earlier still.
            if (root != 0 && root >= to && root <= from - 1) {
                at(i).Root = root + count;
            }
        }
    } else {
        std::rotate(
            sections.begin() + from, sections.begin() + from + count, sections.begin() + to);
        // The entries the block jumped over went up by count places.
        for (int32_t i = from; i < total; ++i) {
            // The block now fills to-count..to-1, and its Roots are set after the loop by a
            // different shift.
            if (i == to - count) {
                i = to - 1; // skip the block itself
                continue;
            }
            const int32_t root = at(i).Root;
            if (root != 0 && root >= from + count && root <= to - 1) {
                at(i).Root = root - count;
            }
        }
        // newParent is an index from before the move; a parent behind the block has itself gone up
        // by count. Putting entry 2 before entry 5 under parent 4 gives Root 3.
        at(to - count).Root = newParent > from ? newParent - count : newParent;
        for (int32_t i = to - count + 1; i < to; ++i) {
            at(i).Root += to - from - count;
        }
    }
}

int32_t MovedIndex(const SectionMove& move)
{
    return move.To < move.From ? move.To : move.To - move.Count;
}

std::optional<SectionMove> MoveUpTarget(const Sections& sections, int32_t section)
{
    if (section <= 1 || section >= Count(sections)) {
        return std::nullopt;
    }
    const int32_t target = section - 1;
    // The run takes the parent of the node above, so it can change level: section 4 behind a child
    // of section 1 becomes a child of section 1 too.
    return SectionMove { section, target, TreeParent(sections, target),
        SectionRunLength(sections, section) };
}

std::optional<SectionMove> MoveDownTarget(const Sections& sections, int32_t section)
{
    const int32_t total = Count(sections);
    if (section <= 0 || section >= total - 1) {
        return std::nullopt;
    }
    const int32_t run = SectionRunLength(sections, section);
    const int32_t after = section + run; // first entry behind the run
    int32_t target = 0;
    if (run == 1) {
        // Going before section + 1 would leave a single entry where it is, so it has to pass one
        // entry.
        target = section + 2;
    } else if (after < total && TreeParent(sections, after) == TreeParent(sections, section)) {
        target = after + 1; // one below the next sibling
    } else if (after < total) {
        // This target equals From + Count, so the order stays the same and the run only takes the
        // parent of the node behind it.
        target = after; // a last child: the first node behind its run
    } else {
        return std::nullopt;
    }
    // MoveSections would accept the end of the list, but a plan needs an existing node to go in
    // front of and to take the parent from.
    if (target >= total) {
        return std::nullopt;
    }
    return SectionMove { section, target, TreeParent(sections, target), run };
}

bool CanDropSection(const Sections& sections, int32_t source, int32_t target)
{
    if (source <= 0 || target <= 0 || !Exists(sections, source) || !Exists(sections, target)) {
        return false;
    }
    return !IsSubsection(sections, source, target);
}

std::optional<SectionMove> DropTarget(const Sections& sections, int32_t source, int32_t target)
{
    // CanDropSection accepts a drop on the source itself, so that case is sorted out here.
    if (source == target || !CanDropSection(sections, source, target)) {
        return std::nullopt;
    }
    return SectionMove { source, target, TreeParent(sections, target),
        SectionRunLength(sections, source) };
}

namespace {

// Hands back the plan unchanged, with To still counted before the move; an empty plan leaves the
// list untouched.
std::optional<SectionMove> Make(Sections& sections, const std::optional<SectionMove>& move)
{
    if (move) {
        MoveSections(sections, move->From, move->To, move->NewParent, move->Count);
    }
    return move;
}

} // namespace

std::optional<SectionMove> MoveSectionUp(Sections& sections, int32_t section)
{
    return Make(sections, MoveUpTarget(sections, section));
}

std::optional<SectionMove> MoveSectionDown(Sections& sections, int32_t section)
{
    return Make(sections, MoveDownTarget(sections, section));
}

std::optional<SectionMove> DropSection(Sections& sections, int32_t source, int32_t target)
{
    return Make(sections, DropTarget(sections, source, target));
}

} // namespace memoral
