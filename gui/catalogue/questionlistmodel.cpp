#include "gui/catalogue/questionlistmodel.h"

#include "core/system/cp1251.h"

#include <algorithm>
#include <utility>

namespace memoral {

namespace {
// Line breaks would make a row taller than the others; the list shows them as blanks.
QString OneLine(const std::string& text)
{
    QString shown = FromCp1251(text);
    for (QChar& ch : shown) {
        if (ch == u'\r' || ch == u'\n')
            ch = u' ';
    }
    return shown;
}
} // namespace

QuestionListModel::QuestionListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QuestionListModel::SetRows(std::vector<TTest> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void QuestionListModel::Clear()
{
    SetRows({});
}

void QuestionListModel::AppendRow(TTest row)
{
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void QuestionListModel::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void QuestionListModel::SwapRows(int first, int second)
{
    if (first < 0 || second < 0 || first >= rowCount() || second >= rowCount())
        return;
    std::swap(rows_[static_cast<std::size_t>(first)], rows_[static_cast<std::size_t>(second)]);
    emit dataChanged(index(std::min(first, second), 0), index(std::max(first, second), 2));
}

void QuestionListModel::UpdateRow(int row, TTest values)
{
    if (row < 0 || row >= rowCount())
        return;
    rows_[static_cast<std::size_t>(row)] = std::move(values);
    emit dataChanged(index(row, 0), index(row, 2));
}

void QuestionListModel::SetChecked(int row, bool checked)
{
    rows_.at(static_cast<std::size_t>(row)).Ena = checked;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, { Qt::CheckStateRole });
    emit RowChanged(row);
}

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QuestionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TTest& question = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return OneLine(question.Que);
        case 1:
            return OneLine(question.Ans);
        case 2:
            return QString::number(question.Sco);
        default:
            return {};
        }
    }
    if (role == Qt::CheckStateRole && index.column() == 0)
        return question.Ena ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool QuestionListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags QuestionListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("Вопрос");
    case 1:
        return QStringLiteral("Ответ");
    case 2:
        return QStringLiteral("Счет");
    default:
        return {};
    }
}

} // namespace memoral
