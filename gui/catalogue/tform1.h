#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/workingfile.h"
#include "core/settings/quizsettings.h"
#include "core/settings/settingsfile.h"
#include "gui/catalogue/viewstate.h"

#include <QColor>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;

namespace memoral {

class TListView;
class CatalogueFiles;
class CatalogueView;
class EditorCommands;
class HistoryStore;
class QuestionCommands;
class QuizControl;
class RowCommandAvailability;
class Search;
class SectionCommands;
class StartAtLogin;
class TableFiles;
class Tray;
class TreeDragDrop;
class QuestionListModel;
class TMenuItem;
class TF5;
class TForm2;
class TForm3;
class TForm4;
class TForm6;
class TForm7;
class TForm9;
class TStatusBar;
class TTreeView;

namespace test {
struct Form1Inside;
}

// What the catalogue window is made of: its controls (members with their design names, each
// with its caption and image in a comment), the catalogue, the view state and the
// controllers. Only the window reaches them; tests do through test::Form1Inside.
struct TForm1Parts
{
    // Search bar, hidden until a search is asked for.
    QWidget* CoolBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // " искать в выбранном разделе"
    QLineEdit* SearchEd = nullptr;
    QToolButton* BitBtn1 = nullptr; // hint "Найти"

    TTreeView* TreeView1 = nullptr; // the sections
    QSplitter* Splitter1 = nullptr;
    TListView* ListView1 = nullptr; // the questions of the current section
    QuestionListModel* ListModel = nullptr;
    QToolBar* ToolBar1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr; // the quiz tick
    QTimer* Timer2 = nullptr;

    // Main menu "Файл".
    QMenu* N1 = nullptr;
    TMenuItem* N2 = nullptr; // "Открыть", image 18
    TMenuItem* N30 = nullptr; // "Добавить", image 19
    TMenuItem* N3 = nullptr; // "Сохранить", image 12
    TMenuItem* N51 = nullptr; // "Печать"
    TMenuItem* N26 = nullptr; // "Свернуть в трей", image 20
    TMenuItem* N27 = nullptr; // "Выход", image 21
    // Questions in and out as tables and other trainers' files, and the daily backup copies,
    // between "Сохранить" and "Печать".
    TMenuItem* tableSeparator = nullptr;
    TMenuItem* importTableAction = nullptr; // "Импорт из таблицы…"
    TMenuItem* exportTableAction = nullptr; // "Экспорт в таблицу…"
    TMenuItem* restoreBackupAction = nullptr; // "Восстановить из резервной копии…"
    // Main menu "Вопрос"; the row commands' twins start with their greyed images.
    QMenu* N4 = nullptr;
    TMenuItem* N5 = nullptr; // "Новый", image 0
    TMenuItem* N6 = nullptr; // "Изменить", images 1 / 25
    TMenuItem* N7 = nullptr; // "Удалить", images 2 / 26
    TMenuItem* N17 = nullptr; // "Копия", images 3 / 27
    TMenuItem* N37 = nullptr; // "Переместить вверх", images 4 / 28
    TMenuItem* N38 = nullptr; // "Переместить вниз", images 5 / 29
    TMenuItem* N23 = nullptr; // "Сбросить счет вопроса", images 6 / 30
    TMenuItem* N42 = nullptr; // "Поиск", Ctrl+F
    // Main menu "Опрос".
    QMenu* N13 = nullptr;
    TMenuItem* N14 = nullptr; // "Старт" / "Стоп", images 7 / 8
    TMenuItem* N15 = nullptr; // "Настройки", image 11
    TMenuItem* statisticsAction = nullptr; // "Статистика"
    TMenuItem* startAtLoginSeparator = nullptr;
    TMenuItem* startAtLoginAction = nullptr; // "Запускать при входе в систему", checkable
    // Main menu "Помощь".
    QMenu* N43 = nullptr;
    TMenuItem* N25 = nullptr; // "Справка", image 13
    QMenu* N46 = nullptr; // "Обновление", image 16
    TMenuItem* N45 = nullptr; // "Проверить обновление", image 17
    TMenuItem* N48 = nullptr; // "Что нового в этой версии", image 15
    TMenuItem* N44 = nullptr; // "О программе", image 14
    TMenuItem* N53 = nullptr; // "Разработка", never visible
    // Separators of the main menu.
    TMenuItem* N47 = nullptr;
    TMenuItem* N52 = nullptr;
    TMenuItem* N36 = nullptr;
    TMenuItem* N21 = nullptr;
    TMenuItem* N49 = nullptr;
    TMenuItem* N50 = nullptr;

    // The list's pop-up menu.
    QMenu* PopupMenu1 = nullptr;
    TMenuItem* Y1 = nullptr; // "Новый", image 12
    TMenuItem* N8 = nullptr; // "Изменить"
    TMenuItem* N9 = nullptr; // "Удалить"
    TMenuItem* N16 = nullptr; // "Копия"
    TMenuItem* N35 = nullptr; // "Переместить вверх"
    TMenuItem* N34 = nullptr; // "Переместить вниз"
    TMenuItem* N22 = nullptr; // "Сбросить счет вопроса"
    TMenuItem* N18 = nullptr; // "Отметить все / Снять все", image 14
    TMenuItem* N54 = nullptr; // "Окно просмотра"
    // Separators of the list's pop-up menu.
    TMenuItem* N33 = nullptr;
    TMenuItem* N19 = nullptr;
    TMenuItem* N55 = nullptr;

    // The tree's pop-up menu.
    QMenu* PopupMenu2 = nullptr;
    TMenuItem* N10 = nullptr; // "Добавить", image 13
    TMenuItem* N11 = nullptr; // "Переименовать"
    TMenuItem* N12 = nullptr; // "Удалить"
    TMenuItem* N39 = nullptr; // "Переместить вверх"
    TMenuItem* N40 = nullptr; // "Переместить вниз"
    TMenuItem* N24 = nullptr; // "Сбросить счет темы"
    TMenuItem* C1 = nullptr; // "Отметить все / Cнять все" (a Latin "C"), image 14
    // Separators of the tree's pop-up menu.
    TMenuItem* N20 = nullptr;
    TMenuItem* N41 = nullptr;

    // The tray icon's menu.
    QMenu* PopupMenu3 = nullptr;
    TMenuItem* N29 = nullptr; // "Старт" / "Стоп", images 7 / 8
    QMenu* snoozeMenu = nullptr; // "Отложить", enabled while a quiz runs
    TMenuItem* snoozeQuarterHourAction = nullptr; // "на 15 минут"
    TMenuItem* snoozeHourAction = nullptr; // "на 1 час"
    TMenuItem* snoozeUntilMorningAction = nullptr; // "до завтра"
    TMenuItem* resumeAction = nullptr; // "Продолжить", shown while a snooze runs
    TMenuItem* N28 = nullptr; // "Восстановить", image 9
    TMenuItem* N31 = nullptr; // "Выход", image 21
    TMenuItem* N32 = nullptr; // separator

    // Tool bar.
    QAction* ToolButton1 = nullptr; // "Новый вопрос", image 0
    QAction* ToolButton2 = nullptr; // "Изменить вопрос", image 1
    QAction* ToolButton3 = nullptr; // "Удалить вопрос", image 2
    QAction* ToolButton4 = nullptr; // "Копия вопроса", image 3
    QAction* ToolButton6 = nullptr; // "Переместить вопрос вверх", image 4
    QAction* ToolButton7 = nullptr; // "Переместить вопрос вниз", image 5
    QAction* ToolButton9 = nullptr; // "Сбросить счет вопроса", image 6
    QAction* ToolButton10 = nullptr; // "Несколько вопросов", image 10
    QAction* ToolButton12 = nullptr; // "Несколько вопросов", image 10, checked, hidden
    // Separators of the tool bar.
    QAction* ToolButton5 = nullptr;
    QAction* ToolButton8 = nullptr;
    QAction* ToolButton11 = nullptr;

    // The catalogue, and the one writer of "questions.qls", which decides when it is written.
    Catalogue Bank;
    WorkingFileSaver workingFile { Bank };
    // The state of the tree and the list.
    CatalogueViewState view;

    // Whether each row command applies, shown on its menu items.
    std::unique_ptr<RowCommandAvailability> rowCommands;
    // The controllers, one per concern.
    std::unique_ptr<CatalogueView> catalogueView;
    std::unique_ptr<CatalogueFiles> catalogueFiles;
    std::unique_ptr<Tray> tray;
    std::unique_ptr<QuizControl> quizControl;
    std::unique_ptr<QuestionCommands> questionCommands;
    std::unique_ptr<Search> search;
    std::unique_ptr<SectionCommands> sectionCommands;
    std::unique_ptr<TreeDragDrop> treeDragDrop;
    std::unique_ptr<EditorCommands> editorCommands;
    std::unique_ptr<TableFiles> tableFiles;
    std::unique_ptr<StartAtLogin> startAtLogin;

    // The colour section drags draw with on the tree.
    QColor TreePenColor;

    // Distances of the search button and box from the window's right edge.
    int SearchButtonDistance = 0;
    int SearchBoxDistance = 0;
};

// The catalogue window: a frame that builds the controls, owns the catalogue and the view
// state, and wires every command and control event to the controller that carries it out.
// The program sees only its public face.
class TForm1 final : public QMainWindow, private TForm1Parts
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    // The quiz reads the settings in force at the moment of use.
    explicit TForm1(const QuizSettings& settings);
    ~TForm1() override;

    // The windows created after this one, handed over by the program as it creates them.
    // The question editor: its commit files the question here, and its section list is kept
    // as the sections' names in catalogue order.
    void AttachEditor(TForm2& editor);
    void AttachQuizWindow(TForm3& window);
    // "Настройки" shows the settings dialog; every change there reaches the quiz at once.
    void AttachSettingsDialog(TForm4& dialog);
    // The learning history the quiz records each showing in and "по интервалам" reads.
    void AttachHistory(HistoryStore& history);
    // What "Опрос" › "Статистика" runs: the program opens the statistics window.
    void AttachStatistics(std::function<void()> open);
    // "Окно просмотра" and a double click on a row show the viewer.
    void AttachViewer(TForm6& viewer);
    // "О программе" and the hidden "Разработка" show their windows.
    void AttachAboutBox(TForm7& box);
    void AttachDeveloperWindow(TF5& window);
    // The print window: "Печать" opens it.
    void AttachPrintWindow(TForm9* window);
    // The question list as it shows its rows, and what it shows named: the current
    // section's name, or "Результаты поиска" for search hits.
    const QAbstractItemModel& QuestionList() const;
    QString QuestionListName() const;
    // What a close of the window runs: the program's exit, false when it keeps the window.
    void AttachExit(std::function<bool()> exit) { exit_ = std::move(exit); }
    // Holds the quiz's tick while the returned object lives: a modal window whose typing or
    // dragging a question must not break into.
    [[nodiscard]] std::shared_ptr<void> HoldQuizTick();
    // Whether the quiz's tick is on (off while a question is up or the quiz is stopped).
    bool QuizTimerActive() const;

    // The start-up's steps. Reads "questions.qls" into the catalogue and builds the tree;
    // nothing is written. Throws Error when the file cannot be read (it is kept aside).
    void LoadWorkingFile();
    // Starts the quiz; false when it stays stopped (no checked question, and its message
    // was shown).
    bool StartQuiz();
    // Hides the window to the tray, or to the taskbar on a desktop without one.
    void MinimiseToTray();
    // A later copy asked this one to come forward: the window comes back un-minimised,
    // raised and active, unless it is in the tray.
    void ComeForward();

    // The window's sizes as "settings.ini" keeps them.
    void CaptureSizes(SettingsFile& file) const;
    // The sizes read from "settings.ini"; values a damaged file holds are refused.
    void ApplySizes(const SettingsFile& file);

    // What the exit needs: the quiz stopped, "questions.qls" written (throws Error when it
    // cannot be); once it is written and the run ends, the catalogue's storage left to go
    // with the process. The snapshot save copies the catalogue.
    void StopQuiz();
    void SaveWorkingFile() { workingFile.Save(); }
    const memoral::Catalogue& Catalogue() const { return Bank; }
    void LeaveCatalogueToTheEnd() { Bank.LeaveStorageToTheEnd(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend struct test::Form1Inside;

    void BuildControls();
    void BuildMenus();
    void BuildToolBar();
    void BuildControllers(const QuizSettings& settings);
    void BuildQuestionControllers();
    void BuildSectionControllers();
    // The table import and export, the restore from a backup copy and the start at login:
    // their items, then their controllers.
    void BuildTableAndLoginItems();
    void BuildTableAndLoginControllers();
    // Every command and control event of the window, and what the controllers tell one
    // another, connected in one place.
    void Wire();
    void WirePrintWindow(TForm9& window);

    void FormCreate();
    // Keeps the search bar at its distances from the right edge for a new width.
    void FormCanResize(int newWidth);
    void Splitter1Moved();
    void N25Click();
    void N27Click();
    void N48Click();
    void N15Click();
    void N45Click();

    int TreeWidth() const;
    // Within the tree's limits; status panel 0 follows at the tree's width plus 2.
    void SetTreeWidth(int width);
    static constexpr int MinTreeWidth = 30;
    static constexpr int MaxTreeWidth = 250;

    // Fits the window with its frame into the screen's free area and centres it there.
    void FitIntoScreen();

    TForm4* settingsDialog_ = nullptr;
    std::function<bool()> exit_;
    bool placed_ = false;
    // The window manager's frame was known for a fit.
    bool framed_ = false;
    // The tree width asked for before the window was first shown.
    int unplacedTreeWidth_ = 0;
};

} // namespace memoral
