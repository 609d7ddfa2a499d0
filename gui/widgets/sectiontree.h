#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTreeView>
#include <memory>
#include <optional>
#include <vector>

namespace memoral {

class NameMeasure;
class SectionTreeModel;
class TTreeView;

// One node of a section tree: a name, a state image and its place among its parent's
// children. Nodes are kept by their tree until it is cleared or rebuilt, so a pointer to a
// removed node stays safe to compare and belongs to no tree.
class TTreeNode final
{
    Q_DISABLE_COPY_MOVE(TTreeNode)

public:
    TTreeNode() = default;

    const QString& text() const { return name_; }
    void setText(const QString& text);
    // nullptr for a top-level node.
    TTreeNode* parent() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when index is outside the children.
    TTreeNode* child(int index) const;
    // -1 for a node that is not a child of this one.
    int indexOfChild(const TTreeNode* child) const;
    bool isExpanded() const;
    void setExpanded(bool expanded);
    bool isSelected() const;
    void setSelected(bool selected);
    // nullptr once the node has been removed.
    TTreeView* treeWidget() const { return tree_; }

private:
    friend class SectionTreeModel;
    friend class TTreeView;

    // Gives the children from first on the rows of their places.
    void Renumber(std::size_t first);

    QString name_;
    TTreeNode* parent_ = nullptr;
    std::vector<TTreeNode*> children_;
    int row_ = 0; // the index among the parent's children
    int stateImage_ = 0;
    mutable int absolute_ = -1; // the depth-first index as last counted
    TTreeView* tree_ = nullptr;
};

// A tree whose nodes are addressed by absolute index: the position of a node in the
// depth-first order of the whole tree, counting from 0. Its nodes are plain values behind
// a model of its own, so building and clearing a large tree costs little more than its
// names.
class TTreeView final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTreeView)

public:
    explicit TTreeView(QWidget* parent);
    ~TTreeView() override;

    int NodeCount() const;
    // nullptr when index is outside the tree.
    TTreeNode* Node(int index) const;
    // -1 for nullptr or a node of another tree.
    int AbsoluteIndex(const TTreeNode* node) const;
    int topLevelItemCount() const;

    // Appends a node as the last child of parent (a top-level node for nullptr).
    TTreeNode* AddChild(TTreeNode* parent, const QString& text);
    // Puts a whole tree in place of the nodes there were: node i shows names[i] and is the
    // last child, so far, of node parents[i] (a top-level node for -1, which node 0 is);
    // each parent comes before its children. The view is told once.
    void SetNodes(const QStringList& names, const std::vector<int32_t>& parents);
    // Removes every node.
    void Clear();
    // Removes node with its child nodes. The current node, if it was among them, goes
    // without another becoming current in its place.
    void RemoveNode(TTreeNode* node);

    // State images of ImageList2 beside a node's text: 0 is none.
    static int StateImage(const TTreeNode* node);
    static void SetStateImage(TTreeNode* node, int index);

    // Puts node, with its child nodes, immediately before `before` as its sibling. The
    // change signal is held meanwhile and the current node stays current, so a move
    // chooses no other section; expanded nodes stay expanded.
    void MoveNode(TTreeNode* node, TTreeNode* before);

    TTreeNode* currentItem() const;
    // nullptr leaves no node current.
    void setCurrentItem(TTreeNode* node);
    QList<TTreeNode*> selectedItems() const;
    // The node at a point of the viewport, nullptr for none.
    TTreeNode* itemAt(const QPoint& at) const;
    QRect visualItemRect(const TTreeNode* node) const;
    void scrollToItem(const TTreeNode* node, ScrollHint hint = EnsureVisible);
    // The model index of node, invalid for nullptr or a node of another tree.
    QModelIndex IndexOf(const TTreeNode* node) const;
    TTreeNode* NodeOf(const QModelIndex& index) const;

    // A horizontal line across the viewport at client y, drawn over the nodes until it
    // is cleared.
    void DrawDropLine(int y, const QColor& color);
    void ClearDropLine();
    std::optional<int> DropLine() const { return dropLine_; }

    // Forgets a mouse press that the view did not see end, so that a later move with no
    // button held selects nothing.
    void EndPressState();

    // Whether a point of the viewport lies on the button that opens or closes node.
    bool OnExpandButton(const TTreeNode* node, const QPoint& at) const;
    // Whether part of node's name lies outside the viewport.
    bool NameCut(const TTreeNode* node) const;
    // Up and down as Qt does; sideways so that the node's name is in sight.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The width Qt's sizeHintForColumn(0) gives: the widest row shown, its indentation
    // included, -1 with no row shown.
    int ShownWidth() const;

signals:
    // Sent after each node is added (once for the nodes of SetNodes).
    void NodeAdded();
    void currentItemChanged(TTreeNode* current, TTreeNode* previous);

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class TTreeNode;

    void Reindex() const;
    // A node's name or image changed.
    void NodeChanged(TTreeNode* node);
    // Where a node's name is drawn in the viewport, as wide as the name.
    QRect NameRect(const QModelIndex& index) const;
    // The one column as wide as the widest row shown (at least the viewport), so that deep
    // names scroll into view sideways instead of being cut.
    void FitColumn();
    void FitColumnSoon();

    SectionTreeModel* model_; // a child of the view, so it outlives the view's own end
    mutable std::vector<TTreeNode*> order_;
    mutable bool dirty_ = false;
    std::optional<int> dropLine_;
    QColor dropLineColor_;
    bool fitPending_ = false;
    // The delegate's width of a node's name (a node without an image), kept for the font
    // and style it was measured in: most names stay the same from one fitting, and one
    // rebuilding, to the next. Most widths are summed from the name's characters; the
    // widest row's is measured whole.
    struct NameWidth
    {
        int width = 0;
        bool exact = false; // measured by the delegate itself
    };
    mutable QHash<QString, NameWidth> nameWidths_;
    mutable std::unique_ptr<NameMeasure> measure_;
    mutable std::optional<int> textMargins_; // a delegate's width less its text's
};

} // namespace memoral
