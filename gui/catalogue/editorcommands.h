#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/position.h"
#include "core/editing/editorcommit.h"
#include "gui/catalogue/viewstate.h"

#include <QObject>
#include <optional>
#include <string>

namespace memoral {

class WorkingFileSaver;
class TListView;
class CatalogueView;
class QuestionListModel;
class RowCommandAvailability;
class TForm2;
class TForm6;
class TStatusBar;
class TTreeView;

// The catalogue's side of the question editor and the viewer: "Новый" and "Изменить" open
// the editor, its commit files the question and brings the tree and the list up to date,
// a double click on a row and "Окно просмотра" show the viewer.
class EditorCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorCommands)

public:
    struct Controls
    {
        TTreeView* TreeView1 = nullptr;
        TListView* ListView1 = nullptr;
        QuestionListModel* ListModel = nullptr;
        TStatusBar* StatusBar1 = nullptr;
    };

    EditorCommands(const Controls& controls, Catalogue& catalogue, WorkingFileSaver& workingFile,
        CatalogueView& view, CatalogueViewState& state, const RowCommandAvailability& rowCommands);

    // The editor and the viewer are created after the catalogue window; the program hands
    // them over then.
    void SetEditor(TForm2* editor) { editor_ = editor; }
    void SetViewer(TForm6* viewer) { viewer_ = viewer; }

    void Y1Click(); // "Новый"
    void N8Click(); // "Изменить"
    void ListView1DblClick();
    void N54Click(); // "Окно просмотра"

    // The editor's commit that passed its check: the question is filed, the tree and the list
    // follow, the editor closes and "questions.qls" is written.
    void Commit(const EditorEntry& entry);

private:
    void CommitNew(const EditorEntry& entry);
    void CommitChange(const EditorEntry& entry, Position edited);
    // A section made for a typed name: its node, last under the root, and its name, last in
    // the editor's list and chosen there.
    void ShowNewSection(int32_t section);
    void ShowQuestionCount(int32_t section);

    Controls c_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueView& view_;
    CatalogueViewState& state_;
    const RowCommandAvailability& rowCommands_;
    TForm2* editor_ = nullptr;
    TForm6* viewer_ = nullptr;
    // The question the editor was opened for. Only its score can change while the modal
    // editor is open, so its place holds until the commit.
    std::optional<Position> edited_;
};

} // namespace memoral
