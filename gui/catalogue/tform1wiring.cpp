// The catalogue window's wiring: every menu item, tool button, timer and control event to the
// controller that carries it out, and the windows created later to what hears them.
#include "gui/catalogue/tform1.h"

#include "gui/catalogue/cataloguefiles.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/editorcommands.h"
#include "gui/catalogue/questioncommands.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/search.h"
#include "gui/catalogue/sectioncommands.h"
#include "gui/catalogue/startatlogin.h"
#include "gui/catalogue/tablefiles.h"
#include "gui/catalogue/tform1keys.h"
#include "gui/catalogue/tray.h"
#include "gui/editor/tform2.h"
#include "gui/minor/tf5.h"
#include "gui/minor/tform7.h"
#include "gui/print/tform9.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/mnemonics.h"
#include "gui/widgets/sectiontree.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

namespace memoral {

namespace {

// A menu item to a handler that can fail: the error box says why.
template<class Controller>
void Guard(TMenuItem* item, Controller* controller, void (Controller::*handler)())
{
    QObject::connect(item, &QAction::triggered, controller,
        [controller, handler] { Guarded([controller, handler] { (controller->*handler)(); }); });
}

} // namespace

void TForm1::Wire()
{
    // The frame's own controls and commands.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    OpenListMenuByKeys(*ListView1, *PopupMenu1);
    // F10 opens the first menu, as desktop programs on Linux do, and so does Alt alone; the
    // arrows go on from there. Alt and a menu's letter open that menu, and in an open menu
    // an item's letter chooses it; the captions keep their text (no "&" in them).
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
        [bar = menuBar(), first = N1->menuAction()] { bar->setActiveAction(first); });
    OpenFirstMenuByAlt(*menuBar());
    GiveMnemonics(
        *menuBar(), { N1, N4, N13, N43, N46, PopupMenu1, PopupMenu2, PopupMenu3, snoozeMenu });
    connect(N25, &QAction::triggered, this, [this] { N25Click(); });
    connect(N48, &QAction::triggered, this, [this] { N48Click(); });
    connect(N27, &QAction::triggered, this, [this] { N27Click(); });
    connect(N15, &QAction::triggered, this, [this] { N15Click(); });
    connect(N45, &QAction::triggered, this, [this] { N45Click(); });

    // The tree and the list.
    CatalogueView* shown = catalogueView.get();
    connect(TreeView1, &TTreeView::NodeAdded, shown, &CatalogueView::TreeView1Addition);
    connect(TreeView1, &TTreeView::currentItemChanged, shown,
        [shown](TTreeNode* current) { shown->TreeView1Change(current); });
    connect(ListModel, &QuestionListModel::RowChanged, shown, &CatalogueView::ListView1Change);
    connect(&Bank, &Catalogue::QuestionRemoved, shown, &CatalogueView::QuestionRemoved);
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, shown,
        &CatalogueView::ListView1SelectionChange);
    connect(ListView1, &QAbstractItemView::clicked, shown, [shown] { shown->ListView1Click(); });

    // The file commands.
    CatalogueFiles* files = catalogueFiles.get();
    Guard(N2, files, &CatalogueFiles::N2Click);
    Guard(N30, files, &CatalogueFiles::N30Click);
    Guard(N3, files, &CatalogueFiles::N3Click);
    Guard(restoreBackupAction, files, &CatalogueFiles::RestoreClick);
    // A daily backup copy that could not be made is told once; the save went on.
    workingFile.SetBackupNotice([](const QString& notice) {
        Dialogs().MessageBox(notice, QStringLiteral("Резервная копия"), QMessageBox::Warning,
            QMessageBox::Ok, QMessageBox::Ok);
    });
    TableFiles* tables = tableFiles.get();
    Guard(importTableAction, tables, &TableFiles::ImportClick);
    Guard(exportTableAction, tables, &TableFiles::ExportClick);
    connect(N1, &QMenu::aboutToShow, tables, [this, tables] {
        importTableAction->setEnabled(tables->ImportAvailable());
        exportTableAction->setEnabled(tables->ExportAvailable());
    });

    // The tray and the quiz.
    Tray* icon = tray.get();
    QuizControl* quiz = quizControl.get();
    connect(N26, &QAction::triggered, icon, [icon] { icon->MinimiseToTray(); });
    connect(N28, &QAction::triggered, icon, [icon] { icon->N28Click(); });
    connect(N31, &QAction::triggered, icon, [icon] { icon->N31Click(); });
    connect(Timer1, &QTimer::timeout, quiz, [quiz] { quiz->Timer1Timer(); });
    connect(N14, &QAction::triggered, quiz, [quiz] { quiz->N14Click(); });
    connect(N29, &QAction::triggered, quiz, [quiz] { quiz->N29Click(); });
    StartAtLogin* login = startAtLogin.get();
    connect(N13, &QMenu::aboutToShow, login, [login] { login->Show(); });
    connect(startAtLoginAction, &QAction::triggered, login,
        [login](bool checked) { login->Toggled(checked); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, quiz,
        [quiz](int column) { quiz->ListView1ColumnClick(column); });
    connect(snoozeQuarterHourAction, &QAction::triggered, quiz,
        [quiz] { quiz->SnoozeClick(SnoozeLength::QuarterHour); });
    connect(snoozeHourAction, &QAction::triggered, quiz,
        [quiz] { quiz->SnoozeClick(SnoozeLength::Hour); });
    connect(snoozeUntilMorningAction, &QAction::triggered, quiz,
        [quiz] { quiz->SnoozeClick(SnoozeLength::UntilMorning); });
    connect(resumeAction, &QAction::triggered, quiz, [quiz] { quiz->ResumeClick(); });

    // The search bar.
    Search* found = search.get();
    connect(BitBtn1, &QToolButton::clicked, found, [found] { found->BitBtn1Click(); });
    connect(N42, &QAction::triggered, found, [found] { found->N42Click(); });
    connect(TreeView1->selectionModel(), &QItemSelectionModel::selectionChanged, found,
        [found] { found->TreeView1SelectionChange(); });

    // The row commands. The main-menu twins and the tool buttons only click the pop-up
    // item, which decides.
    QuestionCommands* rows = questionCommands.get();
    Guard(N9, rows, &QuestionCommands::N9Click);
    Guard(N16, rows, &QuestionCommands::N16Click);
    Guard(N35, rows, &QuestionCommands::N35Click);
    Guard(N34, rows, &QuestionCommands::N34Click);
    Guard(N22, rows, &QuestionCommands::N22Click);
    Guard(N18, rows, &QuestionCommands::N18Click);
    const auto forward = [this](QAction* from, TMenuItem* to) {
        connect(from, &QAction::triggered, to, [to] { to->trigger(); });
    };
    forward(N7, N9);
    forward(ToolButton3, N9);
    forward(N17, N16);
    forward(ToolButton4, N16);
    forward(N37, N35);
    forward(ToolButton6, N35);
    forward(N38, N34);
    forward(ToolButton7, N34);
    forward(N23, N22);
    forward(ToolButton9, N22);
    connect(ToolButton10, &QAction::triggered, rows, [rows] { rows->ToolButton10Click(); });

    // The tree's menu.
    SectionCommands* sections = sectionCommands.get();
    Guard(N10, sections, &SectionCommands::N10Click);
    Guard(N11, sections, &SectionCommands::N11Click);
    Guard(N12, sections, &SectionCommands::N12Click);
    Guard(N39, sections, &SectionCommands::N39Click);
    Guard(N40, sections, &SectionCommands::N40Click);
    Guard(N24, sections, &SectionCommands::N24Click);
    Guard(C1, sections, &SectionCommands::C1Click);

    // What the controllers tell one another.
    connect(files, &CatalogueFiles::CatalogueReplaced, quiz, [quiz] { quiz->CatalogueReplaced(); });
    connect(tables, &TableFiles::SectionsImported, quiz, [quiz] { quiz->CatalogueReplaced(); });
    connect(shown, &CatalogueView::SearchHitsOutdated, found, [found] { found->RefreshHits(); });
    connect(quiz, &QuizControl::ShowingStarted, icon, [icon] { icon->SetQuizShowing(true); });
    connect(quiz, &QuizControl::ShowingEnded, icon, [icon] { icon->SetQuizShowing(false); });
    connect(quiz, &QuizControl::StateChanged, icon, &Tray::ShowQuizState);

    // The question editor and the viewer; the main-menu twins and the tool buttons only
    // click the pop-up item.
    EditorCommands* editing = editorCommands.get();
    Guard(Y1, editing, &EditorCommands::Y1Click);
    Guard(N8, editing, &EditorCommands::N8Click);
    Guard(N54, editing, &EditorCommands::N54Click);
    forward(N5, Y1);
    forward(ToolButton1, Y1);
    forward(N6, N8);
    forward(ToolButton2, N8);
    connect(ListView1, &QAbstractItemView::doubleClicked, editing,
        [editing] { Guarded([editing] { editing->ListView1DblClick(); }); });
}

void TForm1::AttachEditor(TForm2& editor)
{
    catalogueView->SetSectionList(editor.ComboBox1);
    EditorCommands* editing = editorCommands.get();
    editing->SetEditor(&editor);
    connect(&editor, &TForm2::Committed, editing, [editing](const EditorEntry& entry) {
        Guarded([editing, &entry] { editing->Commit(entry); });
    });
}

void TForm1::AttachQuizWindow(TForm3& window)
{
    quizControl->SetQuizWindow(&window);
    tray->SetQuizWindow(&window);
    // A showing that ends by the close timer or by "выход" refreshes the list and saves.
    CatalogueView* shown = catalogueView.get();
    connect(&window, &TForm3::ShowingEnded, shown, [shown, saver = &workingFile] {
        Guarded([shown, saver] {
            shown->RefreshAfterQuiz();
            saver->Edited(CatalogueEdit::QuestionAnswered);
        });
    });
}

void TForm1::AttachSettingsDialog(TForm4& dialog)
{
    settingsDialog_ = &dialog;
    QuizControl* quiz = quizControl.get();
    connect(&dialog, &TForm4::SettingsEdited, quiz, [quiz] { quiz->SettingsChanged(); });
}

void TForm1::AttachHistory(HistoryStore& history)
{
    quizControl->SetHistory(&history);
}

void TForm1::AttachStatistics(std::function<void()> open)
{
    connect(statisticsAction, &QAction::triggered, this,
        [open = std::move(open)] { Guarded([&open] { open(); }); });
}

void TForm1::AttachViewer(TForm6& viewer)
{
    editorCommands->SetViewer(&viewer);
}

void TForm1::AttachAboutBox(TForm7& box)
{
    connect(N44, &QAction::triggered, &box, [&box] { box.Show(); });
}

void TForm1::AttachDeveloperWindow(TF5& window)
{
    connect(N53, &QAction::triggered, &window, [&window] { window.show(); });
}

void TForm1::WirePrintWindow(TForm9& window)
{
    connect(N51, &QAction::triggered, &window, [&window] { window.N51Click(); });
}

void TForm1::AttachPrintWindow(TForm9* window)
{
    WirePrintWindow(*window);
}

} // namespace memoral
