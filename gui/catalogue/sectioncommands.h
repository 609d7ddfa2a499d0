#pragma once

#include "core/bank/catalogue.h"
#include "gui/catalogue/viewstate.h"

#include <QObject>
#include <QPoint>
#include <cstdint>

class QComboBox;
class QMenu;

namespace memoral {

class WorkingFileSaver;
class CatalogueView;
class QuestionListModel;
class TTreeView;

// The commands of the tree's pop-up menu: add, rename, delete, move up and down, reset the
// scores and check all, each keeping the catalogue, the tree and the editor's section list
// in step.
class SectionCommands final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionCommands)

public:
    struct Controls
    {
        TTreeView* TreeView1 = nullptr;
        QuestionListModel* ListModel = nullptr;
        QMenu* PopupMenu2 = nullptr;
    };

    SectionCommands(const Controls& controls, Catalogue& catalogue, WorkingFileSaver& workingFile,
        CatalogueView& view, CatalogueViewState& state);

    // The last pointer position over the tree, in the viewport's coordinates.
    void TreeView1MouseMove(int x, int y);
    QPoint TreeMousePos() const { return treeMousePos_; }
    // Makes the section under TreeMousePos current (the root when there is none); a menu
    // opened from the keyboard keeps the current section.
    void PopupMenu2Popup(bool fromKeyboard = false);
    // Opens the menu at a point of the tree's viewport as the mouse or the keyboard asks.
    void OpenMenu(const QPoint& at, bool fromKeyboard);

    void N10Click(); // "Добавить"
    void N11Click(); // "Переименовать"
    void N12Click(); // "Удалить"
    void N39Click(); // "Переместить вверх"
    void N40Click(); // "Переместить вниз"
    void N24Click(); // "Сбросить счет темы"
    void C1Click(); // "Отметить все / Cнять все"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current section's index, -1 when none is chosen or its node is gone.
    int32_t Current() const;
    // Moves the current node before the node that stood at the move's target.
    void MoveCurrent(bool up);

    Controls c_;
    Catalogue& catalogue_;
    WorkingFileSaver& workingFile_;
    CatalogueView& view_;
    CatalogueViewState& state_;
    QPoint treeMousePos_;
};

} // namespace memoral
