#pragma once

// The section tree's model, shared by the files of the tree: its nodes, the view, and the
// fitting of its column.

#include "gui/widgets/imagelists.h"
#include "gui/widgets/sectiontree.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <memory>
#include <vector>

namespace memoral {

// The tree's nodes as Qt's views see them. The nodes live in blocks that go all at once
// when the tree is cleared, so a tree of tens of thousands of sections is built and
// dropped without an allocation a node.
class SectionTreeModel final : public QAbstractItemModel
{
public:
    explicit SectionTreeModel(TTreeView* tree)
        : QAbstractItemModel(tree)
    {
        root_.tree_ = tree;
    }

    TTreeNode& Root() { return root_; }
    const TTreeNode& Root() const { return root_; }

    // count new nodes, their places to be filled in.
    TTreeNode* NewNodes(std::size_t count)
    {
        if (count > spare_) {
            const std::size_t size = std::max<std::size_t>(count, 64);
            blocks_.push_back(std::make_unique<TTreeNode[]>(size));
            next_ = blocks_.back().get();
            spare_ = size;
        }
        TTreeNode* first = next_;
        next_ += count;
        spare_ -= count;
        return first;
    }

    // Every node goes.
    void DropNodes()
    {
        root_.children_.clear();
        blocks_.clear();
        next_ = nullptr;
        spare_ = 0;
    }

    QModelIndex IndexOf(const TTreeNode* node) const
    {
        if (!node || node == &root_ || node->tree_ != root_.tree_)
            return {};
        return createIndex(node->row_, 0, const_cast<TTreeNode*>(node));
    }

    static TTreeNode* NodeOf(const QModelIndex& index)
    {
        return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const TTreeNode* node = parent.isValid() ? NodeOf(parent) : &root_;
        if (column != 0 || row < 0 || row >= node->childCount())
            return {};
        return createIndex(row, 0, node->children_[static_cast<std::size_t>(row)]);
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        const TTreeNode* node = NodeOf(child);
        return node ? IndexOf(node->parent_) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.column() > 0)
            return 0;
        return (parent.isValid() ? NodeOf(parent) : &root_)->childCount();
    }

    int columnCount(const QModelIndex&) const override { return 1; }

    bool hasChildren(const QModelIndex& parent) const override { return rowCount(parent) > 0; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const TTreeNode* node = NodeOf(index);
        if (!node)
            return {};
        if (role == Qt::DisplayRole)
            return node->name_;
        if (role == Qt::DecorationRole && node->stateImage_ > 0)
            return ImageList2().Icon(node->stateImage_);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginMoveRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endMoveRows;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;

private:
    TTreeNode root_; // the parent of the top-level nodes, never shown
    std::vector<std::unique_ptr<TTreeNode[]>> blocks_;
    TTreeNode* next_ = nullptr;
    std::size_t spare_ = 0;
};

} // namespace memoral
