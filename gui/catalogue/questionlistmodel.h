#pragma once

#include "core/bank/questionbank.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

namespace memoral {

// The rows of the question list, as the last refresh saw them. A section's rows are its
// questions themselves: their texts are read from the catalogue when a row is drawn and
// never copied, so a refresh of a large section costs no more than its scores and check
// marks, which are taken at the refresh (a quiz changes a score while the list shows the
// old one until the next refresh). The hits of a search are rows of their own (copies).
// Ticking a box reports the row so the owner can write Ena back.
//
// While a section is shown its questions must stay where they are: a change of the
// catalogue that frees or moves them (a section deleted, the catalogue replaced, a question
// appended) shows the list afresh, or clears it first.
class QuestionListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionListModel)

public:
    explicit QuestionListModel(QObject* parent);

    // Row k is question k of the section.
    void ShowSection(const std::vector<TTest>& tests);
    // Rows of their own.
    void SetRows(std::vector<TTest> rows);
    void Clear();
    // Single-row changes of the question commands, so the selection of other rows survives.
    // The shown section got a question at its end (which may have moved its questions).
    void AppendSectionRow(const std::vector<TTest>& tests);
    // After the question was taken out of the shown section (or from the rows of their
    // own).
    void RemoveRow(int row);
    // After the two questions changed places in the shown section.
    void SwapRows(int first, int second);
    // A row shows other values of its question; the selection stays.
    void UpdateRow(int row, const TTest& values);
    // The question a row shows, with the score and check mark it shows.
    TTest Row(int row) const;
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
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
    // The score and check mark a row shows.
    struct Marks
    {
        int32_t Sco = 0;
        bool Ena = false;
    };

    const std::string& Question(int row) const;
    const std::string& Answer(int row) const;

    // A section's questions, when the rows are a section's; else nullptr.
    const TTest* section_ = nullptr;
    std::vector<Marks> marks_;
    // The rows of their own, when they are not a section's.
    std::vector<TTest> own_;
};

} // namespace memoral
