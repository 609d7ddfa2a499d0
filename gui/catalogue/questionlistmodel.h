#pragma once

#include "core/bank/catalogue.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

namespace memoral {

// The rows of the question list. A section's rows are its questions in the catalogue: their
// texts are read from it when a row is drawn and never copied, so a refresh of a large
// section costs no more than its scores and check marks, which are taken at the refresh (a
// quiz changes a score while the list shows the old one until the next refresh). The hits
// of a search are rows of their own (copies). Ticking a box reports the row so the owner
// can write Ena back.
//
// The rows follow the catalogue's announcements: a question added to the shown section, taken
// from it or moved within it adds, removes or moves its row at once (taking its marks then),
// the section keeps being shown wherever its index goes, and a section deleted or a
// catalogue replaced leaves the list empty. So a row always names the question it shows.
class QuestionListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionListModel)

public:
    QuestionListModel(const Catalogue& catalogue, QObject* parent);

    // Row k is question k of the section.
    void ShowSection(int32_t section);
    // The section whose questions the rows are; -1 for rows of their own.
    int32_t ShownSection() const { return section_; }
    // Rows of their own.
    void SetRows(std::vector<TTest> rows);
    void Clear();
    // A row of their own taken away, so the selection of other rows survives (a section's
    // rows follow the catalogue).
    void RemoveRow(int row);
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
    void SectionsInserted(int32_t first, int32_t count);
    void SectionsRemoved(int32_t first, int32_t count);
    void SectionsMoved(int32_t from, int32_t to, int32_t count);
    void QuestionsInserted(int32_t section, int32_t first, int32_t count);
    void QuestionRemoved(int32_t section, int32_t index);
    void QuestionsSwapped(int32_t section, int32_t first, int32_t second);

    // The score and check mark a row shows.
    struct Marks
    {
        int32_t Sco = 0;
        bool Ena = false;
    };

    // The question a row shows (its texts; the marks are the row's own).
    const TTest& Shown(int row) const;

    const Catalogue& catalogue_;
    // The section the rows are, or -1.
    int32_t section_ = -1;
    std::vector<Marks> marks_;
    // The rows of their own, when they are not a section's.
    std::vector<TTest> own_;
};

} // namespace memoral
