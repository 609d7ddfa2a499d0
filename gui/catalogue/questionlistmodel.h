#pragma once

#include "core/bank/questionbank.h"

#include <QAbstractTableModel>
#include <vector>

namespace memoral {

// The rows of the question list: a copy of the questions made at the last refresh.
// Texts are turned into Unicode only when a row is drawn, so a refresh of a large
// section costs one copy. Ticking a box reports the row so the owner can write Ena back.
class QuestionListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionListModel)

public:
    explicit QuestionListModel(QObject* parent);

    void SetRows(std::vector<TTest> rows);
    void Clear();
    // Single-row changes of the question commands, so the selection of other rows survives.
    void AppendRow(TTest row);
    void RemoveRow(int row);
    void SwapRows(int first, int second);
    // A row shows other values of its question; the selection stays.
    void UpdateRow(int row, TTest values);
    const TTest& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    bool Checked(int row) const { return Row(row).Ena; }
    void SetChecked(int row, bool checked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A row's check box changed, by the user or by the program.
    void RowChanged(int row);

private:
    std::vector<TTest> rows_;
};

} // namespace memoral
