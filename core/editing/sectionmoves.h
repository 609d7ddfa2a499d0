#pragma once

#include "core/bank/questionbank.h"

#include <cstdint>
#include <optional>

namespace memoral {

// The section tree lives in the flat Sections array in depth-first order, so a section with
// all its subsections (its run) is a block of consecutive entries beginning at the section.
// These helpers reorder such runs and keep every Root naming the parent the tree shows.

// The parent the section tree shows for a section: its Root, or the root section when the
// Root does not name an earlier section (the tree builder does the same).
int32_t TreeParent(const Sections& sections, int32_t section);

// Number of entries in the section's run (the section and all its subsections), at least 1.
// The root's run is the whole catalogue.
int32_t SectionRunLength(const Sections& sections, int32_t section);

// Whether section lies in the run of ancestor without being ancestor itself.
bool IsSubsection(const Sections& sections, int32_t ancestor, int32_t section);

// Moves the count entries beginning at from so that they stand immediately before the entry
// now at to, gives the first moved entry Root = newParent and fixes every other Root that the
// move shifts. The block must be a whole run; from == to, an empty block, a block that does
// not fit or a destination inside the block change nothing. Questions travel with their
// sections (moved, not copied).
void MoveSections(Sections& sections, int32_t from, int32_t to, int32_t newParent, int32_t count);

// One move of a run: the arguments of MoveSections. To is the index, before the move, of the
// node the run is put in front of (as that node's sibling).
struct SectionMove
{
    int32_t From = 0;
    int32_t To = 0;
    int32_t NewParent = 0;
    int32_t Count = 1;

    friend bool operator==(const SectionMove&, const SectionMove&) = default;
};

// Index of the moved section after the move.
int32_t MovedIndex(const SectionMove& move);

// "Переместить вверх": the run goes before the node just above it. Nothing for the root and
// for section 1.
std::optional<SectionMove> MoveUpTarget(const Sections& sections, int32_t section);
// "Переместить вниз": nothing for the root, the last entry, a run that reaches the end of the
// catalogue while its section is a last child, and when there is no node to go before.
std::optional<SectionMove> MoveDownTarget(const Sections& sections, int32_t section);

// Whether a dragged section may be dropped on a node: never the root as source or target,
// never one of the source's own subsections at any depth. A drop on itself is accepted.
bool CanDropSection(const Sections& sections, int32_t source, int32_t target);
// The move a drop makes: the run goes before the target as its sibling. Nothing when the
// drop is refused or the target is the source itself.
std::optional<SectionMove> DropTarget(const Sections& sections, int32_t source, int32_t target);

// The commands themselves: plan as above, apply with MoveSections, return the move made so
// that the window can move the tree node in front of node To (index before the move).
std::optional<SectionMove> MoveSectionUp(Sections& sections, int32_t section);
std::optional<SectionMove> MoveSectionDown(Sections& sections, int32_t section);
std::optional<SectionMove> DropSection(Sections& sections, int32_t source, int32_t target);

} // namespace memoral
