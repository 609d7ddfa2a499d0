// The commands on the selected row of the question list.
#include "gui/catalogue/questioncommands.h"

#include "core/bank/workingfile.h"
#include "core/editing/questioncommands.h"
#include "core/editing/sectioncommands.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/rowcommands.h"
#include "gui/catalogue/search.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/statusbar.h"

#include <QItemSelectionModel>

namespace memoral {

QuestionCommands::QuestionCommands(const Controls& controls, Catalogue& catalogue,
    WorkingFileSaver& workingFile, CatalogueView& view, CatalogueViewState& state, Search& search,
    const RowCommandAvailability& rowCommands)
    : c_(controls)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , view_(view)
    , state_(state)
    , search_(search)
    , rowCommands_(rowCommands)
{
}

void QuestionCommands::ShowCount()
{
    int shown = c_.ListModel->rowCount();
    if (!state_.SearchMode) {
        const int32_t section = view_.CurrentSection();
        if (section >= 0 && section < catalogue_.SectionCount())
            shown = catalogue_.Themes()[static_cast<std::size_t>(section)].Size();
    }
    c_.StatusBar1->SetPanelText(1, QStringLiteral("Вопросов: ") + QString::number(shown));
}

void QuestionCommands::N9Click()
{
    if (!rowCommands_.Available(RowCommand::Delete))
        return;
    // Taken before asking: a question of the quiz can pop up over the box and refill the
    // list, and the answer still means the question the user saw.
    const std::optional<Position> question = view_.QuestionOfRow(view_.SelectedRow());
    if (!question)
        return;
    if (Dialogs().MessageBox(QStringLiteral("Вы действительно хотите удалить вопрос?"),
            QStringLiteral("Подтверждение удаления"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    if (!catalogue_.IsQuestion(*question))
        return;
    // The current row goes as well, or Qt would select a neighbour when the row is removed.
    c_.ListView1->selectionModel()->clear();
    {
        const ListFilling filling(state_);
        // The list follows: its row goes (a hit's row too), and the rows behind it show
        // the questions that moved up.
        catalogue_.DeleteQuestion(*question);
        ShowCount();
        // No row is selected now, so every row command is off.
        view_.ListView1Change(-1);
    }
    workingFile_.Edited(CatalogueEdit::QuestionDeleted);
}

void QuestionCommands::N16Click()
{
    if (!rowCommands_.Available(RowCommand::Copy) || state_.SearchMode)
        return;
    const std::optional<Position> question = view_.QuestionOfRow(view_.SelectedRow());
    if (!question)
        return;
    std::optional<int32_t> copy;
    {
        // The list shows the copy as its last row as soon as it is made.
        const ListFilling filling(state_);
        copy = CopyQuestion(catalogue_, question->Section, question->Question);
    }
    if (!copy)
        return;
    ShowCount();
    view_.SelectRow(*copy);
    workingFile_.Edited(CatalogueEdit::QuestionCopied);
}

void QuestionCommands::N35Click()
{
    MoveSelected(true);
}

void QuestionCommands::N34Click()
{
    MoveSelected(false);
}

void QuestionCommands::MoveSelected(bool up)
{
    // A twin showing its greyed image does nothing; neither do moves among search hits.
    if (!rowCommands_.Available(up ? RowCommand::MoveUp : RowCommand::MoveDown)
        || state_.SearchMode)
        return;
    const std::optional<Position> question = view_.QuestionOfRow(view_.SelectedRow());
    if (!question)
        return;
    std::optional<int32_t> moved;
    {
        // The two rows change places with their questions.
        const ListFilling filling(state_);
        moved = up ? MoveQuestionUp(catalogue_, question->Section, question->Question)
                   : MoveQuestionDown(catalogue_, question->Section, question->Question);
    }
    if (!moved)
        return;
    view_.SelectRow(*moved);
    workingFile_.Edited(CatalogueEdit::QuestionMoved);
}

void QuestionCommands::N22Click()
{
    if (!rowCommands_.Available(RowCommand::ResetScore))
        return;
    const std::optional<Position> question = view_.QuestionOfRow(view_.SelectedRow());
    if (!question)
        return;
    catalogue_.SetScore(*question, 0);
    if (state_.SearchMode) {
        // The hits show the new score once the search runs again (or, with the field
        // cleared, in the rows kept); the file waits for the next write.
        search_.RunAgainForChangedHit();
        workingFile_.Edited(CatalogueEdit::HitScoreReset);
        return;
    }
    view_.RefreshQuestionList(question->Section);
    workingFile_.Edited(CatalogueEdit::QuestionScoreReset);
}

void QuestionCommands::N18Click()
{
    const int32_t section = view_.CurrentSection();
    if (state_.SearchMode || section < 0 || section >= catalogue_.SectionCount())
        return;
    ToggleSectionChecks(catalogue_, section);
    view_.RefreshQuestionList(section);
    workingFile_.Edited(CatalogueEdit::ChecksToggled);
}

void QuestionCommands::ToolButton10Click()
{
    Dialogs().MessageBox(QStringLiteral("Функция в разработке.."), QStringLiteral("Справка"),
        QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace memoral
