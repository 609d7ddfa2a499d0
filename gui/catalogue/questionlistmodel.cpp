/*
 * Gives Qt's views a table of question, answer and score from one of two sources: a catalogue
 * section read in place, or rows held in own_. section_ picks the source and Shown hides the
 * choice from data and Row. marks_ has an entry per row in both cases, so its size is the row
 * count. The catalogue's signals come in through the private handlers, which shift section_ or
 * edit marks_ so that row k stays question k. A ticked box goes from setData to SetChecked, which
 * changes the mark and then emits dataChanged and RowChanged.
 */
#include "gui/catalogue/questionlistmodel.h"

#include "core/system/cp1251.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace memoral {

namespace {
// Line breaks would make a row taller than the others; the list shows them as blanks.
QString OneLine(const std::string& text)
{
    QString shown = FromCp1251(text);
    for (QChar& ch : shown) {
        // Each character is replaced on its own, so "\r\n" turns into two blanks and the length
        // stays the same.
        if (ch == u'\r' || ch == u'\n')
            ch = u' ';
    }
    return shown;
}

// Taking the marks of a large section is bound by the memory's speed, not the processor's
// (a few bytes of every question): a few threads each take a share of the rows while the
// list waits for them.
template<typename Take> void InShares(std::size_t rows, const Take& take)
{
    constexpr std::size_t RowsPerShare = 64 * 1024;
    constexpr std::size_t MostShares = 4;
    // hardware_concurrency may return 0 when the count is unknown; max makes that one core.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    // Whole shares only: 131071 rows give 1 and stay on this thread, 131072 give 2 if there are
    // two cores.
    const std::size_t shares = std::min({ MostShares, cores, rows / RowsPerShare });
    if (shares < 2) {
        take(std::size_t { 0 }, rows);
        return;
    }
    const std::size_t share = rows / shares;
    // A jthread joins when destroyed, so leaving the function waits for the helpers and the marks
    // are complete on return.
    std::vector<std::jthread> helpers;
    helpers.reserve(shares - 1);
    for (std::size_t k = 1; k < shares; ++k) {
        const std::size_t begin = k * share;
        // The last share also takes the remainder. With 200000 rows and 3 shares, share is 66666:
        // the helpers get 66666 to 133332 and 133332 to 200000, and this thread takes the first
        // 66666.
        const std::size_t end = k + 1 == shares ? rows : begin + share;
        try {
            helpers.emplace_back(take, begin, end);
        } catch (const std::system_error&) {
            // No thread to spare: this one takes the share as well.
            take(begin, end);
        }
    }
    take(std::size_t { 0 }, share);
}
} // namespace

QuestionListModel::QuestionListModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent)
    , catalogue_(catalogue)
{
    // The handlers keep only an index and marks, so a missed signal would leave the rows naming
    // other questions. catalogue_ is a reference: the catalogue must outlive the model's use of
    // it.
    connect(&catalogue, &Catalogue::Replaced, this, &QuestionListModel::Clear);
    connect(&catalogue, &Catalogue::SectionsInserted, this, &QuestionListModel::SectionsInserted);
    connect(&catalogue, &Catalogue::SectionsRemoved, this, &QuestionListModel::SectionsRemoved);
    connect(&catalogue, &Catalogue::SectionsMoved, this, &QuestionListModel::SectionsMoved);
    connect(&catalogue, &Catalogue::QuestionsInserted, this, &QuestionListModel::QuestionsInserted);
    connect(&catalogue, &Catalogue::QuestionRemoved, this, &QuestionListModel::QuestionRemoved);
    connect(&catalogue, &Catalogue::QuestionsSwapped, this, &QuestionListModel::QuestionsSwapped);
}

void QuestionListModel::ShowSection(int32_t section)
{
    // An index that is no section, such as -1, empties the list instead of reaching Themes().
    if (!catalogue_.IsSection(section)) {
        Clear();
        return;
    }
    const std::vector<TTest>& tests = catalogue_.Themes()[static_cast<std::size_t>(section)].Tests;
    beginResetModel();
    own_.clear();
    section_ = section;
    // Sized before the threads start: they write to separate elements, and a resize during that
    // could move the storage under them.
    marks_.resize(tests.size());
    InShares(tests.size(), [this, &tests](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            marks_[k] = { tests[k].Sco, tests[k].Ena };
    });
    endResetModel();
}

void QuestionListModel::SetRows(std::vector<TTest> rows)
{
    beginResetModel();
    // With section_ at -1 the catalogue's question signals no longer match, and Shown reads own_,
    // which must then be as long as marks_.
    section_ = -1;
    own_ = std::move(rows);
    marks_.resize(own_.size());
    for (std::size_t k = 0; k < own_.size(); ++k)
        marks_[k] = { own_[k].Sco, own_[k].Ena };
    endResetModel();
}

void QuestionListModel::Clear()
{
    SetRows({});
}

void QuestionListModel::RemoveRow(int row)
{
    // A section's row goes only through QuestionRemoved; erasing it here would shift the marks
    // against the catalogue's questions.
    if (section_ >= 0 || row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    marks_.erase(marks_.begin() + row);
    own_.erase(own_.begin() + row);
    endRemoveRows();
}

void QuestionListModel::UpdateRow(int row, const TTest& values)
{
    if (row < 0 || row >= rowCount())
        return;
    marks_[static_cast<std::size_t>(row)] = { values.Sco, values.Ena };
    // For a section only the marks are taken from values; the texts go on coming from the
    // catalogue.
    if (section_ < 0)
        own_[static_cast<std::size_t>(row)] = values;
    emit dataChanged(index(row, 0), index(row, 2));
}

void QuestionListModel::SectionsInserted(int32_t first, int32_t count)
{
    // An insertion at the shown index pushes the section down: shown 2, one inserted at 2, gives
    // 3. Rows of their own have -1 and stay out of it. The rows themselves don't change, so no
    // signal is needed.
    if (section_ >= first)
        section_ += count;
}

void QuestionListModel::SectionsRemoved(int32_t first, int32_t count)
{
    // Removing 3 from 2 on takes sections 2 to 4: a shown 5 becomes 2, a shown 4 is gone and the
    // list is cleared.
    if (section_ >= first + count)
        section_ -= count;
    else if (section_ >= first)
        Clear();
}

void QuestionListModel::SectionsMoved(int32_t from, int32_t to, int32_t count)
{
    if (section_ >= 0)
        section_ = Catalogue::IndexAfterMove(section_, from, to, count);
}

void QuestionListModel::QuestionsInserted(int32_t section, int32_t first, int32_t count)
{
    if (section != section_ || count <= 0)
        return;
    if (first < 0 || first > rowCount()) {
        // Rows and questions out of step (never expected): shown afresh.
        ShowSection(section);
        return;
    }
    // The catalogue has to hold the new questions already, as they are read at their new indexes
    // first to first + count - 1.
    const std::vector<TTest>& tests = catalogue_.Themes()[static_cast<std::size_t>(section)].Tests;
    // Qt wants the last row inclusive, and the call made while rowCount() still gives the old
    // number; marks_ therefore grows only afterwards.
    beginInsertRows({}, first, first + count - 1);
    std::vector<Marks> added;
    added.reserve(static_cast<std::size_t>(count));
    for (int32_t k = first; k < first + count; ++k)
        added.push_back(
            { tests[static_cast<std::size_t>(k)].Sco, tests[static_cast<std::size_t>(k)].Ena });
    marks_.insert(marks_.begin() + first, added.begin(), added.end());
    endInsertRows();
}

void QuestionListModel::QuestionRemoved(int32_t section, int32_t index)
{
    // The parameter hides the index() method here. own_ needs no change, being empty while a
    // section is shown.
    if (section != section_ || index < 0 || index >= rowCount())
        return;
    beginRemoveRows({}, index, index);
    marks_.erase(marks_.begin() + index);
    endRemoveRows();
}

void QuestionListModel::QuestionsSwapped(int32_t section, int32_t first, int32_t second)
{
    if (section != section_ || first < 0 || second < 0 || first >= rowCount()
        || second >= rowCount())
        return;
    // The texts follow the catalogue's new order by themselves; the marks must be swapped by hand
    // so each question keeps the score and check it showed.
    std::swap(marks_[static_cast<std::size_t>(first)], marks_[static_cast<std::size_t>(second)]);
    // dataChanged needs its top row first: a swap of 5 and 2 reports rows 2 to 5, those between
    // included.
    emit dataChanged(index(std::min(first, second), 0), index(std::max(first, second), 2));
}

TTest QuestionListModel::Row(int row) const
{
    // at() throws on a row out of range, negative ones too (the cast makes them huge), before
    // Shown indexes own_ unchecked.
    const Marks& marks = marks_.at(static_cast<std::size_t>(row));
    return { Shown(row).Que, Shown(row).Ans, marks.Sco, marks.Ena };
}

bool QuestionListModel::Checked(int row) const
{
    return marks_.at(static_cast<std::size_t>(row)).Ena;
}

const TTest& QuestionListModel::Shown(int row) const
{
    const auto k = static_cast<std::size_t>(row);
    if (section_ < 0)
        return own_[k];
    // A view that asks between the catalogue's change and its announcement gets no text.
    static const TTest none;
    const std::vector<TTest>& tests = catalogue_.Themes()[static_cast<std::size_t>(section_)].Tests;
    return k < tests.size() ? tests[k] : none;
}

void QuestionListModel::SetChecked(int row, bool checked)
{
    // Only the mark is set, not own_ or the catalogue; Row takes Ena from the marks and so returns
    // the new value.
    marks_.at(static_cast<std::size_t>(row)).Ena = checked;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, { Qt::CheckStateRole });
    emit RowChanged(row);
}

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(marks_.size());
}

QModelIndex QuestionListModel::index(int row, int column, const QModelIndex& parent) const
{
    // The view asks for every row of the list when it lays it out: without the checks of
    // the base class, which ask the row and column counts each time.
    if (parent.isValid() || row < 0 || column < 0 || column >= 3
        || static_cast<std::size_t>(row) >= marks_.size())
        return {};
    return createIndex(row, column);
}

int QuestionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Marks& marks = marks_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return OneLine(Shown(index.row()).Que);
        case 1:
            return OneLine(Shown(index.row()).Ans);
        case 2:
            return QString::number(marks.Sco);
        default:
            return {};
        }
    }
    if (role == Qt::CheckStateRole && index.column() == 0)
        return marks.Ena ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool QuestionListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // A partly checked value counts as unchecked.
    SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags QuestionListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows never have children: the view then lays out a large list without asking each
    // row about them.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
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
