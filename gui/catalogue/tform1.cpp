// The catalogue window: its controls and controllers, its public face, its sizes and the few
// commands it carries out itself.
#include "gui/catalogue/tform1.h"

#include "core/settings/designsettings.h"
#include "core/system/random.h"
#include "gui/catalogue/cataloguefiles.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/editorcommands.h"
#include "gui/catalogue/questioncommands.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/rowcommands.h"
#include "gui/catalogue/search.h"
#include "gui/catalogue/sectioncommands.h"
#include "gui/catalogue/startatlogin.h"
#include "gui/catalogue/tablefiles.h"
#include "gui/catalogue/tray.h"
#include "gui/catalogue/treedragdrop.h"
#include "gui/minor/thrload.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/look.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace memoral {

namespace {

constexpr int DesignSearchButtonLeft = 713;

constexpr int DesignSearchBoxWidth = 671;

constexpr int DesignPanelWidth = 36;

} // namespace

TForm1::TForm1(const QuizSettings& settings)
    : QMainWindow(nullptr)
{
    Named(this, "TForm1");
    setWindowTitle(QStringLiteral("Memoral v1.0"));
    setWindowIcon(ApplicationIcon());
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
    resize(DesignSizes::Width, DesignSizes::Height);
    BuildControls();
    BuildMenus();
    BuildToolBar();
    BuildControllers(settings);
    BuildTableAndLoginItems();
    BuildTableAndLoginControllers();
    Wire();
    FormCreate();
}

TForm1::~TForm1()
{
    // The list reads its rows from the catalogue, which goes before the window's controls.
    ListModel->Clear();
}

void TForm1::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The search bar's controls keep fixed distances from the right edge, so they are
    // placed by hand rather than by a layout.
    // The band spans the whole width, above the vertical tool bar, so it lives in a
    // tool-bar area; the band itself holds the controls.
    auto* coolBar = Named(new QToolBar(this), "CoolBar1");
    coolBar->setMovable(false);
    coolBar->setFloatable(false);
    coolBar->layout()->setContentsMargins(0, 0, 0, 0);
    coolBar->layout()->setSpacing(0);
    auto* band = new QWidget(coolBar);
    band->setFixedHeight(43);
    band->setMinimumWidth(0);
    band->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    coolBar->addWidget(band);
    addToolBar(Qt::TopToolBarArea, coolBar);
    CoolBar1 = coolBar;
    // Nothing but "Поиск" shows or hides the bars: no menu of the window's tool bars.
    setContextMenuPolicy(Qt::PreventContextMenu);
    SearchEd = Named(new QLineEdit(band), "SearchEd");
    LiftLengthLimit(*SearchEd); // a whole long text can be looked for
    ShowAsStored(*SearchEd);
    SearchEd->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    SearchEd->setGeometry(DesignPanelWidth + 2, 9, DesignSearchBoxWidth, 25);
    SearchEd->setAccessibleName(QStringLiteral("Текст для поиска"));
    BitBtn1 = Named(new QToolButton(band), "BitBtn1");
    BitBtn1->setToolTip(QStringLiteral("Найти"));
    BitBtn1->setAccessibleName(QStringLiteral("Найти")); // a picture button has no text
    BitBtn1->setIcon(ButtonGlyph(Glyph::Search));
    BitBtn1->setIconSize(QSize(24, 24));
    BitBtn1->setGeometry(DesignSearchButtonLeft, 5, 32, 32);
    // Above the field: widened, the panel covers the field's left part.
    auto* panel = new QFrame(band);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    Panel1 = Named(panel, "Panel1");
    Panel1->setGeometry(0, 0, DesignPanelWidth, 43);
    CheckBox1
        = Named(new QCheckBox(QStringLiteral(" искать в выбранном разделе"), Panel1), "CheckBox1");
    CheckBox1->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    CheckBox1->setCursor(Qt::PointingHandCursor);
    // As wide as its whole caption, in the font that stands in for the design's.
    CheckBox1->setGeometry(5, 12, std::max(215, CheckBox1->sizeHint().width()),
        std::max(19, CheckBox1->sizeHint().height()));
    CoolBar1->hide();

    Splitter1 = Named(new QSplitter(Qt::Horizontal, central), "Splitter1");
    Splitter1->setHandleWidth(2);
    Splitter1->setOpaqueResize(false); // drawn as a line while dragging
    Splitter1->setChildrenCollapsible(false);

    TreeView1 = Named(new TTreeView(Splitter1), "TreeView1");
    TreeView1->setAccessibleName(QStringLiteral("Разделы"));
    TreeView1->setIndentation(27);
    TreeView1->setMinimumWidth(MinTreeWidth);
    TreeView1->setMaximumWidth(MaxTreeWidth);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection stays visible when the tree loses focus.
    QPalette treeLook = TreeView1->palette();
    treeLook.setColor(QPalette::Inactive, QPalette::Highlight,
        treeLook.color(QPalette::Active, QPalette::Highlight));
    treeLook.setColor(QPalette::Inactive, QPalette::HighlightedText,
        treeLook.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(treeLook);

    ListView1 = Named(new TListView(Splitter1), "ListView1");
    ListView1->setAccessibleName(QStringLiteral("Вопросы"));
    ListModel = new QuestionListModel(Bank, ListView1);
    ListView1->setModel(ListModel);
    ListView1->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // "Счет" answers a click with the quiz's message, and no click sorts the list.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->setColumnWidth(0, DesignSizes::Column0);
    ListView1->setColumnWidth(1, DesignSizes::Column1);
    ListView1->setColumnWidth(2, DesignSizes::Column2);

    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(ListView1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);

    StatusBar1 = Named(new TStatusBar({ 163, 50 }, this), "StatusBar1");
    setStatusBar(StatusBar1);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(5000);
    Timer2 = Named(new QTimer(this), "Timer2");
    Timer2->setInterval(10000);

    SetTreeWidth(DesignSizes::TreeWidth);
}

void TForm1::BuildControllers(const QuizSettings& settings)
{
    CatalogueView::Controls view;
    view.TreeView1 = TreeView1;
    view.ListView1 = ListView1;
    view.ListModel = ListModel;
    view.StatusBar1 = StatusBar1;
    view.SearchEd = SearchEd;
    view.N11 = N11;
    view.N12 = N12;
    view.N18 = N18;
    rowCommands = std::make_unique<RowCommandAvailability>(RowCommandAvailability::AllFaces {
        { { N8, N6, MenuImage::Edit }, { N9, N7, MenuImage::Delete }, { N16, N17, MenuImage::Copy },
            { N22, N23, MenuImage::ResetScore }, { N35, N37, MenuImage::MoveUp },
            { N34, N38, MenuImage::MoveDown } } });
    catalogueView
        = std::make_unique<CatalogueView>(view, Bank, workingFile, this->view, *rowCommands);
    catalogueFiles = std::make_unique<CatalogueFiles>(*this, Bank, workingFile, *catalogueView);

    tray = std::make_unique<Tray>(Tray::Controls { this, PopupMenu3, snoozeMenu, resumeAction });
    quizControl = std::make_unique<QuizControl>(
        QuizControl::Controls { Timer1, Timer2, N14, N29 }, Bank, *catalogueView, *tray, settings);

    BuildQuestionControllers();
    BuildSectionControllers();
}

void TForm1::BuildSectionControllers()
{
    // The tree's menu opens through SectionCommands, which chooses its section first.
    SectionCommands::Controls commands;
    commands.TreeView1 = TreeView1;
    commands.ListModel = ListModel;
    commands.PopupMenu2 = PopupMenu2;
    sectionCommands
        = std::make_unique<SectionCommands>(commands, Bank, workingFile, *catalogueView, view);
    treeDragDrop
        = std::make_unique<TreeDragDrop>(TreeDragDrop::Controls { TreeView1, &TreePenColor }, Bank,
            workingFile, *catalogueView, view, *quizControl);
    // The list's rows are never dragged.
    ListView1->setDragEnabled(false);
    ListView1->setDragDropMode(QAbstractItemView::NoDragDrop);
}

void TForm1::BuildQuestionControllers()
{
    Search::Controls bar;
    bar.CoolBar1 = CoolBar1;
    bar.Panel1 = Panel1;
    bar.CheckBox1 = CheckBox1;
    bar.SearchEd = SearchEd;
    bar.BitBtn1 = BitBtn1;
    bar.TreeView1 = TreeView1;
    bar.ListView1 = ListView1;
    bar.ListModel = ListModel;
    bar.StatusBar1 = StatusBar1;
    bar.N18 = N18;
    search = std::make_unique<Search>(bar, Bank, *catalogueView, view);

    QuestionCommands::Controls rows;
    rows.ListView1 = ListView1;
    rows.ListModel = ListModel;
    rows.StatusBar1 = StatusBar1;
    questionCommands = std::make_unique<QuestionCommands>(
        rows, Bank, workingFile, *catalogueView, view, *search, *rowCommands);

    editorCommands = std::make_unique<EditorCommands>(
        EditorCommands::Controls { TreeView1, ListView1, ListModel, StatusBar1 }, Bank, workingFile,
        *catalogueView, view, *rowCommands);
}

void TForm1::BuildTableAndLoginControllers()
{
    tableFiles
        = std::make_unique<TableFiles>(*this, Bank, workingFile, *catalogueView, *TreeView1, view);
    startAtLogin = std::make_unique<StartAtLogin>(
        *startAtLoginAction, QCoreApplication::applicationFilePath());
}

// The quiz tick is held for as long as a copy of the returned pointer exists. Although the type is
// void, the shared pointer remembers how to destroy the TickHold. The handle must be released
// before quizControl is destroyed, since it was built on a reference to it.
std::shared_ptr<void> TForm1::HoldQuizTick()
{
    return std::make_shared<QuizControl::TickHold>(*quizControl);
}

bool TForm1::QuizTimerActive() const
{
    return Timer1->isActive();
}

const QAbstractItemModel& TForm1::QuestionList() const
{
    return *ListModel;
}

QString TForm1::QuestionListName() const
{
    if (view.SearchMode)
        return QStringLiteral("Результаты поиска");
    return view.CurrentSectionNode ? view.CurrentSectionNode->text() : QString();
}

void TForm1::LoadWorkingFile()
{
    catalogueFiles->LoadWorkingFile();
}

bool TForm1::StartQuiz()
{
    // StartStopQuiz switches between the two states, so calling it while the quiz runs would stop
    // it. The state is asked again afterwards because the start may not have succeeded.
    if (!quizControl->Running())
        quizControl->StartStopQuiz();
    return quizControl->Running();
}

void TForm1::MinimiseToTray()
{
    tray->MinimiseToTray();
}

void TForm1::ComeForward()
{
    tray->ComeForward();
}

void TForm1::StopQuiz()
{
    // The same switch seen from the other side: without the check, stopping an idle quiz would
    // start it.
    if (quizControl->Running())
        quizControl->StartStopQuiz();
}

void TForm1::FormCreate()
{
    quizControl->selection.DrawnIndices.Clear();
    SeedRandomFromClock();
    Bank.Reset();
    TreeView1->Clear();
    TreeView1->AddChild(nullptr, QStringLiteral("Все"));
    TreePenColor = QColor(132, 172, 221);
    // Distances from the window's right edge. In a window 100 pixels wider than the design the
    // button moves from 713 to 813 and the field grows from 671 to 771, so the gap of 4 between
    // them stays.
    SearchButtonDistance = DesignSizes::Width - DesignSearchButtonLeft;
    SearchBoxDistance = DesignSizes::Width - DesignSearchBoxWidth;
}

void TForm1::FormCanResize(int newWidth)
{
    SearchEd->resize(newWidth - SearchBoxDistance, SearchEd->height());
    BitBtn1->move(newWidth - SearchButtonDistance, BitBtn1->y());
}

void TForm1::Splitter1Moved()
{
    // The added 2 is the width of the splitter's handle, set in BuildControls. SetTreeWidth uses
    // the same sum.
    StatusBar1->SetPanelWidth(0, TreeWidth() + 2);
}

int TForm1::TreeWidth() const
{
    // Until the window is first shown the splitter has laid nothing out and reports its
    // children's minimum, so the width asked for is the tree's width.
    if (!placed_)
        return unplacedTreeWidth_;
    const QList<int> sizes = Splitter1->sizes();
    return sizes.isEmpty() ? TreeView1->width() : sizes.constFirst();
}

void TForm1::SetTreeWidth(int width)
{
    // Clamped first, so that the remembered width, the splitter and the status panel work with the
    // same permitted value.
    width = std::clamp(width, MinTreeWidth, MaxTreeWidth);
    // Answers TreeWidth until the window is first shown. Without it, settings captured from a
    // window that was never shown would hold the splitter's provisional size.
    unplacedTreeWidth_ = width;
    // Before the first layout the splitter can be narrower than the tree asked for, so the total
    // is at least the width plus 100. With a splitter 100 wide and a clamped width of 200 the
    // total is 300 and the sizes are 200 and 100, not 200 and -100.
    const int total = std::max(Splitter1->width(), width + 100);
    Splitter1->setSizes({ width, total - width });
    TreeView1->resize(width, TreeView1->height());
    StatusBar1->SetPanelWidth(0, width + 2);
}

void TForm1::CaptureSizes(SettingsFile& file) const
{
    file.Width = width();
    file.Height = height();
    // Goes through TreeWidth and not the widget, so the value is also right before the first
    // layout.
    file.TreeWidth = TreeWidth();
    file.Column0 = ListView1->columnWidth(0);
    file.Column1 = ListView1->columnWidth(1);
    file.Column2 = ListView1->columnWidth(2);
}

void TForm1::ApplySizes(const SettingsFile& file)
{
    // A damaged file must not leave the window too small to use or far larger than any
    // screen, so a size outside these limits keeps the design size.
    constexpr int MinWindowSize = 100;
    constexpr int MaxSize = 10000;
    // A value missing from the file fails here too and leaves the present size in force. Width and
    // height are judged separately, so one bad number does not discard the other.
    const auto saneWindow = [](const std::optional<int32_t>& value) {
        return value && *value >= MinWindowSize && *value <= MaxSize;
    };
    // Columns may be narrower than a window but not 0, because a column without width would seem
    // to have vanished from the list.
    const auto saneColumn = [](const std::optional<int32_t>& value) {
        return value && *value > 0 && *value <= MaxSize;
    };

    // A size larger than the screen (from another machine, say) would put the title bar
    // and the menu out of reach: it is fitted into the screen's free area, so the exit
    // writes the fitted size back. The first placement takes off the frame too.
    QSize size(saneWindow(file.Width) ? *file.Width : width(),
        saneWindow(file.Height) ? *file.Height : height());
    // Without a screen there is nothing to fit into and the size is used as it is. boundedTo
    // limits width and height independently.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    // Comes before the status panel is set, because the test there compares against the new window
    // width.
    resize(size);
    if (file.TreeWidth) {
        // The value as read, before SetTreeWidth clamps it. With 300 read, a second panel of 50
        // and a window 800 wide, 300 + 2 + 50 = 352 fits and the first panel becomes 302. The sum
        // is made in 64 bits, so a value near the 32-bit limit cannot overflow.
        const int32_t tree = *file.TreeWidth;
        SetTreeWidth(tree); // within the tree's limits
        // Status panel 0 takes the width read plus 2, even where the tree's limits cut the
        // tree. A fixed panel that leaves no room for the other one would hold the window
        // open wider than it is, so such a value leaves the panel at the tree's width plus 2.
        if (tree >= 0 && int64_t { tree } + 2 + StatusBar1->PanelWidth(1) <= width())
            StatusBar1->SetPanelWidth(0, tree + 2);
    }
    const std::optional<int32_t>* columns[] = { &file.Column0, &file.Column1, &file.Column2 };
    // A column is checked on its own, so a bad width keeps that column as it is and the other two
    // still take theirs.
    for (int column = 0; column < 3; ++column) {
        if (saneColumn(*columns[column]))
            ListView1->setColumnWidth(column, **columns[column]);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The program's exit writes the catalogue first; when that fails, the window stays so
    // that the catalogue in memory is not lost with it.
    if (!exit_ || exit_())
        event->accept();
    else
        event->ignore();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    // width() already returns the new size when a resize event arrives, so the search controls can
    // be placed from it.
    FormCanResize(width());
    QMainWindow::resizeEvent(event);
}

void TForm1::N25Click()
{
    Dialogs().MessageBox(QStringLiteral("Раздел в разрботке.."), QStringLiteral("Справка"),
        QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void TForm1::N27Click()
{
    // The tray menu's exit also belongs to Tray, so leaving the program is handled by one
    // controller whichever menu it starts from.
    tray->Exit();
}

void TForm1::N48Click()
{
    Dialogs().MessageBox(QStringLiteral("1) Исправленна ошибка шифрования;\r\r"
                                        "2) Исправлены незначительные ошибки."),
        QStringLiteral("Что нового"), QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok);
}

void TForm1::N15Click()
{
    if (settingsDialog_)
        Dialogs().ShowModal(*settingsDialog_);
}

void TForm1::N45Click()
{
    // There is no source of updates to ask: the check shows nothing.
    TThrLoad::Start(*this);
}

} // namespace memoral
