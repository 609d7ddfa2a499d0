#pragma once

#include "core/bank/position.h"
#include "core/bank/questionbank.h"

#include <QColor>
#include <QMainWindow>
#include <vector>

class QCheckBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidgetItem;

namespace memoral {

class Program;
class QuestionListModel;
class TMenuItem;
class TStatusBar;
class TTreeView;

// The catalogue window: the frame that owns the controls, the catalogue and the view
// state. The handlers of each concern live in that concern's folder.
class TForm1 final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    explicit TForm1(Program& program);
    ~TForm1() override;

    Program& program;

    // Search bar, hidden until a search is asked for.
    QWidget* CoolBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* SearchEd = nullptr;
    QToolButton* BitBtn1 = nullptr;

    TTreeView* TreeView1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTreeView* ListView1 = nullptr;
    QuestionListModel* ListModel = nullptr;
    QToolBar* ToolBar1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Main menu.
    QMenu* N1 = nullptr; // "Файл"
    TMenuItem *N2 = nullptr, *N30 = nullptr, *N3 = nullptr, *N47 = nullptr, *N51 = nullptr,
              *N52 = nullptr, *N26 = nullptr, *N27 = nullptr;
    QMenu* N4 = nullptr; // "Вопрос"
    TMenuItem *N5 = nullptr, *N6 = nullptr, *N7 = nullptr, *N17 = nullptr, *N36 = nullptr,
              *N37 = nullptr, *N38 = nullptr, *N21 = nullptr, *N23 = nullptr;
    TMenuItem* N42 = nullptr; // "Поиск"
    QMenu* N13 = nullptr; // "Опрос"
    TMenuItem *N14 = nullptr, *N15 = nullptr;
    QMenu* N43 = nullptr; // "Помощь"
    TMenuItem *N25 = nullptr, *N49 = nullptr, *N50 = nullptr, *N44 = nullptr;
    QMenu* N46 = nullptr; // "Обновление"
    TMenuItem *N45 = nullptr, *N48 = nullptr;
    TMenuItem* N53 = nullptr; // "Разработка", never visible

    // Question pop-up menu of the list.
    QMenu* PopupMenu1 = nullptr;
    TMenuItem *Y1 = nullptr, *N8 = nullptr, *N9 = nullptr, *N16 = nullptr, *N33 = nullptr,
              *N35 = nullptr, *N34 = nullptr, *N19 = nullptr, *N22 = nullptr, *N18 = nullptr,
              *N55 = nullptr, *N54 = nullptr;
    // Section pop-up menu of the tree.
    QMenu* PopupMenu2 = nullptr;
    TMenuItem *N10 = nullptr, *N11 = nullptr, *N12 = nullptr, *N20 = nullptr, *N39 = nullptr,
              *N40 = nullptr, *N41 = nullptr, *N24 = nullptr, *C1 = nullptr;
    // Tray pop-up menu.
    QMenu* PopupMenu3 = nullptr;
    TMenuItem *N29 = nullptr, *N28 = nullptr, *N32 = nullptr, *N31 = nullptr;

    // Tool bar.
    QAction *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr,
            *ToolButton4 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr,
            *ToolButton7 = nullptr, *ToolButton8 = nullptr, *ToolButton9 = nullptr,
            *ToolButton11 = nullptr, *ToolButton10 = nullptr, *ToolButton12 = nullptr;

    // The catalogue.
    QuestionBank Bank;

    // Quiz state set up at creation.
    bool QuizRunning = false;
    std::vector<int32_t> DrawnIndices;

    // View state.
    QTreeWidgetItem* CurrentSectionNode = nullptr;
    bool FillingList = false;
    bool SearchMode = false;
    std::vector<Position> SearchHits;
    int32_t HitSection = -1;
    bool TreeDragging = false;

    // Catalogue view.
    void RebuildSectionTree();
    void RefreshQuestionList(int32_t section, bool save);
    void TreeView1Addition();
    void TreeView1Change(QTreeWidgetItem* node);
    // row is -1 for a change that names no row.
    void ListView1Change(int row);
    void ListView1Click();
    int SelectedRow() const;
    // The section whose questions the list shows in normal mode.
    int32_t CurrentSection() const;

    // File commands.
    void N2Click();
    void N3Click();
    void N30Click();

    // The colour section drags draw with on the tree.
    QColor TreePenColor;

    // Distances of the search button and box from the window's right edge.
    int SearchButtonDistance = 0;
    int SearchBoxDistance = 0;

    void FormCreate();
    // Keeps the search bar at its distances from the right edge for a new width.
    void FormCanResize(int newWidth);
    void Splitter1Moved();
    // The close steps; false when writing the catalogue failed and the window stays.
    bool FormClose();
    // The saving steps of the close (quiz stopped, catalogue, settings), without ending.
    bool SaveAtExit();

    int TreeWidth() const;
    // Within the tree's limits; status panel 0 follows at the tree's width plus 2.
    void SetTreeWidth(int width);
    static constexpr int MinTreeWidth = 30;
    static constexpr int MaxTreeWidth = 250;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildToolBar();
    void SetRowCommand(
        TMenuItem* popupItem, TMenuItem* menuTwin, bool active, int activeImage, int greyedImage);
    void ConnectViewHandlers();
    // Marks the tree node of the search hit in the selected row.
    void MarkHitOfSelectedRow();
    void N25Click();
    void N48Click();

    bool placed_ = false;
    int listFills_ = 0;
};

} // namespace memoral
