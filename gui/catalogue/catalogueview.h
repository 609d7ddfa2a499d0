#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/position.h"
#include "gui/catalogue/viewstate.h"

#include <QObject>
#include <cstdint>
#include <optional>

class QComboBox;
class QItemSelection;
class QLineEdit;

namespace memoral {

class TListView;
class QuestionListModel;
class RowCommandAvailability;
class TMenuItem;
class TStatusBar;
class TTreeView;
class WorkingFileSaver;

// The section tree, the question list, the counts in the status bar and the availability
// of the question commands.
class CatalogueView final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueView)

public:
    // The controls the view fills and the command items whose availability it shows.
    struct Controls
    {
        TTreeView* TreeView1 = nullptr;
        TListView* ListView1 = nullptr;
        QuestionListModel* ListModel = nullptr;
        TStatusBar* StatusBar1 = nullptr;
        QLineEdit* SearchEd = nullptr;
        // "Переименовать" and "Удалить" of the tree's menu, "Отметить все / Снять все" of
        // the list's menu.
        TMenuItem* N11 = nullptr;
        TMenuItem* N12 = nullptr;
        TMenuItem* N18 = nullptr;
    };

    // The availability of the row commands follows the list's selection.
    CatalogueView(const Controls& controls, Catalogue& catalogue, WorkingFileSaver& workingFile,
        CatalogueViewState& state, RowCommandAvailability& rowCommands);

    // The editor's section list, kept as the sections' names in catalogue order. The editor
    // is created after the catalogue window, so the program hands it over then.
    void SetSectionList(QComboBox* list) { sectionList_ = list; }
    QComboBox* SectionList() const { return sectionList_; }

    void RebuildSectionTree();
    // The editor's section list again from the catalogue, without its change signals.
    void RefillSectionList();
    // The rebuild of a load: the tree with its root node expanded.
    void RebuildExpanded();
    // The list shows the section's questions afresh; nothing is written.
    void RefreshQuestionList(int32_t section);
    // The catalogue's announcement that a question is gone: among search hits its row goes.
    void QuestionRemoved(int32_t section, int32_t index);
    // After a question was answered: the section the window shows is refreshed, or the
    // search that made the hits shown runs again.
    void RefreshAfterQuiz();
    void TreeView1Addition();
    void TreeView1Change(TTreeNode* node);
    // Leaves search mode as a change of section does: N18 back on, the search box in its
    // normal colour, the hit marker cleared. The list is left as it is.
    void EndSearchMode();
    // The same, and the list shows the current section again (empty with none chosen), so
    // the hits' rows never stay under a section's row mapping.
    void LeaveSearchMode();
    // A row's check box changed (row is -1 for a change that names no row): its mark goes to
    // the question the row shows.
    void ListView1Change(int row);
    // The list's selection changed: the availability follows the selection itself, since
    // on a mouse press Qt moves the current row before it selects, and a Ctrl-click that
    // deselects moves no current row at all. Nothing is written into the catalogue.
    void ListView1SelectionChange(const QItemSelection& selected, const QItemSelection& deselected);
    void ListView1Click();

    int SelectedRow() const;
    // The question a row of the list shows, through the hits in search mode; nothing for a
    // row that names no question.
    std::optional<Position> QuestionOfRow(int row) const;
    // The section whose questions the list shows in normal mode; -1 when none is chosen.
    int32_t CurrentSection() const;
    // The row that shows a question now; -1 when the list does not show it.
    int RowOfQuestion(Position question) const;
    // Selects a row and scrolls it into view.
    void SelectRow(int row);

signals:
    // A question was answered while the list shows search hits: the search that made them
    // runs again, since a section's rows under the hits' mapping would send ticks and
    // commands to other questions.
    void SearchHitsOutdated();

private:
    // A change of a row of the list; only one of its check box writes the row's mark.
    void RowChanged(int row, bool checkBox);
    // The editor's section list from the sections' names.
    void RefillSectionList(const QStringList& names);
    // Marks the tree node of the search hit in the selected row.
    void MarkHitOfSelectedRow();

    Controls c_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueViewState& state_;
    RowCommandAvailability& rowCommands_;
    QComboBox* sectionList_ = nullptr;
    int listFills_ = 0;
};

} // namespace memoral
