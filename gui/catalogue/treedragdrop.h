#pragma once

#include "core/bank/catalogue.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/viewstate.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <optional>

namespace memoral {

class WorkingFileSaver;
class CatalogueView;
class TTreeView;

// Dragging a section node, with its subsections, in front of another node of the tree.
// The drag runs on the tree's own mouse events, so Qt's item moves never reorder the tree
// behind the catalogue's back and nothing from outside the tree can be dropped on it.
class TreeDragDrop final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreeDragDrop)

public:
    struct Controls
    {
        TTreeView* TreeView1 = nullptr;
        // The colour of the insertion line, read when it is drawn.
        const QColor* PenColor = nullptr;
    };

    TreeDragDrop(const Controls& controls, Catalogue& catalogue, WorkingFileSaver& workingFile,
        CatalogueView& view, CatalogueViewState& state, QuizControl& quiz);

    // A drag begins on a node: the tree selects it, so it becomes the current section.
    void BeginDrag(TTreeNode* source);
    // The pointer is over the tree at a point of its viewport during a drag from source
    // (a control); returns whether a drop there is accepted.
    bool TreeView1DragOver(const QObject* source, const QPoint& at);
    // The button was released over an accepting node.
    void TreeView1DragDrop();
    // The drag ends, dropped or cancelled.
    void TreeView1EndDrag();

    bool Dragging() const { return dragging_; }
    TTreeNode* DragSource() const { return dragSource_; }
    TTreeNode* DropTarget() const { return dropTarget_; }
    // How many insertion lines were drawn since the program started.
    int LinesDrawn() const { return linesDrawn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MousePress(const QPoint& at);
    bool MouseMove(const QPoint& at);
    bool MouseRelease(const QPoint& at);
    // Escape, another button or the focus leaving: the drag ends with nothing moved.
    void CancelDrag();
    void ShowAccept(bool accepted);

    Controls c_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueView& view_;
    CatalogueViewState& state_;
    QuizControl& quiz_;

    TTreeNode* pressNode_ = nullptr; // the node the left button went down on
    QPoint pressPos_;
    // A drag was cancelled and its button is not yet released.
    bool cancelledHold_ = false;
    bool dragging_ = false;
    TTreeNode* dragSource_ = nullptr;
    TTreeNode* dropTarget_ = nullptr;
    TTreeNode* previousDropTarget_ = nullptr;
    int dropLineY_ = 0;
    bool dropLinePending_ = false;
    bool accepted_ = false;
    QPoint lastPos_;
    int linesDrawn_ = 0;
    // No question pops up into the middle of a drag.
    std::optional<QuizControl::TickHold> tickHold_;
};

} // namespace memoral
