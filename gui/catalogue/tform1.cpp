#include "gui/catalogue/tform1.h"

#include "app/program.h"
#include "gui/minor/tf5.h"
#include "gui/minor/tf5cs.h"
#include "gui/minor/tform7.h"
#include "gui/catalogue/persistence.h"
#include "core/bank/questionfile.h"
#include "gui/catalogue/questionlistmodel.h"
#include "core/bank/snapshotsave.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/look.h"
#include "gui/widgets/menuitem.h"
#include "core/system/random.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "gui/widgets/imagelists.h"
#include "core/settings/savesettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace memoral {

namespace {

constexpr int DesignWidth = 761;
constexpr int DesignHeight = 497;
constexpr int DesignTreeWidth = 161;
constexpr int DesignSearchButtonLeft = 713;
constexpr int DesignSearchBoxWidth = 671;

// Draws the grid lines of a report-style list around each cell.
class GridLineDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        const QRect cell = option.rect;
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->restore();
    }
};

TMenuItem* AddItem(QWidget* menu, const QString& caption, int image = -1)
{
    auto* item = new TMenuItem(caption, menu, &ImageList1(), image);
    menu->addAction(item);
    return item;
}

} // namespace

TForm1::TForm1(Program& owner)
    : QMainWindow(nullptr)
    , program(owner)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Memoral v1.0"));
    setWindowIcon(ApplicationIcon());
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
    resize(DesignWidth, DesignHeight);
    BuildControls();
    BuildMenus();
    BuildToolBar();
    ConnectViewHandlers();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The search bar's controls keep fixed distances from the right edge, so they are
    // placed by hand rather than by a layout.
    CoolBar1 = new QWidget(central);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFixedHeight(43);
    Panel1 = new QWidget(CoolBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, DesignWidth, 43);
    SearchEd = new QLineEdit(Panel1);
    SearchEd->setObjectName(QStringLiteral("SearchEd"));
    SearchEd->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    SearchEd->setGeometry(4, 2, DesignSearchBoxWidth - 4, 22);
    CheckBox1 = new QCheckBox(QStringLiteral(" искать в выбранном разделе"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(4, 24, 300, 18);
    BitBtn1 = new QToolButton(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Найти"));
    BitBtn1->setIcon(ButtonGlyph(Glyph::Search));
    BitBtn1->setIconSize(QSize(24, 24));
    BitBtn1->setGeometry(DesignSearchButtonLeft, 5, 32, 32);
    CoolBar1->hide();
    layout->addWidget(CoolBar1);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(2);
    Splitter1->setOpaqueResize(false); // drawn as a line while dragging
    Splitter1->setChildrenCollapsible(false);

    TreeView1 = new TTreeView(Splitter1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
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

    ListView1 = new QTreeView(Splitter1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListModel = new QuestionListModel(ListView1);
    ListView1->setModel(ListModel);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setItemDelegate(new GridLineDelegate(ListView1));
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsMovable(false);
    ListView1->setColumnWidth(0, 245);
    ListView1->setColumnWidth(1, 230);
    ListView1->setColumnWidth(2, 45);

    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(ListView1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);

    StatusBar1 = new TStatusBar({ 163, 50 }, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10000);

    SetTreeWidth(DesignTreeWidth);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });
}

void TForm1::BuildMenus()
{
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    N1 = MainMenu1->addMenu(QStringLiteral("Файл"));
    N2 = AddItem(N1, QStringLiteral("Открыть"), 18);
    N30 = AddItem(N1, QStringLiteral("Добавить"), 19);
    N3 = AddItem(N1, QStringLiteral("Сохранить"), 12);
    N47 = AddItem(N1, QStringLiteral("-"));
    N51 = AddItem(N1, QStringLiteral("Печать"));
    N52 = AddItem(N1, QStringLiteral("-"));
    N26 = AddItem(N1, QStringLiteral("Свернуть в трей"), 20);
    N27 = AddItem(N1, QStringLiteral("Выход"), 21);

    // The row commands start with their greyed images.
    N4 = MainMenu1->addMenu(QStringLiteral("Вопрос"));
    N5 = AddItem(N4, QStringLiteral("Новый"), 0);
    N6 = AddItem(N4, QStringLiteral("Изменить"), 25);
    N7 = AddItem(N4, QStringLiteral("Удалить"), 26);
    N17 = AddItem(N4, QStringLiteral("Копия"), 27);
    N36 = AddItem(N4, QStringLiteral("-"));
    N37 = AddItem(N4, QStringLiteral("Переместить вверх"), 28);
    N38 = AddItem(N4, QStringLiteral("Переместить вниз"), 29);
    N21 = AddItem(N4, QStringLiteral("-"));
    N23 = AddItem(N4, QStringLiteral("Сбросить счет вопроса"), 30);

    N42 = AddItem(MainMenu1, QStringLiteral("Поиск"));
    N42->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    N13 = MainMenu1->addMenu(QStringLiteral("Опрос"));
    N14 = AddItem(N13, QStringLiteral("Старт"), 7);
    N15 = AddItem(N13, QStringLiteral("Настройки"), 11);

    N43 = MainMenu1->addMenu(QStringLiteral("Помощь"));
    N25 = AddItem(N43, QStringLiteral("Справка"), 13);
    N49 = AddItem(N43, QStringLiteral("-"));
    N46 = N43->addMenu(ImageList1().Icon(16), QStringLiteral("Обновление"));
    N45 = AddItem(N46, QStringLiteral("Проверить обновление"), 17);
    N48 = AddItem(N46, QStringLiteral("Что нового в этой версии"), 15);
    N50 = AddItem(N43, QStringLiteral("-"));
    N44 = AddItem(N43, QStringLiteral("О программе"), 14);

    N53 = AddItem(MainMenu1, QStringLiteral("Разработка"));
    N53->setVisible(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Y1 = AddItem(PopupMenu1, QStringLiteral("Новый"), 12);
    N8 = AddItem(PopupMenu1, QStringLiteral("Изменить"));
    N9 = AddItem(PopupMenu1, QStringLiteral("Удалить"));
    N16 = AddItem(PopupMenu1, QStringLiteral("Копия"));
    N33 = AddItem(PopupMenu1, QStringLiteral("-"));
    N35 = AddItem(PopupMenu1, QStringLiteral("Переместить вверх"));
    N34 = AddItem(PopupMenu1, QStringLiteral("Переместить вниз"));
    N19 = AddItem(PopupMenu1, QStringLiteral("-"));
    N22 = AddItem(PopupMenu1, QStringLiteral("Сбросить счет вопроса"));
    N18 = AddItem(PopupMenu1, QStringLiteral("Отметить все / Снять все"), 14);
    N55 = AddItem(PopupMenu1, QStringLiteral("-"));
    N54 = AddItem(PopupMenu1, QStringLiteral("Окно просмотра"));
    for (TMenuItem* item : { N8, N9, N16, N35, N34, N22 })
        item->setEnabled(false);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N10 = AddItem(PopupMenu2, QStringLiteral("Добавить"), 13);
    N11 = AddItem(PopupMenu2, QStringLiteral("Переименовать"));
    N12 = AddItem(PopupMenu2, QStringLiteral("Удалить"));
    N20 = AddItem(PopupMenu2, QStringLiteral("-"));
    N39 = AddItem(PopupMenu2, QStringLiteral("Переместить вверх"));
    N40 = AddItem(PopupMenu2, QStringLiteral("Переместить вниз"));
    N41 = AddItem(PopupMenu2, QStringLiteral("-"));
    N24 = AddItem(PopupMenu2, QStringLiteral("Сбросить счет темы"));
    // The "C" of "Cнять" is a Latin letter in this caption.
    C1 = AddItem(PopupMenu2, QStringLiteral("Отметить все / Cнять все"), 14);
    N11->setEnabled(false);
    N12->setEnabled(false);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    N29 = AddItem(PopupMenu3, QStringLiteral("Старт"), 7);
    N28 = AddItem(PopupMenu3, QStringLiteral("Восстановить"), 9);
    N32 = AddItem(PopupMenu3, QStringLiteral("-"));
    N31 = AddItem(PopupMenu3, QStringLiteral("Выход"), 21);

    connect(ListView1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu2->popup(TreeView1->viewport()->mapToGlobal(at)); });

    connect(N2, &QAction::triggered, this, [this] { Guarded([this] { N2Click(); }); });
    connect(N30, &QAction::triggered, this, [this] { Guarded([this] { N30Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { Guarded([this] { N3Click(); }); });
    connect(N27, &QAction::triggered, this, [this] { close(); });
    connect(N25, &QAction::triggered, this, [this] { N25Click(); });
    connect(N48, &QAction::triggered, this, [this] { N48Click(); });
    connect(N44, &QAction::triggered, this, [this] { program.Form7->Show(); });
    connect(N53, &QAction::triggered, this, [this] { program.F5->show(); });
}

void TForm1::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setOrientation(Qt::Vertical);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedWidth(40);
    ToolBar1->setIconSize(ImageList1().Size());
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::RightToolBarArea, ToolBar1);

    auto button = [this](const QString& hint, int image) {
        QAction* action = ToolBar1->addAction(ImageList1().Icon(image), hint);
        action->setToolTip(hint);
        if (auto* widget = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action)))
            widget->setFixedSize(39, 38);
        return action;
    };
    ToolButton1 = button(QStringLiteral("Новый вопрос"), 0);
    ToolButton2 = button(QStringLiteral("Изменить вопрос"), 1);
    ToolButton3 = button(QStringLiteral("Удалить вопрос"), 2);
    ToolButton4 = button(QStringLiteral("Копия вопроса"), 3);
    ToolButton5 = ToolBar1->addSeparator();
    ToolButton6 = button(QStringLiteral("Переместить вопрос вверх"), 4);
    ToolButton7 = button(QStringLiteral("Переместить вопрос вниз"), 5);
    ToolButton8 = ToolBar1->addSeparator();
    ToolButton9 = button(QStringLiteral("Сбросить счет вопроса"), 6);
    ToolButton11 = ToolBar1->addSeparator();
    ToolButton10 = button(QStringLiteral("Несколько вопросов"), 10);
    ToolButton12 = button(QStringLiteral("Несколько вопросов"), 10);
    ToolButton12->setCheckable(true);
    ToolButton12->setChecked(true);
    ToolButton12->setVisible(false);
}

void TForm1::FormCreate()
{
    QuizRunning = false;
    DrawnIndices.clear();
    SeedRandomFromClock();
    Bank.Reset();
    TreeView1->Clear();
    TreeView1->AddChild(nullptr, QStringLiteral("Все"));
    TreePenColor = QColor(132, 172, 221);
    SearchButtonDistance = DesignWidth - DesignSearchButtonLeft;
    SearchBoxDistance = DesignWidth - DesignSearchBoxWidth;
}

void TForm1::FormCanResize(int newWidth)
{
    Panel1->resize(newWidth, Panel1->height());
    SearchEd->resize(newWidth - SearchBoxDistance, SearchEd->height());
    BitBtn1->move(newWidth - SearchButtonDistance, BitBtn1->y());
}

void TForm1::Splitter1Moved()
{
    StatusBar1->SetPanelWidth(0, TreeWidth() + 2);
}

int TForm1::TreeWidth() const
{
    const QList<int> sizes = Splitter1->sizes();
    return sizes.isEmpty() ? TreeView1->width() : sizes.constFirst();
}

void TForm1::SetTreeWidth(int width)
{
    width = std::clamp(width, MinTreeWidth, MaxTreeWidth);
    const int total = std::max(Splitter1->width(), width + 100);
    Splitter1->setSizes({ width, total - width });
    TreeView1->resize(width, TreeView1->height());
    StatusBar1->SetPanelWidth(0, width + 2);
}

bool TForm1::FormClose()
{
    return SaveAtExit() && program.F5CS->close();
}

bool TForm1::SaveAtExit()
{
    if (QuizRunning) {
        // The quiz's own stop comes with the quiz; until then stopping means this.
        QuizRunning = false;
        Timer1->stop();
    }
    if (!Guarded([this] { SaveBank(Bank.Themes, WorkingFilePath()); }))
        return false;
    // A save started from the settings dialog may still be writing the settings file.
    TThrSave::WaitForAll();
    SaveSettings(*program.Form4);
    return true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (program.Ended() || FormClose())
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
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desk = screen->availableGeometry();
            move(
                desk.x() + (desk.width() - width()) / 2, desk.y() + (desk.height() - height()) / 2);
        }
    }
    QMainWindow::showEvent(event);
}

void TForm1::N25Click()
{
    Dialogs().MessageBox(QStringLiteral("Раздел в разрботке.."), QStringLiteral("Справка"),
        QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void TForm1::N48Click()
{
    Dialogs().MessageBox(QStringLiteral("1) Исправленна ошибка шифрования;\r\r"
                                        "2) Исправлены незначительные ошибки."),
        QStringLiteral("Что нового"), QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace memoral
