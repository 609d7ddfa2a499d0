#pragma once

#include "core/bank/questionbank.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

class QComboBox;

namespace memoral {
class TTreeView;
}

namespace memoral::test {

// The node texts of a tree in depth-first order.
QStringList TreeNames(const TTreeView& tree);
// For every node in depth-first order, the absolute index of its parent; -1 for a
// top-level node.
std::vector<int> TreeParents(const TTreeView& tree);
// The same read from a catalogue's Root fields: -1 for the root section.
std::vector<int> BankParents(const Sections& sections);
QStringList ItemTexts(const QComboBox& list);

// The tree shows the catalogue (names in depth-first order, every node under the parent
// its Root names) and the editor's section list holds the names in catalogue order.
::testing::AssertionResult InStep(
    const TTreeView& tree, const Sections& sections, const QComboBox& list);

} // namespace memoral::test
