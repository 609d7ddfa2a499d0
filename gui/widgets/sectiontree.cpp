// The section tree as the user meets it: the current node, the drop line, scrolling a deep
// name into sight, the tip of a name cut off.
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/sectiontree_p.h"

#include "gui/widgets/namemeasure.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace memoral {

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

void TTreeView::focusInEvent(QFocusEvent* event)
{
    // Qt's item views make their first item current when they take the focus without one;
    // here no section is chosen until the user (or the program) chooses it.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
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
