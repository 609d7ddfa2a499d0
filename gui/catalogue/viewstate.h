#pragma once

#include "core/bank/position.h"

#include <cstdint>
#include <vector>

namespace memoral {

class TTreeNode;

// The state of the section tree and the question list, owned by the catalogue window.
struct CatalogueViewState
{
    // The node last passed to the tree's change handler: the current section.
    TTreeNode* CurrentSectionNode = nullptr;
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

// Marks the list as being filled while it lives, so that its change handler leaves the
// catalogue alone until the fill is over, however the fill ends.
class ListFilling
{
public:
    explicit ListFilling(CatalogueViewState& state)
        : state_(state)
        , before_(state.FillingList)
    {
        state_.FillingList = true;
    }
    ~ListFilling() { state_.FillingList = before_; }
    ListFilling(const ListFilling&) = delete;
    ListFilling& operator=(const ListFilling&) = delete;

private:
    CatalogueViewState& state_;
    bool before_;
};

} // namespace memoral
