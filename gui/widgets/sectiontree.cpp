#include "gui/widgets/sectiontree.h"

#include "gui/widgets/imagelists.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>

namespace memoral {

TTreeView::TTreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Deep names are shown whole and scrolled to, never elided.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setResizeContentsPrecision(-1); // every row shown counts, not a sample
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A renamed node may need more room. (Opening or closing nodes lays the view out,
    // which fits the column.)
    connect(this, &QTreeWidget::itemChanged, this, [this] { FitColumnSoon(); });
    // Any change made through Qt's own item calls (a drag, a take) invalidates the index.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { dirty_ = true; });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { dirty_ = true; });
    connect(model(), &QAbstractItemModel::rowsMoved, this, [this] { dirty_ = true; });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { dirty_ = true; });
}

TTreeView::~TTreeView()
{
    // The base class clears its items after this part of the object is gone.
    disconnect(model(), nullptr, this, nullptr);
}

void TTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange)
        nameWidths_.clear();
    QTreeWidget::changeEvent(event);
}

void TTreeView::focusInEvent(QFocusEvent* event)
{
    // Qt's item views make their first item current when they take the focus without one;
    // here no section is chosen until the user (or the program) chooses it.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TTreeView::Reindex() const
{
    if (!dirty_)
        return;
    order_.clear();
    std::vector<QTreeWidgetItem*> stack;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* node = stack.back();
        stack.pop_back();
        order_.push_back(node);
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.push_back(node->child(i));
    }
    dirty_ = false;
}

int TTreeView::NodeCount() const
{
    Reindex();
    return static_cast<int>(order_.size());
}

QTreeWidgetItem* TTreeView::Node(int index) const
{
    Reindex();
    if (index < 0 || index >= static_cast<int>(order_.size()))
        return nullptr;
    return order_[static_cast<std::size_t>(index)];
}

int TTreeView::AbsoluteIndex(const QTreeWidgetItem* node) const
{
    if (!node || node->treeWidget() != this)
        return -1;
    Reindex();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (order_[i] == node)
            return static_cast<int>(i);
    }
    return -1;
}

QTreeWidgetItem* TTreeView::AddChild(QTreeWidgetItem* parent, const QString& text)
{
    // A node appended as a last child comes last in depth-first order only when its
    // parent's subtree ends the tree; otherwise the index is rebuilt on the next look-up.
    Reindex();
    const bool appendsAtEnd = !parent || (!order_.empty() && [&] {
        const QTreeWidgetItem* last = order_.back();
        for (const QTreeWidgetItem* n = last; n; n = n->parent()) {
            if (n == parent)
                return true;
        }
        return false;
    }());
    auto* node = new QTreeWidgetItem(QStringList { text });
    const bool topLevelAtEnd = !parent;
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    if (appendsAtEnd || topLevelAtEnd) {
        order_.push_back(node);
        dirty_ = false;
    }
    emit NodeAdded();
    return node;
}

void TTreeView::SetNodes(const QStringList& names, const std::vector<int32_t>& parents)
{
    Clear();
    std::vector<QTreeWidgetItem*> nodes(parents.size());
    QList<QTreeWidgetItem*> topLevel;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        nodes[i] = new QTreeWidgetItem(QStringList { names.at(static_cast<qsizetype>(i)) });
        if (parents[i] < 0)
            topLevel.push_back(nodes[i]);
        else
            nodes[static_cast<std::size_t>(parents[i])]->addChild(nodes[i]);
    }
    addTopLevelItems(topLevel);
    dirty_ = true;
    if (!parents.empty())
        emit NodeAdded();
}

namespace {
constexpr int StateImageRole = Qt::UserRole + 1;
}

int TTreeView::StateImage(const QTreeWidgetItem* node)
{
    return node ? node->data(0, StateImageRole).toInt() : 0;
}

void TTreeView::SetStateImage(QTreeWidgetItem* node, int index)
{
    if (!node)
        return;
    node->setData(0, StateImageRole, index);
    node->setIcon(0, index > 0 ? ImageList2().Icon(index) : QIcon());
}

void TTreeView::Clear()
{
    clear();
    order_.clear();
    dirty_ = false;
}

void TTreeView::MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* before)
{
    if (!node || !before || node == before || node->treeWidget() != this
        || before->treeWidget() != this)
        return;
    for (const QTreeWidgetItem* n = before; n; n = n->parent()) {
        if (n == node)
            return; // a node cannot go inside its own subtree
    }
    const QSignalBlocker hold(this);
    QTreeWidgetItem* current = currentItem();
    // Qt forgets which nodes were expanded when they leave the view.
    std::vector<QTreeWidgetItem*> expanded;
    std::vector<QTreeWidgetItem*> stack { node };
    while (!stack.empty()) {
        QTreeWidgetItem* n = stack.back();
        stack.pop_back();
        if (n->isExpanded())
            expanded.push_back(n);
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    if (QTreeWidgetItem* parent = node->parent())
        parent->takeChild(parent->indexOfChild(node));
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    if (QTreeWidgetItem* parent = before->parent())
        parent->insertChild(parent->indexOfChild(before), node);
    else
        insertTopLevelItem(indexOfTopLevelItem(before), node);
    for (QTreeWidgetItem* n : expanded)
        n->setExpanded(true);
    dirty_ = true;
    if (current)
        setCurrentItem(current);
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
    QTreeWidget::updateGeometries();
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
    QTreeWidget::updateGeometries();
}

int TTreeView::ShownWidth() const
{
    // The rows Qt lays out are the nodes whose ancestors are all open; each one's width is
    // its delegate's, shifted by one indentation a level (and one for the root's button).
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int firstLevel = rootIsDecorated() ? 1 : 0;
    int widest = -1;
    std::vector<std::pair<const QTreeWidgetItem*, int>> stack;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.emplace_back(topLevelItem(i), firstLevel);
    while (!stack.empty()) {
        const auto [node, level] = stack.back();
        stack.pop_back();
        if (node->isHidden())
            continue;
        int name = 0;
        const QString text = node->text(0);
        if (node->icon(0).isNull()) {
            const auto known = nameWidths_.constFind(text);
            if (known != nameWidths_.cend()) {
                name = *known;
            } else {
                const QModelIndex index = indexFromItem(node);
                name = itemDelegateForIndex(index)->sizeHint(option, index).width();
                nameWidths_.insert(text, name);
            }
        } else {
            const QModelIndex index = indexFromItem(node);
            name = itemDelegateForIndex(index)->sizeHint(option, index).width();
        }
        widest = std::max(widest, name + level * indentation());
        if (node->childCount() > 0 && node->isExpanded()) {
            for (int i = node->childCount() - 1; i >= 0; --i)
                stack.emplace_back(node->child(i), level + 1);
        }
    }
    // Names gone from the tree are not kept for ever.
    if (nameWidths_.size() > 2 * static_cast<qsizetype>(NodeCount()) + 1024)
        nameWidths_.clear();
    return widest;
}

bool TTreeView::OnExpandButton(const QTreeWidgetItem* node, const QPoint& at) const
{
    if (!node || node->childCount() == 0)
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

bool TTreeView::NameCut(const QTreeWidgetItem* node) const
{
    if (!node)
        return false;
    const QRect name = NameRect(indexFromItem(node));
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
    QTreeWidget::scrollTo(index, hint);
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
        return QTreeWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QTreeWidgetItem* node = itemAt(help->pos());
    if (!NameCut(node)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // A name is plain text: escaped, with its blanks kept.
    QToolTip::showText(help->globalPos(),
        QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
            .arg(node->text(0).toHtmlEscaped()),
        viewport(), visualItemRect(node));
    return true;
}

void TTreeView::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (!dropLine_)
        return;
    QPainter painter(viewport());
    painter.setPen(dropLineColor_);
    painter.drawLine(0, *dropLine_, viewport()->width(), *dropLine_);
}

} // namespace memoral
