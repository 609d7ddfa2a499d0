#include "gui/catalogue/tform1.h"

#include "core/settings/designsettings.h"
#include "core/system/error.h"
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
#include "gui/editor/tform2.h"
#include "gui/minor/tf5.h"
#include "gui/minor/tf5cs.h"
#include "gui/minor/tform7.h"
#include "gui/minor/thrload.h"
#include "gui/print/tform9.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/look.h"
#include "gui/widgets/menubar.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "gui/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace memoral {

namespace {

constexpr int DesignSearchButtonLeft = 713;
constexpr int DesignSearchBoxWidth = 671;
constexpr int DesignPanelWidth = 36;

// Opens the list's menu from the keyboard (Shift+F10, the Menu key): below the selected
// row, or at the list's top left corner when no row is selected or it is out of sight.
class ListMenuKeys final : public QObject
{
public:
    ListMenuKeys(TListView& list, QMenu& menu)
        : QObject(&list)
        , list_(list)
        , menu_(menu)
    {
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &list_ || !Asked(*event))
            return QObject::eventFilter(watched, event);
        QPoint place(0, 0);
        const QModelIndexList rows = list_.selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            const QRect row = list_.visualRect(rows.constFirst());
            if (list_.viewport()->rect().intersects(row))
                place = row.bottomLeft();
        }
        menu_.popup(list_.viewport()->mapToGlobal(place));
        return true;
    }

private:
    static bool Asked(const QEvent& event)
    {
        if (event.type() == QEvent::ContextMenu)
            return static_cast<const QContextMenuEvent&>(event).reason()
                == QContextMenuEvent::Keyboard;
        if (event.type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(event);
        return (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)
            || (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier);
    }

    TListView& list_;
    QMenu& menu_;
};

// Alt pressed and released alone in the window opens its first menu. Qt's bar only enters
// its keyboard mode there, and the style draws the chosen menu like any other, so the key
// would seem dead. (Watching the bar's focus instead would reopen a menu closed with Escape,
// which gives the bar its keyboard mode and the focus as well.)
class AltOpensMenu final : public QObject
{
public:
    explicit AltOpensMenu(QMenuBar& bar)
        : QObject(&bar)
        , bar_(bar)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool inWindow = watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window() == bar_.window();
            armed_ = inWindow && key->key() == Qt::Key_Alt
                && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier
                && !QApplication::activePopupWidget();
            break;
        }
        case QEvent::KeyRelease:
            if (armed_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
                armed_ = false;
                // Once the bar has taken the release into its keyboard mode.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        const QList<QAction*> menus = bar_.actions();
                        if (!menus.isEmpty() && bar_.window()->isActiveWindow()
                            && !QApplication::activePopupWidget())
                            bar_.setActiveAction(menus.constFirst());
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            armed_ = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenuBar& bar_;
    bool armed_ = false;
};

TMenuItem* AddItem(QWidget* menu, const char* name, const QString& caption, int image = -1)
{
    auto* item = Named(new TMenuItem(caption, menu, &ImageList1(), image), name);
    menu->addAction(item);
    return item;
}

TMenuItem* AddSeparator(QWidget* menu, const char* name)
{
    return AddItem(menu, name, QStringLiteral("-"));
}

// A menu item to a handler that can fail: the error box says why.
template<class Controller>
void Guard(TMenuItem* item, Controller* controller, void (Controller::*handler)())
{
    QObject::connect(item, &QAction::triggered, controller,
        [controller, handler] { Guarded([controller, handler] { (controller->*handler)(); }); });
}

} // namespace

TForm1::TForm1(Windows& owner)
    : QMainWindow(nullptr)
    , windows(owner)
{
    Named(this, "TForm1");
    setWindowTitle(QStringLiteral("Memoral v1.0"));
    setWindowIcon(ApplicationIcon());
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
    resize(DesignSizes::Width, DesignSizes::Height);
    BuildControls();
    BuildMenus();
    BuildToolBar();
    BuildControllers();
    BuildTableAndLoginItems();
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
    // A tool-bar area spans the whole width, above the vertical tool bar, as the design's
    // band does; the band itself holds the controls.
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
    CheckBox1->setGeometry(5, 12, 215, 19);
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

void TForm1::BuildMenus()
{
    QMenuBar* MainMenu1 = menuBar();
    Named(MainMenu1, "MainMenu1");

    ShowTitlePictures(*MainMenu1);
    N1 = Named(
        MainMenu1->addMenu(ImageList1().Icon(MenuImage::CheckAll), QStringLiteral("Файл")), "N1");
    N2 = AddItem(N1, "N2", QStringLiteral("Открыть"), MenuImage::Open);
    N30 = AddItem(N1, "N30", QStringLiteral("Добавить"), MenuImage::Merge);
    N3 = AddItem(N1, "N3", QStringLiteral("Сохранить"), MenuImage::Save);
    N47 = AddSeparator(N1, "N47");
    N51 = AddItem(N1, "N51", QStringLiteral("Печать"));
    N52 = AddSeparator(N1, "N52");
    N26 = AddItem(N1, "N26", QStringLiteral("Свернуть в трей"), MenuImage::ToTray);
    N27 = AddItem(N1, "N27", QStringLiteral("Выход"), MenuImage::Exit);

    // The row commands start with their greyed images.
    N4 = Named(MainMenu1->addMenu(QStringLiteral("Вопрос")), "N4");
    N5 = AddItem(N4, "N5", QStringLiteral("Новый"), MenuImage::NewQuestion);
    N6 = AddItem(N4, "N6", QStringLiteral("Изменить"), MenuImage::Greyed(MenuImage::Edit));
    N7 = AddItem(N4, "N7", QStringLiteral("Удалить"), MenuImage::Greyed(MenuImage::Delete));
    N17 = AddItem(N4, "N17", QStringLiteral("Копия"), MenuImage::Greyed(MenuImage::Copy));
    N36 = AddSeparator(N4, "N36");
    N37 = AddItem(
        N4, "N37", QStringLiteral("Переместить вверх"), MenuImage::Greyed(MenuImage::MoveUp));
    N38 = AddItem(
        N4, "N38", QStringLiteral("Переместить вниз"), MenuImage::Greyed(MenuImage::MoveDown));
    N21 = AddSeparator(N4, "N21");
    N23 = AddItem(N4, "N23", QStringLiteral("Сбросить счет вопроса"),
        MenuImage::Greyed(MenuImage::ResetScore));

    N42 = AddItem(MainMenu1, "N42", QStringLiteral("Поиск"));
    N42->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    N13 = Named(MainMenu1->addMenu(QStringLiteral("Опрос")), "N13");
    N14 = AddItem(N13, "N14", QStringLiteral("Старт"), MenuImage::Start);
    N15 = AddItem(N13, "N15", QStringLiteral("Настройки"), MenuImage::QuizSettings);

    N43 = Named(MainMenu1->addMenu(QStringLiteral("Помощь")), "N43");
    N25 = AddItem(N43, "N25", QStringLiteral("Справка"), MenuImage::Help);
    N49 = AddSeparator(N43, "N49");
    N46 = Named(
        N43->addMenu(ImageList1().Icon(MenuImage::Update), QStringLiteral("Обновление")), "N46");
    N45 = AddItem(N46, "N45", QStringLiteral("Проверить обновление"), MenuImage::CheckUpdate);
    N48 = AddItem(N46, "N48", QStringLiteral("Что нового в этой версии"), MenuImage::WhatsNew);
    N50 = AddSeparator(N43, "N50");
    N44 = AddItem(N43, "N44", QStringLiteral("О программе"), MenuImage::CheckAll);

    N53 = AddItem(MainMenu1, "N53", QStringLiteral("Разработка"));
    N53->setVisible(false);

    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    Y1 = AddItem(PopupMenu1, "Y1", QStringLiteral("Новый"), MenuImage::Save);
    N8 = AddItem(PopupMenu1, "N8", QStringLiteral("Изменить"));
    N9 = AddItem(PopupMenu1, "N9", QStringLiteral("Удалить"));
    N16 = AddItem(PopupMenu1, "N16", QStringLiteral("Копия"));
    N33 = AddSeparator(PopupMenu1, "N33");
    N35 = AddItem(PopupMenu1, "N35", QStringLiteral("Переместить вверх"));
    N34 = AddItem(PopupMenu1, "N34", QStringLiteral("Переместить вниз"));
    N19 = AddSeparator(PopupMenu1, "N19");
    N22 = AddItem(PopupMenu1, "N22", QStringLiteral("Сбросить счет вопроса"));
    N18 = AddItem(
        PopupMenu1, "N18", QStringLiteral("Отметить все / Снять все"), MenuImage::CheckAll);
    N55 = AddSeparator(PopupMenu1, "N55");
    N54 = AddItem(PopupMenu1, "N54", QStringLiteral("Окно просмотра"));
    for (TMenuItem* item : { N8, N9, N16, N35, N34, N22 })
        item->setEnabled(false);

    PopupMenu2 = Named(new QMenu(this), "PopupMenu2");
    N10 = AddItem(PopupMenu2, "N10", QStringLiteral("Добавить"), MenuImage::Help);
    N11 = AddItem(PopupMenu2, "N11", QStringLiteral("Переименовать"));
    N12 = AddItem(PopupMenu2, "N12", QStringLiteral("Удалить"));
    N20 = AddSeparator(PopupMenu2, "N20");
    N39 = AddItem(PopupMenu2, "N39", QStringLiteral("Переместить вверх"));
    N40 = AddItem(PopupMenu2, "N40", QStringLiteral("Переместить вниз"));
    N41 = AddSeparator(PopupMenu2, "N41");
    N24 = AddItem(PopupMenu2, "N24", QStringLiteral("Сбросить счет темы"));
    // The "C" of "Cнять" is a Latin letter in this caption.
    C1 = AddItem(PopupMenu2, "C1", QStringLiteral("Отметить все / Cнять все"), MenuImage::CheckAll);
    N11->setEnabled(false);
    N12->setEnabled(false);

    PopupMenu3 = Named(new QMenu(this), "PopupMenu3");
    N29 = AddItem(PopupMenu3, "N29", QStringLiteral("Старт"), MenuImage::Start);
    SnoozeMenu = Named(PopupMenu3->addMenu(QStringLiteral("Отложить")), "SnoozeMenu");
    SnoozeQuarter = AddItem(SnoozeMenu, "SnoozeQuarter", QStringLiteral("на 15 минут"));
    SnoozeHour = AddItem(SnoozeMenu, "SnoozeHour", QStringLiteral("на 1 час"));
    SnoozeMorning = AddItem(SnoozeMenu, "SnoozeMorning", QStringLiteral("до завтра"));
    SnoozeResume = AddItem(SnoozeMenu, "SnoozeResume", QStringLiteral("Продолжить"));
    N28 = AddItem(PopupMenu3, "N28", QStringLiteral("Восстановить"), MenuImage::RestoreWindow);
    N32 = AddSeparator(PopupMenu3, "N32");
    N31 = AddItem(PopupMenu3, "N31", QStringLiteral("Выход"), MenuImage::Exit);
}

void TForm1::BuildToolBar()
{
    ToolBar1 = Named(new QToolBar(this), "ToolBar1");
    ToolBar1->setOrientation(Qt::Vertical);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedWidth(40);
    ToolBar1->setIconSize(ImageList1().Size());
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::RightToolBarArea, ToolBar1);

    auto button = [this](const char* name, const QString& hint, int image) {
        QAction* action = Named(ToolBar1->addAction(ImageList1().Icon(image), hint), name);
        action->setToolTip(hint);
        if (auto* widget = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action)))
            widget->setFixedSize(39, 38);
        return action;
    };
    ToolButton1 = button("ToolButton1", QStringLiteral("Новый вопрос"), MenuImage::NewQuestion);
    ToolButton2 = button("ToolButton2", QStringLiteral("Изменить вопрос"), MenuImage::Edit);
    ToolButton3 = button("ToolButton3", QStringLiteral("Удалить вопрос"), MenuImage::Delete);
    ToolButton4 = button("ToolButton4", QStringLiteral("Копия вопроса"), MenuImage::Copy);
    ToolButton5 = Named(ToolBar1->addSeparator(), "ToolButton5");
    ToolButton6
        = button("ToolButton6", QStringLiteral("Переместить вопрос вверх"), MenuImage::MoveUp);
    ToolButton7
        = button("ToolButton7", QStringLiteral("Переместить вопрос вниз"), MenuImage::MoveDown);
    ToolButton8 = Named(ToolBar1->addSeparator(), "ToolButton8");
    ToolButton9
        = button("ToolButton9", QStringLiteral("Сбросить счет вопроса"), MenuImage::ResetScore);
    ToolButton11 = Named(ToolBar1->addSeparator(), "ToolButton11");
    ToolButton10 = button("ToolButton10", QStringLiteral("Несколько вопросов"), MenuImage::Several);
    ToolButton12 = button("ToolButton12", QStringLiteral("Несколько вопросов"), MenuImage::Several);
    ToolButton12->setCheckable(true);
    ToolButton12->setChecked(true);
    ToolButton12->setVisible(false);
}

void TForm1::BuildControllers()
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

    tray = std::make_unique<Tray>(Tray::Controls { this, PopupMenu3, SnoozeMenu, SnoozeResume });
    quizControl = std::make_unique<QuizControl>(
        QuizControl::Controls { Timer1, Timer2, N14, N29 }, Bank, *catalogueView, *tray);

    BuildQuestionControllers();
    BuildSectionControllers();
}

void TForm1::BuildTableAndLoginItems()
{
    const auto insert = [](QMenu* menu, QAction* before, const char* name, const QString& caption) {
        auto* item = Named(new TMenuItem(caption, menu, &ImageList1()), name);
        menu->insertAction(before, item);
        return item;
    };
    TableSeparator1 = insert(N1, N47, "TableSeparator1", QStringLiteral("-"));
    ImportTable1 = insert(N1, N47, "ImportTable1", QStringLiteral("Импорт из таблицы…"));
    ExportTable1 = insert(N1, N47, "ExportTable1", QStringLiteral("Экспорт в таблицу…"));
    AutostartSeparator1 = AddSeparator(N13, "AutostartSeparator1");
    Autostart1 = AddItem(N13, "Autostart1", QStringLiteral("Запускать при входе в систему"));

    tableFiles = std::make_unique<TableFiles>(*this, Bank, workingFile, *catalogueView, view);
    startAtLogin
        = std::make_unique<StartAtLogin>(*Autostart1, QCoreApplication::applicationFilePath());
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

void TForm1::Wire()
{
    // The frame's own controls and commands.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    new ListMenuKeys(*ListView1, *PopupMenu1);
    // The captions carry no mnemonics, so F10 opens the first menu, as desktop programs on
    // Linux do, and so does Alt alone; the arrows go on from there.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
        [bar = menuBar(), first = N1->menuAction()] { bar->setActiveAction(first); });
    new AltOpensMenu(*menuBar());
    connect(N25, &QAction::triggered, this, [this] { N25Click(); });
    connect(N48, &QAction::triggered, this, [this] { N48Click(); });
    connect(N44, &QAction::triggered, this, [this] { windows.Form7->Show(); });
    connect(N53, &QAction::triggered, this, [this] { windows.F5->show(); });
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
    TableFiles* tables = tableFiles.get();
    Guard(ImportTable1, tables, &TableFiles::ImportClick);
    Guard(ExportTable1, tables, &TableFiles::ExportClick);
    connect(N1, &QMenu::aboutToShow, tables, [this, tables] {
        ImportTable1->setEnabled(tables->ImportAvailable());
        ExportTable1->setEnabled(tables->ExportAvailable());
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
    connect(
        Autostart1, &QAction::triggered, login, [login](bool checked) { login->Toggled(checked); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, quiz,
        [quiz](int column) { quiz->ListView1ColumnClick(column); });
    connect(SnoozeQuarter, &QAction::triggered, quiz,
        [quiz] { quiz->SnoozeClick(SnoozeLength::QuarterHour); });
    connect(
        SnoozeHour, &QAction::triggered, quiz, [quiz] { quiz->SnoozeClick(SnoozeLength::Hour); });
    connect(SnoozeMorning, &QAction::triggered, quiz,
        [quiz] { quiz->SnoozeClick(SnoozeLength::UntilMorning); });
    connect(SnoozeResume, &QAction::triggered, quiz, [quiz] { quiz->ResumeClick(); });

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

void TForm1::WireQuizWindow(TForm3& window)
{
    // A showing that ends by the close timer or by "выход" refreshes the list and saves.
    CatalogueView* shown = catalogueView.get();
    connect(&window, &TForm3::ShowingEnded, shown, [shown, saver = &workingFile] {
        Guarded([shown, saver] {
            shown->RefreshAfterQuiz();
            saver->Edited(CatalogueEdit::QuestionAnswered);
        });
    });
    window.QuizTimerActive = [timer = Timer1] { return timer->isActive(); };
}

void TForm1::WireEditor(TForm2& editor)
{
    EditorCommands* editing = editorCommands.get();
    editing->SetEditor(&editor);
    editor.Commit = [editing](const EditorEntry& entry) {
        Guarded([editing, &entry] { editing->Commit(entry); });
    };
}

void TForm1::AttachEditor(TForm2* editor)
{
    WireEditor(*editor);
}

void TForm1::AttachViewer(TForm6* viewer)
{
    editorCommands->SetViewer(viewer);
}

std::shared_ptr<void> TForm1::HoldQuizTick()
{
    return std::make_shared<QuizControl::TickHold>(*quizControl);
}

void TForm1::WirePrintWindow(TForm9& window)
{
    connect(N51, &QAction::triggered, &window, [&window] { window.N51Click(); });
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

void TForm1::AttachPrintWindow(TForm9* window)
{
    WirePrintWindow(*window);
}

void TForm1::AttachQuizWindow(TForm3* window)
{
    quizControl->SetQuizWindow(window);
    tray->SetQuizWindow(window);
    WireQuizWindow(*window);
}

void TForm1::AttachSectionList(QComboBox* list)
{
    catalogueView->SetSectionList(list);
}

void TForm1::AttachSettings(const TForm4* dialog)
{
    // The quiz reads the dialog's controls at the moment of use.
    quizControl->SetSettings(
        { [dialog] { return dialog->LiveSettings(); }, [dialog] { return dialog->WatchList(); } });
}

void TForm1::LoadWorkingFile()
{
    catalogueFiles->LoadWorkingFile();
}

bool TForm1::StartQuiz()
{
    if (!quizControl->Running())
        quizControl->StartStopQuiz();
    return quizControl->Running();
}

void TForm1::MinimiseToTray()
{
    tray->MinimiseToTray();
}

void TForm1::StopQuiz()
{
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
    width = std::clamp(width, MinTreeWidth, MaxTreeWidth);
    unplacedTreeWidth_ = width;
    const int total = std::max(Splitter1->width(), width + 100);
    Splitter1->setSizes({ width, total - width });
    TreeView1->resize(width, TreeView1->height());
    StatusBar1->SetPanelWidth(0, width + 2);
}

void TForm1::CaptureSizes(SettingsFile& file) const
{
    file.Width = width();
    file.Height = height();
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
    const auto saneWindow = [](const std::optional<int32_t>& value) {
        return value && *value >= MinWindowSize && *value <= MaxSize;
    };
    const auto saneColumn = [](const std::optional<int32_t>& value) {
        return value && *value > 0 && *value <= MaxSize;
    };

    // A size larger than the screen (from another machine, say) would put the title bar
    // and the menu out of reach: it is fitted into the screen's free area, so the exit
    // writes the fitted size back. The first placement takes off the frame too.
    QSize size(saneWindow(file.Width) ? *file.Width : width(),
        saneWindow(file.Height) ? *file.Height : height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    if (file.TreeWidth) {
        const int32_t tree = *file.TreeWidth;
        SetTreeWidth(tree); // within the tree's limits
        // Status panel 0 takes the width read plus 2, even where the tree's limits cut the
        // tree. A fixed panel that leaves no room for the other one would hold the window
        // open wider than it is, so such a value leaves the panel at the tree's width plus 2.
        if (tree >= 0 && int64_t { tree } + 2 + StatusBar1->PanelWidth(1) <= width())
            StatusBar1->SetPanelWidth(0, tree + 2);
    }
    const std::optional<int32_t>* columns[] = { &file.Column0, &file.Column1, &file.Column2 };
    for (int column = 0; column < 3; ++column) {
        if (saneColumn(*columns[column]))
            ListView1->setColumnWidth(column, **columns[column]);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The program's exit writes the catalogue first; when that fails, the window stays so
    // that the catalogue in memory is not lost with it.
    if (windows.F5CS->Closed() || !exit_ || exit_())
        event->accept();
    else
        event->ignore();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    FormCanResize(width());
    QMainWindow::resizeEvent(event);
}

void TForm1::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        FitIntoScreen();
    }
    QMainWindow::showEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // A window manager frames the window only once it is mapped, after the first fit: a
    // window that does not fit with its frame is fitted again, once.
    if (placed_ && !framed_ && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        framed_ = true;
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && !screen->availableGeometry().contains(frameGeometry()))
            FitIntoScreen();
    }
}

void TForm1::FitIntoScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window with its frame (where the platform knows it by now) fits into the free
    // area, its title bar inside it, and is centred there.
    const QRect desk = screen->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
    resize(size().boundedTo(desk.size() - border));
    move(desk.x() + std::max(0, (desk.width() - width() - border.width()) / 2),
        desk.y() + std::max(0, (desk.height() - height() - border.height()) / 2));
}

void TForm1::N25Click()
{
    Dialogs().MessageBox(QStringLiteral("Раздел в разрботке.."), QStringLiteral("Справка"),
        QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void TForm1::N27Click()
{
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
    Dialogs().ShowModal(*windows.Form4);
}

void TForm1::N45Click()
{
    // There is no source of updates to ask: the check shows nothing.
    TThrLoad::Start(*this);
}

} // namespace memoral
