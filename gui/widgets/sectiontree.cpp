#include "gui/widgets/sectiontree.h"

#include "gui/widgets/imagelists.h"
#include "gui/widgets/namemeasure.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QtMath>
#include <algorithm>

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

TTreeView::TTreeView(QWidget* parent)
    : QTreeView(parent)
    , model_(new SectionTreeModel(this))
{
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Deep names are shown whole and scrolled to, never elided.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setResizeContentsPrecision(-1); // every row shown counts, not a sample
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            emit currentItemChanged(NodeOf(current), NodeOf(previous));
        });
}

TTreeView::~TTreeView()
{
    // The base class ends its selection after this part of the object is gone.
    disconnect(selectionModel(), nullptr, this, nullptr);
}

void TTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange) {
        nameWidths_.clear();
        measure_.reset();
    }
    QTreeView::changeEvent(event);
}

void TTreeView::focusInEvent(QFocusEvent* event)
{
    // Qt's item views make their first item current when they take the focus without one;
    // here no section is chosen until the user (or the program) chooses it.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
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

TTreeNode* TTreeView::currentItem() const
{
    return NodeOf(currentIndex());
}

void TTreeView::setCurrentItem(TTreeNode* node)
{
    setCurrentIndex(IndexOf(node));
}

QList<TTreeNode*> TTreeView::selectedItems() const
{
    QList<TTreeNode*> nodes;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (TTreeNode* node = NodeOf(index))
            nodes.push_back(node);
    }
    return nodes;
}

TTreeNode* TTreeView::itemAt(const QPoint& at) const
{
    return NodeOf(indexAt(at));
}

QRect TTreeView::visualItemRect(const TTreeNode* node) const
{
    return visualRect(IndexOf(node));
}

void TTreeView::scrollToItem(const TTreeNode* node, ScrollHint hint)
{
    scrollTo(IndexOf(node), hint);
}

void TTreeView::DrawDropLine(int y, const QColor& color)
{
    dropLine_ = y;
    dropLineColor_ = color;
    viewport()->update();
}

void TTreeView::ClearDropLine()
{
    if (!dropLine_)
        return;
    dropLine_.reset();
    viewport()->update();
}

void TTreeView::EndPressState()
{
    setState(NoState);
}

void TTreeView::updateGeometries()
{
    // The rows reach across the viewport at once, so a press anywhere on one finds its
    // node; the measure of the names follows.
    if (columnWidth(0) < viewport()->width())
        setColumnWidth(0, viewport()->width());
    FitColumnSoon();
    QTreeView::updateGeometries();
}

void TTreeView::FitColumnSoon()
{
    // One measure of every row shown for a burst of layouts (an "open all" lays the view
    // out once per node).
    if (fitPending_)
        return;
    fitPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { FitColumn(); }, Qt::QueuedConnection);
}

void TTreeView::FitColumn()
{
    fitPending_ = false;
    const int width = std::max(viewport()->width(), ShownWidth());
    if (columnWidth(0) == width)
        return;
    setColumnWidth(0, width);
    // The scroll bars follow at once, not at the view's next layout.
    QTreeView::updateGeometries();
}

int TTreeView::ShownWidth() const
{
    // The rows Qt lays out are the nodes whose ancestors are all open; each one's width is
    // its delegate's, shifted by one indentation a level (and one for the root's button).
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (!measure_ || measure_->Font() != option.font) {
        measure_ = std::make_unique<NameMeasure>(option.font);
        textMargins_.reset();
    }
    const auto delegateWidth = [this, &option](const TTreeNode* node) {
        const QModelIndex index = IndexOf(node);
        return itemDelegateForIndex(index)->sizeHint(option, index).width();
    };
    // A name's width from its characters where they tell it, the delegate's beside it
    // being the text's width rounded up and the text's margins, which one measure shows.
    const auto nameWidth = [&](const TTreeNode* node) {
        if (node->stateImage_ != 0)
            return delegateWidth(node);
        const auto known = nameWidths_.constFind(node->name_);
        if (known != nameWidths_.cend())
            return known->width;
        NameWidth width;
        if (const std::optional<qreal> text = measure_->Width(node->name_)) {
            if (!textMargins_) {
                width = { delegateWidth(node), true };
                textMargins_ = width.width - qCeil(*text);
            } else {
                width = { qCeil(*text) + *textMargins_, false };
            }
        } else {
            width = { delegateWidth(node), true };
        }
        nameWidths_.insert(node->name_, width);
        return width.width;
    };
    const int firstLevel = rootIsDecorated() ? 1 : 0;
    const TTreeNode& root = model_->Root();
    int widest = -1;
    std::vector<std::pair<const TTreeNode*, int>> stack;
    // The widest row's name is measured whole, and should it differ from its characters'
    // sum, the rows are compared again.
    for (int pass = 0; pass < 3; ++pass) {
        widest = -1;
        const TTreeNode* widestNode = nullptr;
        for (auto top = root.children_.rbegin(); top != root.children_.rend(); ++top)
            stack.emplace_back(*top, firstLevel);
        while (!stack.empty()) {
            const auto [node, level] = stack.back();
            stack.pop_back();
            const int width = nameWidth(node) + level * indentation();
            if (width > widest) {
                widest = width;
                widestNode = node;
            }
            if (node->childCount() > 0 && isExpanded(IndexOf(node))) {
                for (auto child = node->children_.rbegin(); child != node->children_.rend();
                     ++child)
                    stack.emplace_back(*child, level + 1);
            }
        }
        if (!widestNode || widestNode->stateImage_ != 0)
            break;
        const auto entry = nameWidths_.find(widestNode->name_);
        if (entry->exact)
            break;
        entry->exact = true;
        const int exact = delegateWidth(widestNode);
        if (exact == entry->width)
            break;
        entry->width = exact;
    }
    // Names gone from the tree are not kept for ever.
    if (nameWidths_.size() > 2 * static_cast<qsizetype>(NodeCount()) + 1024)
        nameWidths_.clear();
    return widest;
}

bool TTreeView::OnExpandButton(const TTreeNode* node, const QPoint& at) const
{
    if (!node || node->childCount() == 0 || node->tree_ != this)
        return false;
    const QRect row = visualItemRect(node);
    return QRect(row.left() - indentation(), row.top(), indentation(), row.height()).contains(at);
}

QRect TTreeView::NameRect(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QRect name = visualRect(index);
    name.setWidth(itemDelegateForIndex(index)->sizeHint(option, index).width());
    return name;
}

bool TTreeView::NameCut(const TTreeNode* node) const
{
    if (!node || node->tree_ != this)
        return false;
    const QRect name = NameRect(IndexOf(node));
    return name.left() < 0 || name.right() >= viewport()->width();
}

void TTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Qt scrolls a column wider than the viewport back to its left edge, which would hide
    // the very name just chosen in a deep section: sideways, the name and the button before
    // it (of a node that has one) come into sight instead, their start first where they are
    // wider than the viewport. While a press lasts (a drag may be under way) the view
    // stays where the hand sees it.
    QScrollBar* sideways = horizontalScrollBar();
    const int offset = sideways->value();
    QTreeView::scrollTo(index, hint);
    sideways->setValue(offset);
    if (!index.isValid() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const QRect name = NameRect(index);
    const int start = name.left() - (model()->hasChildren(index) ? indentation() : 0);
    int shift = std::max(0, name.right() + 1 - viewport()->width());
    if (start - shift < 0)
        shift = start;
    sideways->setValue(offset + shift);
}

bool TTreeView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const TTreeNode* node = itemAt(help->pos());
    if (!NameCut(node)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // A name is plain text: escaped, with its blanks kept.
    QToolTip::showText(help->globalPos(),
        QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
            .arg(node->text().toHtmlEscaped()),
        viewport(), visualItemRect(node));
    return true;
}

void TTreeView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!dropLine_)
        return;
    QPainter painter(viewport());
    painter.setPen(dropLineColor_);
    painter.drawLine(0, *dropLine_, viewport()->width(), *dropLine_);
}

} // namespace memoral
