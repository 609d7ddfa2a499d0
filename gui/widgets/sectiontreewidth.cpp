// The section tree's one column, as wide as the widest row shown.
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/sectiontree_p.h"

#include "gui/widgets/namemeasure.h"

#include <QEvent>
#include <QHeaderView>
#include <QtMath>
#include <algorithm>

namespace memoral {

void TTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange) {
        nameWidths_.clear();
        measure_.reset();
    }
    QTreeView::changeEvent(event);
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

} // namespace memoral
