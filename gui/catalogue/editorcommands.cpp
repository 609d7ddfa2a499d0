// The catalogue's side of the question editor and the viewer.
#include "gui/catalogue/editorcommands.h"

#include "core/bank/workingfile.h"
#include "core/editing/questioncommands.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/rowcommands.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"

#include <QComboBox>
#include <QItemSelectionModel>

namespace memoral {

// Copies the control pointers but keeps the catalogue, the saver, the view, the state and the row
// commands by reference, so those must outlive this object. The editor and viewer pointers start
// as null and are set later, which is why the handlers test them before use.
EditorCommands::EditorCommands(const Controls& controls, Catalogue& catalogue,
    WorkingFileSaver& workingFile, CatalogueView& view, CatalogueViewState& state,
    const RowCommandAvailability& rowCommands)
    : c_(controls)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , view_(view)
    , state_(state)
    , rowCommands_(rowCommands)
{
}

void EditorCommands::Y1Click()
{
    if (state_.SearchMode || !editor_)
        return;
    // With no section chosen yet (no node was ever clicked) the root "Все" is chosen.
    const int32_t section = view_.CurrentSection();
    // An index outside the catalogue falls back to the root too: with 3 sections, -1 and 3 both
    // open the editor on section 0.
    editor_->OpenToAdd(section >= 0 && section < catalogue_.SectionCount() ? section : 0);
}

void EditorCommands::N8Click()
{
    if (!rowCommands_.Available(RowCommand::Edit) || !editor_)
        return;
    const std::optional<Position> question = view_.QuestionOfRow(view_.SelectedRow());
    if (!question)
        return;
    // Set before the editor opens, because Commit runs while OpenToEdit is still waiting and reads
    // the place from here.
    edited_ = question;
    // A copy, since a commit made before OpenToEdit returns may change or move this very entry in
    // the catalogue.
    const TTest shown = catalogue_.Themes()[static_cast<std::size_t>(question->Section)]
                            .Tests[static_cast<std::size_t>(question->Question)];
    editor_->OpenToEdit(question->Section, shown);
    // Forgotten once the editor is done, so that a later commit cannot be applied to an old place.
    edited_.reset();
}

void EditorCommands::ListView1DblClick()
{
    const std::optional<Position> question = view_.QuestionOfRow(view_.SelectedRow());
    if (!question || !viewer_)
        return;
    viewer_->Fill(catalogue_.Themes()[static_cast<std::size_t>(question->Section)]
                      .Tests[static_cast<std::size_t>(question->Question)]);
    viewer_->ShowViewer();
}

void EditorCommands::N54Click()
{
    // Nothing is filled in here: the viewer comes up with the text it last held.
    if (viewer_)
        viewer_->ShowViewer();
}

void EditorCommands::Commit(const EditorEntry& entry)
{
    if (!editor_)
        return;
    if (!editor_->EditMode)
        CommitNew(entry);
    else if (edited_)
        CommitChange(entry, *edited_);
    // Reached whatever the branches above did, so an edit that changed nothing also closes the
    // editor and is reported to the saver.
    editor_->Finish();
    workingFile_.Edited(CatalogueEdit::EditorCommitted);
}

void EditorCommands::CommitNew(const EditorEntry& entry)
{
    // Read before the question is filed, to tell below whether the list already shows the section
    // it went to.
    const int32_t current = view_.CurrentSection();
    std::optional<Filed> filed;
    {
        // A question added to the section shown is its last row at once.
        const ListFilling filling(state_);
        filed = AddEditedQuestion(catalogue_, entry);
    }
    if (!filed)
        return;
    const int32_t section = filed->At.Section;
    if (filed->NewSection) {
        // The new node has to exist before scrollToItem looks it up by the section's index.
        ShowNewSection(section);
        c_.ListModel->Clear();
    }
    // With section 1 shown and the question filed in 2, the list is refilled from 2 and the tree
    // scrolls there. In search mode the rows are hits, so the list is refilled even for the same
    // section.
    if (section != current || state_.SearchMode) {
        view_.RefreshQuestionList(section);
        c_.TreeView1->scrollToItem(c_.TreeView1->Node(section));
    }
    // Relies on the new question being the last row: 4 rows give row 3.
    view_.SelectRow(c_.ListModel->rowCount() - 1);
    ShowQuestionCount(section);
}

void EditorCommands::CommitChange(const EditorEntry& entry, Position edited)
{
    const std::optional<Edited> change = ChangeEditedQuestion(catalogue_, edited, entry);
    if (!change || change->Kind == EditKind::Unchanged)
        return;
    if (change->Kind == EditKind::Changed) {
        // The row is found afresh: a question asked meanwhile refilled the list.
        if (const int row = view_.RowOfQuestion(edited); row >= 0) {
            c_.ListModel->UpdateRow(row,
                catalogue_.Themes()[static_cast<std::size_t>(edited.Section)]
                    .Tests[static_cast<std::size_t>(edited.Question)]);
        }
        return;
    }
    // Neither unchanged nor changed in place: the question has left its old section, possibly for
    // one just made.
    if (change->Now.NewSection)
        ShowNewSection(change->Now.At.Section);
    // The current row goes as well, or Qt would select a neighbour when the row is removed.
    c_.ListView1->selectionModel()->clear();
    const ListFilling filling(state_);
    ShowQuestionCount(edited.Section);
    // No row is selected now, so every row command is off.
    view_.ListView1Change(-1);
}

void EditorCommands::ShowNewSection(int32_t section)
{
    const QString name = FromCp1251(catalogue_.Themes()[static_cast<std::size_t>(section)].Name);
    if (QComboBox* list = view_.SectionList()) {
        list->addItem(name);
        list->setCurrentIndex(list->count() - 1);
    }
    c_.TreeView1->AddChild(c_.TreeView1->Node(0), name);
}

void EditorCommands::ShowQuestionCount(int32_t section)
{
    c_.StatusBar1->SetPanelText(1,
        QStringLiteral("Вопросов: ")
            + QString::number(catalogue_.Themes()[static_cast<std::size_t>(section)].Size()));
}

} // namespace memoral
