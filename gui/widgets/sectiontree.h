#pragma once

#include <QTreeWidget>
#include <functional>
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
    // Removes every node.
    void Clear();

    // State images of ImageList2 beside a node's text: 0 is none.
    static int StateImage(const QTreeWidgetItem* node);
    static void SetStateImage(QTreeWidgetItem* node, int index);

    // Called after each node is added.
    std::function<void()> OnAddition;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void Reindex() const;

    mutable std::vector<QTreeWidgetItem*> order_;
    mutable bool dirty_ = false;
};

} // namespace memoral
