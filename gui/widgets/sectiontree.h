#pragma once

#include <QColor>
#include <QHash>
#include <QTreeWidget>
#include <optional>
#include <vector>

namespace memoral {

// A tree whose nodes are addressed by absolute index: the position of a node in the
// depth-first order of the whole tree, counting from 0.
class TTreeView final : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTreeView)

public:
    explicit TTreeView(QWidget* parent);
    ~TTreeView() override;

    int NodeCount() const;
    // nullptr when index is outside the tree.
    QTreeWidgetItem* Node(int index) const;
    // -1 for nullptr or a node of another tree.
    int AbsoluteIndex(const QTreeWidgetItem* node) const;

    // Appends a node as the last child of parent (a top-level node for nullptr).
    QTreeWidgetItem* AddChild(QTreeWidgetItem* parent, const QString& text);
    // Puts a whole tree in place of the nodes there were: node i shows names[i] and is the
    // last child, so far, of node parents[i] (a top-level node for -1, which node 0 is);
    // each parent comes before its children. The nodes are made first and go into the
    // tree at once, which tells its view about them once.
    void SetNodes(const QStringList& names, const std::vector<int32_t>& parents);
    // Removes every node.
    void Clear();

    // State images of ImageList2 beside a node's text: 0 is none.
    static int StateImage(const QTreeWidgetItem* node);
    static void SetStateImage(QTreeWidgetItem* node, int index);

    // Puts node, with its child nodes, immediately before `before` as its sibling. The
    // change signal is held meanwhile and the current node stays current, so a move
    // chooses no other section; expanded nodes stay expanded.
    void MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* before);

    // A horizontal line across the viewport at client y, drawn over the nodes until it
    // is cleared.
    void DrawDropLine(int y, const QColor& color);
    void ClearDropLine();
    std::optional<int> DropLine() const { return dropLine_; }

    // Forgets a mouse press that the view did not see end, so that a later move with no
    // button held selects nothing.
    void EndPressState();

    // Whether a point of the viewport lies on the button that opens or closes node.
    bool OnExpandButton(const QTreeWidgetItem* node, const QPoint& at) const;
    // Whether part of node's name lies outside the viewport.
    bool NameCut(const QTreeWidgetItem* node) const;
    // Up and down as Qt does; sideways so that the node's name is in sight.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The width Qt's sizeHintForColumn(0) gives: the widest row shown, its indentation
    // included, -1 with no row shown.
    int ShownWidth() const;

signals:
    // Sent after each node is added (once for the nodes of SetNodes).
    void NodeAdded();

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;

private:
    void Reindex() const;
    // Where a node's name is drawn in the viewport, as wide as the name.
    QRect NameRect(const QModelIndex& index) const;
    // The one column as wide as the widest row shown (at least the viewport), so that deep
    // names scroll into view sideways instead of being cut.
    void FitColumn();
    void FitColumnSoon();

    mutable std::vector<QTreeWidgetItem*> order_;
    mutable bool dirty_ = false;
    std::optional<int> dropLine_;
    QColor dropLineColor_;
    bool fitPending_ = false;
    // The delegate's width of a node's name as measured (a node without an image), kept
    // for the font and style it was measured in: most names stay the same from one
    // fitting, and one rebuilding, to the next.
    mutable QHash<QString, int> nameWidths_;
};

} // namespace memoral
