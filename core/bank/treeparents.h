#pragma once

#include "core/bank/questionbank.h"

#include <cstdint>
#include <vector>

namespace memoral {

// Where each section's node goes when the section tree is built from the catalogue, in
// catalogue order: section 0 is a top-level node; every other section's node is added as
// the last child of the node at absolute index p of the tree built so far, where p is its
// Root, or 0 when Root names a node not built yet; a negative Root adds a top-level node.
// For each section, the section whose node is its parent, or -1 for a top-level node.
//
// For a catalogue in the tree's order (the program's own) node p is section p, and the
// answer is the Root of each section; any other order is taken as the tree builder takes
// it, in time that grows with the number of sections times its logarithm.
std::vector<int32_t> TreeParents(const Sections& sections);

} // namespace memoral
