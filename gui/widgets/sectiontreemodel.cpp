// The section tree's nodes: their model, and the tree's operations on them.
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/sectiontree_p.h"

#include <QSignalBlocker>

namespace memoral {

void TTreeNode::setText(const QString& text)
{
    name_ = text;
    if (tree_)
        tree_->NodeChanged(this);
}

TTreeNode* TTreeNode::parent() const
{
    // The top-level nodes hang from the model's hidden root, which has no parent.
    return parent_ && parent_->parent_ ? parent_ : nullptr;
}

TTreeNode* TTreeNode::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int TTreeNode::indexOfChild(const TTreeNode* child) const
{
    return child && child->parent_ == this && child->tree_ == tree_ ? child->row_ : -1;
}

bool TTreeNode::isExpanded() const
{
    return tree_ && tree_->isExpanded(tree_->IndexOf(this));
}

void TTreeNode::setExpanded(bool expanded)
{
    if (tree_)
        tree_->setExpanded(tree_->IndexOf(this), expanded);
}

bool TTreeNode::isSelected() const
{
    return tree_ && tree_->selectionModel()->isSelected(tree_->IndexOf(this));
}

void TTreeNode::setSelected(bool selected)
{
    if (tree_)
        tree_->selectionModel()->select(tree_->IndexOf(this),
            selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TTreeNode::Renumber(std::size_t first)
{
    for (std::size_t row = first; row < children_.size(); ++row)
        children_[row]->row_ = static_cast<int>(row);
}

QModelIndex TTreeView::IndexOf(const TTreeNode* node) const
{
    return model_->IndexOf(node);
}

TTreeNode* TTreeView::NodeOf(const QModelIndex& index) const
{
    return index.model() == model_ ? SectionTreeModel::NodeOf(index) : nullptr;
}

void TTreeView::Reindex() const
{
    if (!dirty_)
        return;
    order_.clear();
    std::vector<TTreeNode*> stack;
    const TTreeNode& root = model_->Root();
    for (auto top = root.children_.rbegin(); top != root.children_.rend(); ++top)
        stack.push_back(*top);
    while (!stack.empty()) {
        TTreeNode* node = stack.back();
        stack.pop_back();
        node->absolute_ = static_cast<int>(order_.size());
        order_.push_back(node);
        for (auto child = node->children_.rbegin(); child != node->children_.rend(); ++child)
            stack.push_back(*child);
    }
    dirty_ = false;
}

int TTreeView::NodeCount() const
{
    Reindex();
    return static_cast<int>(order_.size());
}

TTreeNode* TTreeView::Node(int index) const
{
    Reindex();
    if (index < 0 || index >= static_cast<int>(order_.size()))
        return nullptr;
    return order_[static_cast<std::size_t>(index)];
}

int TTreeView::AbsoluteIndex(const TTreeNode* node) const
{
    if (!node || node->tree_ != this)
        return -1;
    Reindex();
    return node->absolute_;
}

int TTreeView::topLevelItemCount() const
{
    return model_->Root().childCount();
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const QString& text)
{
    if (parent && parent->tree_ != this)
        return nullptr;
    TTreeNode& under = parent ? *parent : model_->Root();
    // A node appended as a last child comes last in depth-first order only when its
    // parent's subtree ends the tree; otherwise the index is rebuilt on the next look-up.
    Reindex();
    const bool appendsAtEnd = !parent || [&] {
        for (const TTreeNode* n = order_.empty() ? nullptr : order_.back(); n; n = n->parent()) {
            if (n == parent)
                return true;
        }
        return false;
    }();
    // Whatever the view does while it is told, it finds the index out of date.
    dirty_ = true;
    const int row = under.childCount();
    model_->beginInsertRows(IndexOf(parent), row, row);
    TTreeNode* node = model_->NewNodes(1);
    node->name_ = text;
    node->parent_ = &under;
    node->row_ = row;
    node->tree_ = this;
    under.children_.push_back(node);
    model_->endInsertRows();
    if (appendsAtEnd && dirty_) {
        node->absolute_ = static_cast<int>(order_.size());
        order_.push_back(node);
        dirty_ = false;
    }
    emit NodeAdded();
    return node;
}

void TTreeView::SetNodes(const QStringList& names, const std::vector<int32_t>& parents)
{
    model_->beginResetModel();
    model_->DropNodes();
    const std::size_t count = parents.size();
    TTreeNode* nodes = model_->NewNodes(count);
    // Each parent's children take their room once.
    std::vector<int32_t> children(count, 0);
    std::size_t topLevel = 0;
    for (const int32_t parent : parents) {
        if (parent < 0)
            ++topLevel;
        else
            ++children[static_cast<std::size_t>(parent)];
    }
    TTreeNode& root = model_->Root();
    root.children_.reserve(topLevel);
    for (std::size_t i = 0; i < count; ++i) {
        TTreeNode& node = nodes[i];
        node.name_ = names.at(static_cast<qsizetype>(i));
        node.tree_ = this;
        if (children[i] > 0)
            node.children_.reserve(static_cast<std::size_t>(children[i]));
        TTreeNode& parent = parents[i] < 0 ? root : nodes[static_cast<std::size_t>(parents[i])];
        node.parent_ = &parent;
        node.row_ = parent.childCount();
        parent.children_.push_back(&node);
    }
    order_.clear();
    dirty_ = true;
    model_->endResetModel();
    if (count > 0)
        emit NodeAdded();
}

void TTreeView::Clear()
{
    model_->beginResetModel();
    model_->DropNodes();
    order_.clear();
    dirty_ = false;
    model_->endResetModel();
}

void TTreeView::RemoveNode(TTreeNode* node)
{
    if (!node || node->tree_ != this)
        return;
    // Qt would make a neighbour of a removed current node current, and tell it.
    bool currentGoes = false;
    for (const TTreeNode* n = currentItem(); n && !currentGoes; n = n->parent())
        currentGoes = n == node;
    const QSignalBlocker hold(currentGoes ? this : nullptr);
    TTreeNode& parent = *node->parent_;
    const int row = node->row_;
    dirty_ = true;
    model_->beginRemoveRows(IndexOf(node->parent()), row, row);
    parent.children_.erase(parent.children_.begin() + row);
    parent.Renumber(static_cast<std::size_t>(row));
    // The removed nodes stay until the tree is cleared, belonging to none.
    std::vector<TTreeNode*> stack { node };
    while (!stack.empty()) {
        TTreeNode* gone = stack.back();
        stack.pop_back();
        gone->tree_ = nullptr;
        stack.insert(stack.end(), gone->children_.begin(), gone->children_.end());
    }
    node->parent_ = nullptr;
    model_->endRemoveRows();
    if (currentGoes)
        setCurrentIndex({});
}

int TTreeView::StateImage(const TTreeNode* node)
{
    return node ? node->stateImage_ : 0;
}

void TTreeView::SetStateImage(TTreeNode* node, int index)
{
    if (!node)
        return;
    node->stateImage_ = index;
    if (node->tree_)
        node->tree_->NodeChanged(node);
}

void TTreeView::NodeChanged(TTreeNode* node)
{
    const QModelIndex index = IndexOf(node);
    emit model_->dataChanged(index, index);
    // A renamed node may need more room. (Opening or closing nodes lays the view out,
    // which fits the column.)
    FitColumnSoon();
}

void TTreeView::MoveNode(TTreeNode* node, TTreeNode* before)
{
    if (!node || !before || node == before || node->tree_ != this || before->tree_ != this)
        return;
    for (const TTreeNode* n = before; n; n = n->parent()) {
        if (n == node)
            return; // a node cannot go inside its own subtree
    }
    const QSignalBlocker hold(this);
    TTreeNode& from = *node->parent_;
    TTreeNode& to = *before->parent_;
    // Told as one move, the view keeps the current node and the open ones where they go.
    if (!model_->beginMoveRows(IndexOf(node->parent()), node->row_, node->row_,
            IndexOf(before->parent()), before->row_))
        return; // it stands there already
    dirty_ = true;
    const int row = node->row_;
    from.children_.erase(from.children_.begin() + row);
    from.Renumber(static_cast<std::size_t>(row));
    const int at = before->row_;
    to.children_.insert(to.children_.begin() + at, node);
    to.Renumber(static_cast<std::size_t>(at));
    node->parent_ = &to;
    model_->endMoveRows();
}

} // namespace memoral
