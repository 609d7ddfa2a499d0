#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/position.h"
#include "gui/catalogue/viewstate.h"

#include <QObject>

namespace memoral {

class WorkingFileSaver;
class TListView;
class CatalogueView;
class QuestionListModel;
class RowCommandAvailability;
class Search;
class TStatusBar;

// The commands on the selected row of the question list. Each has one handler behind its
// item of the list's menu; the main-menu twins and the tool buttons only click that item,
// and a command whose twin shows its greyed image does nothing.
class QuestionCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionCommands)

public:
    struct Controls
    {
        TListView* ListView1 = nullptr;
        QuestionListModel* ListModel = nullptr;
        TStatusBar* StatusBar1 = nullptr;
    };

    QuestionCommands(const Controls& controls, Catalogue& catalogue, WorkingFileSaver& workingFile,
        CatalogueView& view, CatalogueViewState& state, Search& search,
        const RowCommandAvailability& rowCommands);

    void N9Click(); // "Удалить"
    void N16Click(); // "Копия"
    void N35Click(); // "Переместить вверх"
    void N34Click(); // "Переместить вниз"
    void N22Click(); // "Сбросить счет вопроса"
    void N18Click(); // "Отметить все / Снять все"
    void ToolButton10Click(); // "Несколько вопросов"

private:
    // "Переместить вверх" / "Переместить вниз" of the selected row.
    void MoveSelected(bool up);
    void ShowCount();

    Controls c_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueView& view_;
    CatalogueViewState& state_;
    Search& search_;
    const RowCommandAvailability& rowCommands_;
};

} // namespace memoral
