#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTableView>

class QHeaderView;

namespace memoral {

// A report-style list of whole rows under one header, with no row numbers and one row
// height for every row, so a model reset of any size costs no walk over its rows. It keeps
// the ways of a flat tree-view list: the row height is the delegate's for the first row,
// one focus frame goes around the whole current row, Left and Right scroll sideways, Tab
// leaves the list, and typing finds a row as a tree view does. Grid lines are drawn by the
// delegate; the list's own grid is off.
class TListView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TListView)

public:
    explicit TListView(QWidget* parent);

    QHeaderView* header() const { return horizontalHeader(); }

    void setModel(QAbstractItemModel* model) override;
    void doItemsLayout() override;
    void keyboardSearch(const QString& search) override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
        const QList<int>& roles) override;

private:
    // Takes the row height from the first row, as a tree view with uniform rows does.
    void MeasureRows();
    void UpdateRow(int row);
    // The row a page up or down from row lands on, counted as a tree view counts it.
    int PageFrom(int row, int direction) const;

    QMetaObject::Connection reset_;
    QString typed_; // what keyboard search has gathered so far
    QElapsedTimer typedAt_;
};

} // namespace memoral
