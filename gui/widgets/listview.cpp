#include "gui/widgets/listview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <algorithm>

namespace memoral {

namespace {

// Draws the grid lines of a report-style list around each cell. The focus frame is the
// list's, around the whole row, so a cell draws none of its own.
class GridLineDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
        painter->save();
        painter->setPen(cell.palette.color(QPalette::Midlight));
        const QRect rect = cell.rect;
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->restore();
    }
};

} // namespace

TListView::TListView(QWidget* parent)
    : QTableView(parent)
{
    setItemDelegate(new GridLineDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sideways the list moves by pixels, down by rows.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1); // the delegate's height, however small the font

    QHeaderView* columns = horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A selected row would otherwise light up every section.
    columns->setHighlightSections(false);
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
}

void TListView::setModel(QAbstractItemModel* model)
{
    disconnect(reset_);
    QTableView::setModel(model);
    // A table lays out a reset model only after its first paint, which then paints it
    // twice; laid out once the headers have taken the reset, it paints once.
    if (model != nullptr)
        reset_ = connect(
            model, &QAbstractItemModel::modelReset, this, [this] { executeDelayedItemsLayout(); });
}

void TListView::doItemsLayout()
{
    MeasureRows();
    QTableView::doItemsLayout();
}

void TListView::MeasureRows()
{
    const QAbstractItemModel* rows = model();
    if (rows == nullptr || rows->rowCount(rootIndex()) == 0)
        return;
    const QHeaderView* columns = horizontalHeader();
    int count = columns->count();
    int first = -1;
    if (count > 0 && isVisible())
        first = columns->visualIndexAt(0);
    else
        count = rows->columnCount(rootIndex());
    int last = count - 1;
    if (isRightToLeft()) {
        first = first == -1 ? count - 1 : first;
        last = 0;
    } else if (first == -1) {
        first = 0;
    }
    if (last < first)
        std::swap(first, last);

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect.setWidth(-1);
    int height = -1;
    for (int visual = first; visual <= last; ++visual) {
        const int column = columns->count() == 0 ? visual : columns->logicalIndex(visual);
        if (columns->isSectionHidden(column))
            continue;
        const QModelIndex cell = rows->index(0, column, rootIndex());
        if (cell.isValid())
            height = std::max(height, itemDelegateForIndex(cell)->sizeHint(option, cell).height());
    }
    if (height > 0 && verticalHeader()->defaultSectionSize() != height)
        verticalHeader()->setDefaultSectionSize(height);
}

void TListView::changeEvent(QEvent* event)
{
    // The header does not always take the list's new font by itself (with many rows shown
    // it keeps the old one), so it is handed over.
    if (event->type() == QEvent::FontChange)
        horizontalHeader()->setFont(font());
    QTableView::changeEvent(event);
}

void TListView::dataChanged(
    const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // The first row gives every row its height.
    if (topLeft.isValid() && topLeft.row() == 0) {
        const int before = verticalHeader()->defaultSectionSize();
        MeasureRows();
        if (verticalHeader()->defaultSectionSize() != before)
            viewport()->update();
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

QModelIndex TListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const QAbstractItemModel* rows = model();
    if (rows == nullptr)
        return {};
    const int count = rows->rowCount(rootIndex());
    const QModelIndex current = currentIndex();
    const QHeaderView* columns = horizontalHeader();
    if (!current.isValid()) {
        int visual = 0;
        while (visual < columns->count() && columns->isSectionHidden(columns->logicalIndex(visual)))
            ++visual;
        if (count == 0 || visual >= columns->count())
            return {};
        return rows->index(0, columns->logicalIndex(visual), rootIndex());
    }
    if (isRightToLeft()) {
        if (cursorAction == MoveRight)
            cursorAction = MoveLeft;
        else if (cursorAction == MoveLeft)
            cursorAction = MoveRight;
    }
    const int row = current.row();
    const auto at = [&](int target) { return rows->index(target, current.column(), rootIndex()); };
    switch (cursorAction) {
    case MoveNext:
    case MoveDown:
        return at(row + 1 < count ? row + 1 : row);
    case MovePrevious:
    case MoveUp:
        return at(row > 0 ? row - 1 : row);
    case MoveLeft:
    case MoveRight: {
        // The current cell never changes column; the view scrolls sideways instead.
        QScrollBar* bar = horizontalScrollBar();
        const int step = cursorAction == MoveLeft ? -bar->singleStep() : bar->singleStep();
        bar->setValue(bar->value() + step);
        updateGeometries();
        viewport()->update();
        return current;
    }
    case MovePageUp:
        return at(PageFrom(row, -1));
    case MovePageDown:
        return at(PageFrom(row, 1));
    case MoveHome:
        return at(0);
    case MoveEnd:
        return at(count - 1);
    }
    return current;
}

int TListView::PageFrom(int row, int direction) const
{
    const int count = model()->rowCount(rootIndex());
    const int height = verticalHeader()->defaultSectionSize();
    const int top = verticalScrollBar()->value();
    if (height <= 0)
        return -1;
    // A tree view with uniform rows counts whole rows from the top row shown, rounding
    // down above it as below it; past either end it goes to that end.
    const int y = height * (row - top) + direction * viewport()->height();
    const int target = top + (y >= 0 ? y / height : -((-y + height - 1) / height));
    if (target < 0 || target >= count)
        return direction < 0 ? 0 : count - 1;
    return target;
}

void TListView::keyPressEvent(QKeyEvent* event)
{
    const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    const int before = horizontalScrollBar()->value();
    QTableView::keyPressEvent(event);
    // A sideways key that scrolled is taken; one that did not goes on to the parent.
    if (sideways && currentIndex().isValid() && horizontalScrollBar()->value() != before)
        event->accept();
}

void TListView::keyboardSearch(const QString& search)
{
    const QAbstractItemModel* rows = model();
    if (rows == nullptr || rows->rowCount(rootIndex()) == 0 || rows->columnCount(rootIndex()) == 0)
        return;
    QModelIndex start = currentIndex().isValid() ? currentIndex() : rows->index(0, 0, rootIndex());
    bool skipRow = false;
    const bool timed = typedAt_.isValid();
    const qint64 elapsed = timed ? typedAt_.restart() : 0;
    if (!timed)
        typedAt_.start();
    if (search.isEmpty() || !timed || elapsed > QApplication::keyboardInputInterval()) {
        typed_ = search;
        skipRow = currentIndex().isValid();
    } else {
        typed_ += search;
    }
    // The same key again and again steps through the rows starting with it.
    bool sameKey = false;
    if (typed_.size() > 1) {
        sameKey = typed_.count(typed_.back()) == typed_.size();
        if (sameKey)
            skipRow = true;
    }
    if (skipRow) {
        const int next = start.row() + 1;
        start = rows->index(
            next < rows->rowCount(rootIndex()) ? next : 0, start.column(), rootIndex());
    }
    const QString wanted = sameKey ? QString(typed_.front()) : typed_;
    const QModelIndexList match
        = rows->match(start, Qt::DisplayRole, wanted, 1, Qt::MatchStartsWith | Qt::MatchWrap);
    if (match.isEmpty())
        return;
    const QModelIndex found = rows->index(match.constFirst().row(), start.column(), rootIndex());
    if (found.isValid())
        setCurrentIndex(found);
}

void TListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click below the last row does nothing, as in a tree view.
    if (state() != NoState || !viewport()->rect().contains(event->position().toPoint())
        || rowAt(event->position().toPoint().y()) == -1)
        return;
    QTableView::mouseDoubleClickEvent(event);
}

void TListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus()))
        return;
    // One focus frame around the whole current row.
    QStyleOptionViewItem view;
    initViewItemOption(&view);
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(view);
    frame.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group
        = (view.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    frame.backgroundColor = view.palette.color(
        group, selectionModel()->isSelected(current) ? QPalette::Highlight : QPalette::Window);
    const QHeaderView* columns = horizontalHeader();
    const QRect row(-columns->offset(), rowViewportPosition(current.row()), columns->length(),
        rowHeight(current.row()));
    frame.rect = style()->visualRect(layoutDirection(), viewport()->rect(), row);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter);
}

void TListView::UpdateRow(int row)
{
    if (row < 0)
        return;
    const int y = rowViewportPosition(row);
    if (y >= -rowHeight(row) && y < viewport()->height())
        viewport()->update(0, y, viewport()->width(), rowHeight(row));
}

void TListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid())
        UpdateRow(previous.row());
    if (current.isValid())
        UpdateRow(current.row());
}

void TListView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    UpdateRow(currentIndex().row());
}

void TListView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    UpdateRow(currentIndex().row());
}

} // namespace memoral
