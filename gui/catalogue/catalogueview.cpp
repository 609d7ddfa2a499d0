// The catalogue window's view of the catalogue: the section tree, the question list, the
// counts in the status bar and the availability of the question commands.
#include "gui/catalogue/catalogueview.h"

#include "core/bank/treeparents.h"
#include "core/bank/workingfile.h"
#include "core/editing/questioncommands.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/rowcommands.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/look.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace memoral {

CatalogueView::CatalogueView(const Controls& controls, Catalogue& catalogue,
    WorkingFileSaver& workingFile, CatalogueViewState& state, RowCommandAvailability& rowCommands)
    : c_(controls)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , state_(state)
    , rowCommands_(rowCommands)
{
}

int CatalogueView::SelectedRow() const
{
    const QModelIndexList rows = c_.ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

std::optional<Position> CatalogueView::QuestionOfRow(int row) const
{
    if (row < 0 || row >= c_.ListModel->rowCount())
        return std::nullopt;
    Position at { CurrentSection(), row };
    if (state_.SearchMode) {
        if (row >= static_cast<int>(state_.SearchHits.size()))
            return std::nullopt;
        at = state_.SearchHits[static_cast<std::size_t>(row)];
    }
    if (!catalogue_.IsQuestion(at))
        return std::nullopt;
    return at;
}

int32_t CatalogueView::CurrentSection() const
{
    return c_.TreeView1->AbsoluteIndex(state_.CurrentSectionNode);
}

int CatalogueView::RowOfQuestion(Position question) const
{
    // The inverse of QuestionOfRow: the index of the hit is the row, so with hits {1,1} and {2,0}
    // question {2,0} is in row 1 and {1,0} gives -1.
    if (state_.SearchMode) {
        const auto hit = std::find(state_.SearchHits.begin(), state_.SearchHits.end(), question);
        return hit == state_.SearchHits.end() ? -1
                                              : static_cast<int>(hit - state_.SearchHits.begin());
    }
    if (question.Section != CurrentSection() || question.Question < 0
        || question.Question >= c_.ListModel->rowCount())
        return -1;
    return question.Question;
}

void CatalogueView::SelectRow(int row)
{
    const QModelIndex index = c_.ListModel->index(row, 0);
    c_.ListView1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    c_.ListView1->scrollTo(index);
}

void CatalogueView::RebuildSectionTree()
{
    c_.TreeView1->setUpdatesEnabled(false);
    c_.TreeView1->Clear();
    state_.CurrentSectionNode = nullptr;
    // Each section's node the last child of the node its parent names (a parent that is not
    // built yet makes it a child of the root), the whole tree put in place at once.
    QStringList names;
    names.reserve(catalogue_.SectionCount());
    for (const TTheme& section : catalogue_.Themes())
        names.push_back(FromCp1251(section.Name));
    c_.TreeView1->SetNodes(names, TreeParents(catalogue_.Themes()));
    RefillSectionList(names);
    c_.TreeView1->setUpdatesEnabled(true);
}

void CatalogueView::RefillSectionList()
{
    if (!sectionList_)
        return;
    QStringList names;
    names.reserve(catalogue_.SectionCount());
    for (const TTheme& section : catalogue_.Themes())
        names.push_back(FromCp1251(section.Name));
    RefillSectionList(names);
}

void CatalogueView::RefillSectionList(const QStringList& names)
{
    if (!sectionList_)
        return;
    // The exchange of items would otherwise change the box's current index and signal it as if a
    // section had been chosen.
    const QSignalBlocker hold(sectionList_);
    ReplaceItems(*sectionList_, names);
}

void CatalogueView::RebuildExpanded()
{
    RebuildSectionTree();
    if (TTreeNode* root = c_.TreeView1->Node(0))
        root->setExpanded(true);
}

void CatalogueView::LeaveSearchMode()
{
    if (!state_.SearchMode)
        return;
    EndSearchMode();
    if (const int32_t section = CurrentSection();
        section >= 0 && section < catalogue_.SectionCount())
        RefreshQuestionList(section);
    else
        c_.ListModel->Clear();
}

void CatalogueView::TreeView1Addition()
{
    c_.StatusBar1->SetPanelText(
        0, QStringLiteral("Разделов: ") + QString::number(catalogue_.SectionCount()));
}

void CatalogueView::EndSearchMode()
{
    if (!state_.SearchMode)
        return;
    state_.SearchMode = false;
    c_.N18->setEnabled(true);
    c_.SearchEd->setPalette(QPalette());
    if (state_.HitSection != -1) {
        TTreeView::SetStateImage(c_.TreeView1->Node(state_.HitSection), TreeMark::None);
        state_.HitSection = -1;
    }
}

void CatalogueView::TreeView1Change(TTreeNode* node)
{
    if (state_.TreeDragging)
        return;
    EndSearchMode();
    state_.CurrentSectionNode = node;
    const bool root = node && node == c_.TreeView1->Node(0);
    c_.N11->setEnabled(!root);
    c_.N12->setEnabled(!root);
    TreeView1Addition();
    const int32_t section = c_.TreeView1->AbsoluteIndex(node);
    if (section >= 0 && section < catalogue_.SectionCount())
        RefreshQuestionList(section);
    rowCommands_.ShowForRow(false, false, false);
}

void CatalogueView::RefreshQuestionList(int32_t section)
{
    const int fillsBefore = listFills_;
    if (TTreeNode* node = c_.TreeView1->Node(section)) {
        if (c_.TreeView1->currentItem() != node)
            c_.TreeView1->setCurrentItem(node);
        // A search took the highlight off the section; a list of the section shows it again.
        else if (!node->isSelected() && !state_.SearchMode)
            node->setSelected(true);
    }
    // When the selection moved, the tree's change handler has just filled the list with
    // this section; filling it a second time would show the same rows.
    if (listFills_ == fillsBefore) {
        ++listFills_;
        {
            const ListFilling filling(state_);
            const TTheme& theme = catalogue_.Themes().at(static_cast<std::size_t>(section));
            c_.ListModel->ShowSection(section);
            c_.StatusBar1->SetPanelText(
                1, QStringLiteral("Вопросов: ") + QString::number(theme.Size()));
            // No row is selected after a fill, so the row commands are off.
            ListView1Change(-1);
        }
        rowCommands_.Set(RowCommand::MoveDown, false);
    }
}

void CatalogueView::QuestionRemoved(int32_t section, int32_t index)
{
    // The model follows a section's rows; the hits are rows of their own, so the hit of the
    // question goes here, and the others of its section name the questions that moved up.
    if (!state_.SearchMode)
        return;
    const Position removed { section, index };
    const auto hit = std::find(state_.SearchHits.begin(), state_.SearchHits.end(), removed);
    const int row
        = hit == state_.SearchHits.end() ? -1 : static_cast<int>(hit - state_.SearchHits.begin());
    AlignHitsAfterDelete(state_.SearchHits, row, removed);
    c_.ListModel->RemoveRow(row);
}

void CatalogueView::RefreshAfterQuiz()
{
    if (state_.SearchMode) {
        emit SearchHitsOutdated();
        return;
    }
    const int32_t section = CurrentSection();
    if (section >= 0 && section < catalogue_.SectionCount())
        RefreshQuestionList(section);
}

void CatalogueView::ListView1Change(int row)
{
    RowChanged(row, true);
}

void CatalogueView::RowChanged(int row, bool checkBox)
{
    if (!state_.FillingList) {
        if (state_.SearchMode && state_.HitSection != -1) {
            TTreeView::SetStateImage(c_.TreeView1->Node(state_.HitSection), TreeMark::None);
            if (row < 0)
                return;
            MarkHitOfSelectedRow();
        }
        if (row < 0)
            return;
        // A row that names no question any more changes nothing.
        const std::optional<Position> at = QuestionOfRow(row);
        if (!at)
            return;
        // A selection changes no mark: it may name a row the moment its question leaves the
        // catalogue, before the list has followed, when the row's index names the next one.
        if (checkBox && catalogue_.SetChecked(*at, c_.ListModel->Checked(row)))
            workingFile_.Edited(CatalogueEdit::QuestionTicked);
    }
    const int s = state_.FillingList ? -1 : SelectedRow();
    const int n = c_.ListModel->rowCount();
    rowCommands_.ShowForRow(s != -1, s > 0, s != -1 && s < n - 1);
}

void CatalogueView::ListView1SelectionChange(
    const QItemSelection& selected, const QItemSelection& deselected)
{
    const QItemSelection& changed = selected.isEmpty() ? deselected : selected;
    RowChanged(changed.isEmpty() ? -1 : changed.indexes().constFirst().row(), false);
}

void CatalogueView::ListView1Click()
{
    if (!state_.SearchMode)
        return;
    // ListView1Change only moves a mark that exists; the click sets the first one, when HitSection
    // is still -1.
    if (state_.HitSection != -1)
        TTreeView::SetStateImage(c_.TreeView1->Node(state_.HitSection), TreeMark::None);
    MarkHitOfSelectedRow();
}

void CatalogueView::MarkHitOfSelectedRow()
{
    const int selected = SelectedRow();
    if (selected < 0 || selected >= static_cast<int>(state_.SearchHits.size()))
        return;
    // Callers take the old mark off before this, as only one marked section is remembered.
    state_.HitSection = state_.SearchHits[static_cast<std::size_t>(selected)].Section;
    TTreeNode* hitNode = c_.TreeView1->Node(state_.HitSection);
    c_.TreeView1->scrollToItem(hitNode);
    if (TTreeView::StateImage(hitNode) != TreeMark::SearchHit)
        TTreeView::SetStateImage(hitNode, TreeMark::SearchHit);
}

} // namespace memoral
