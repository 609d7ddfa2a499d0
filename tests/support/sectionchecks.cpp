/*
 * Reads the section tree, the catalogue and the section list into plain lists of names and parent
 * numbers, which a test can compare with ==. Entry i stands for the same section in each list, as
 * long as the tree's depth-first order matches the catalogue's order. InStep compares names first,
 * then parents, then the list, and reports the first difference it meets.
 */
#include "tests/support/sectionchecks.h"

#include "gui/widgets/sectiontree.h"
#include "tests/support/catalogues.h"

#include <QComboBox>

namespace memoral::test {

QStringList TreeNames(const TTreeView& tree)
{
    QStringList names;
    for (int i = 0; i < tree.NodeCount(); ++i)
        names.push_back(tree.Node(i)->text());
    return names;
}

std::vector<int> TreeParents(const TTreeView& tree)
{
    std::vector<int> parents;
    for (int i = 0; i < tree.NodeCount(); ++i) {
        const TTreeNode* parent = tree.Node(i)->parent();
        parents.push_back(parent ? tree.AbsoluteIndex(parent) : -1);
    }
    return parents;
}

std::vector<int> BankParents(const Sections& sections)
{
    std::vector<int> parents;
    // Section 0 counts as the root whatever its Root field holds, so it gets the same -1 that
    // TreeParents gives a top-level node.
    for (std::size_t i = 0; i < sections.size(); ++i)
        parents.push_back(i == 0 ? -1 : sections[i].Root);
    return parents;
}

QStringList ItemTexts(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.itemText(i));
    return texts;
}

::testing::AssertionResult InStep(
    const TTreeView& tree, const Sections& sections, const QComboBox& list)
{
    const QStringList names = Names(sections);
    if (TreeNames(tree) != names)
        return ::testing::AssertionFailure() << "tree " << TreeNames(tree).join('|').toStdString()
                                             << " but catalogue " << names.join('|').toStdString();
    // The names agree by now, so a difference here is one of nesting only.
    if (TreeParents(tree) != BankParents(sections))
        return ::testing::AssertionFailure() << "a node stands under another parent than its Root";
    if (ItemTexts(list) != names)
        return ::testing::AssertionFailure()
            << "section list " << ItemTexts(list).join('|').toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace memoral::test
