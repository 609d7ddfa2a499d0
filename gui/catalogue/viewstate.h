#pragma once

#include "core/bank/position.h"

#include <cstdint>
#include <vector>

class QTreeWidgetItem;

namespace memoral {

// The state of the section tree and the question list, owned by the catalogue window.
struct CatalogueViewState
{
    // The node last passed to the tree's change handler: the current section.
    QTreeWidgetItem* CurrentSectionNode = nullptr;
    // The list is being filled; its change handler leaves the catalogue alone.
    bool FillingList = false;
    // The list shows search hits instead of one section.
    bool SearchMode = false;
    // In search mode, row k shows the question SearchHits[k].
    std::vector<Position> SearchHits;
    // The section node marked because a hit in it is selected; -1 when none.
    int32_t HitSection = -1;
    // A section node is being dragged.
    bool TreeDragging = false;
};

} // namespace memoral
