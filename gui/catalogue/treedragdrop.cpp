// Dragging sections in the tree.
#include "gui/catalogue/treedragdrop.h"

#include "core/bank/workingfile.h"
#include "core/editing/sectionmoves.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/sectioncommands.h"
#include "gui/widgets/sectiontree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace memoral {

TreeDragDrop::TreeDragDrop(const Controls& controls, Catalogue& catalogue,
    WorkingFileSaver& workingFile, CatalogueView& view, CatalogueViewState& state,
    QuizControl& quiz)
    : c_(controls)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , view_(view)
    , state_(state)
    , quiz_(quiz)
{
    // Qt's own drag and drop would move items inside the view alone.
    c_.TreeView1->setDragEnabled(false);
    c_.TreeView1->setAcceptDrops(false);
    c_.TreeView1->viewport()->setAcceptDrops(false);
    c_.TreeView1->setDragDropMode(QAbstractItemView::NoDragDrop);
    c_.TreeView1->viewport()->installEventFilter(this);
    c_.TreeView1->installEventFilter(this);
}

bool TreeDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* viewport = c_.TreeView1->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == viewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (dragging_) {
                // Another button during a drag cancels it.
                CancelDrag();
                return true;
            }
            if (mouse->button() == Qt::LeftButton)
                return MousePress(mouse->position().toPoint());
        }
        break;
    case QEvent::MouseMove:
        if (watched == viewport && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
            return MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (watched == viewport && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            return MouseRelease(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::KeyPress:
        if (dragging_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            CancelDrag();
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (watched == c_.TreeView1 && dragging_)
            CancelDrag();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TreeDragDrop::CancelDrag()
{
    TreeView1EndDrag();
    c_.TreeView1->EndPressState();
    // The button is still down. Seen by the view, the moves until its release would
    // select the nodes passed over, and the release the node under it: a press on the
    // node already selected leaves the selection to the release.
    cancelledHold_ = true;
}

bool TreeDragDrop::MousePress(const QPoint& at)
{
    pressNode_ = nullptr;
    cancelledHold_ = false;
    TTreeNode* node = c_.TreeView1->itemAt(at);
    // A drag starts anywhere on the node's row, also where a deep node's text is scrolled
    // out of sight; a press on its expand button only opens or closes it.
    if (node && !c_.TreeView1->OnExpandButton(node, at)) {
        pressNode_ = node;
        pressPos_ = at;
    }
    return false; // the tree selects the node as for any press
}

bool TreeDragDrop::MouseMove(const QPoint& at)
{
    if (cancelledHold_)
        return true;
    if (!pressNode_)
        return false;
    if (!dragging_) {
        if ((at - pressPos_).manhattanLength() < QApplication::startDragDistance())
            return true; // no drag-selecting of other nodes meanwhile
        BeginDrag(pressNode_);
    }
    lastPos_ = at;
    ShowAccept(TreeView1DragOver(c_.TreeView1, at));
    return true;
}

bool TreeDragDrop::MouseRelease(const QPoint& at)
{
    const bool wasDragging = dragging_;
    pressNode_ = nullptr;
    if (cancelledHold_) {
        cancelledHold_ = false;
        return true;
    }
    if (!wasDragging)
        return false;
    if (at != lastPos_)
        TreeView1DragOver(c_.TreeView1, at);
    if (accepted_)
        TreeView1DragDrop();
    TreeView1EndDrag();
    // The view saw the press but not this release.
    c_.TreeView1->EndPressState();
    return true;
}

void TreeDragDrop::ShowAccept(bool accepted)
{
    c_.TreeView1->viewport()->setCursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TreeDragDrop::BeginDrag(TTreeNode* source)
{
    if (!source || source->treeWidget() != c_.TreeView1)
        return;
    if (dragging_)
        TreeView1EndDrag();
    if (c_.TreeView1->currentItem() != source)
        c_.TreeView1->setCurrentItem(source);
    dragging_ = true;
    dragSource_ = source;
    dropTarget_ = nullptr;
    previousDropTarget_ = nullptr;
    dropLinePending_ = false;
    accepted_ = false;
    tickHold_.emplace(quiz_);
}

bool TreeDragDrop::TreeView1DragOver(const QObject* source, const QPoint& at)
{
    accepted_ = false;
    if (source != c_.TreeView1 || !dragSource_ || dragSource_ == c_.TreeView1->Node(0))
        return false;
    previousDropTarget_ = dropTarget_;
    dropTarget_ = c_.TreeView1->itemAt(at);
    const int32_t from = c_.TreeView1->AbsoluteIndex(dragSource_);
    const int32_t to = c_.TreeView1->AbsoluteIndex(dropTarget_);
    if (!dropTarget_ || from >= catalogue_.SectionCount() || to >= catalogue_.SectionCount()
        || !CanDropSection(catalogue_.Themes(), from, to))
        return false;
    accepted_ = true;
    state_.TreeDragging = true;
    // The line before a node comes with the second event over it, once per node.
    if (dropTarget_ != previousDropTarget_) {
        dropLineY_ = c_.TreeView1->visualItemRect(dropTarget_).top();
        dropLinePending_ = true;
        c_.TreeView1->ClearDropLine();
    } else if (dropLinePending_) {
        dropLinePending_ = false;
        c_.TreeView1->DrawDropLine(dropLineY_, c_.PenColor ? *c_.PenColor : QColor(Qt::black));
        ++linesDrawn_;
    }
    return true;
}

void TreeDragDrop::TreeView1DragDrop()
{
    if (!dragSource_ || !dropTarget_ || dragSource_ == dropTarget_)
        return;
    const int32_t from = c_.TreeView1->AbsoluteIndex(dragSource_);
    const int32_t to = c_.TreeView1->AbsoluteIndex(dropTarget_);
    if (from < 0 || to < 0 || from >= catalogue_.SectionCount() || to >= catalogue_.SectionCount())
        return;
    view_.LeaveSearchMode();
    const std::optional<SectionMove> move = memoral::DropTarget(catalogue_.Themes(), from, to);
    if (!move || !catalogue_.MoveSections(move->From, move->To, move->NewParent, move->Count))
        return;
    view_.RefillSectionList();
    c_.TreeView1->MoveNode(dragSource_, dropTarget_);
    workingFile_.Edited(CatalogueEdit::SectionMoved);
}

void TreeDragDrop::TreeView1EndDrag()
{
    state_.TreeDragging = false;
    const bool wasDragging = dragging_;
    dragging_ = false;
    pressNode_ = nullptr;
    accepted_ = false;
    c_.TreeView1->ClearDropLine();
    c_.TreeView1->viewport()->unsetCursor();
    if (wasDragging && dragSource_)
        c_.TreeView1->scrollToItem(dragSource_);
    dragSource_ = nullptr;
    // A tick that waited runs now.
    tickHold_.reset();
}

} // namespace memoral
