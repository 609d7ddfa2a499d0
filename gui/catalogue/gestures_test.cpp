// Every entry point built so far, reached by the user's own gesture on the real widget and
// checked by what its command does. A handler called directly shows that the handler works,
// not that the user can reach it. A row per entry point; a window built later adds the rows
// of the entry points it brings.
#include "core/bank/questionfile.h"
#include "core/bank/snapshotsave.h"
#include "core/protect/cipher.h"
#include "core/quiz/quiet.h"
#include "core/settings/timeofday.h"
#include "core/system/autostart.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/tray.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/editor/tform8.h"
#include "gui/minor/tf5.h"
#include "gui/minor/tform7.h"
#include "gui/minor/thrload.h"
#include "gui/print/tform9.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "gui/widgets/timepicker.h"
#include "tests/support/catalogues.h"
#include "tests/support/editing.h"
#include "tests/support/files.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/sectionchecks.h"
#include "tests/support/settingsdialog.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <optional>

namespace memoral::test {
namespace {

using P = TForm1Parts;
class GestureTable;
using Step = std::function<void(GestureTable&)>;

// The user's gesture: how it is made, and making it.
struct Gesture
{
    const char* how;
    Step make;
};

struct EntryPoint
{
    const char* name; // the test's name: the design name and its command
    const char* caption; // the caption and where it sits
    Gesture gesture;
    Step arrange; // the state where the command acts; may be empty
    Step check; // the command's effect
};

// Failure messages name the row.
void PrintTo(const EntryPoint& entry, std::ostream* out)
{
    *out << entry.name;
}

class GestureTable : public ProgramFixture, public ::testing::WithParamInterface<EntryPoint>
{
public:
    // "Все"(0) › { Столицы(1) › Европа(2), Реки(3), Горы(4) }
    static Sections Catalogue()
    {
        return { Section("Все", 0, { Question("корень", "root") }),
            Section("Столицы", 0,
                { Question("Франция", "Париж", 2), Question("Италия", "Рим", 3),
                    Question("Испания", "Мадрид", 1) }),
            Section("Европа", 1, { Question("Австрия", "Вена") }),
            Section("Реки", 0,
                { Question("Волга", "Каспий", 4), Question("Нил", "Средиземное", 0, false) }),
            // Texts enciphered under "secret1", for the viewer's buttons.
            Section("Горы", 0,
                { TTest { Utf8ToCp1251("Эверест"), EncipherText(Utf8ToCp1251("Непал"), "secret1"),
                      0, false },
                    TTest { EncipherText(Utf8ToCp1251("Килиманджаро"), "secret1"),
                        Utf8ToCp1251("Танзания"), 0, false } }) };
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartOn(Catalogue());
        // What the commands write is looked for from here on.
        QFile::remove(FilePath(QStringLiteral("questions.qls")));
        window = program->Form1;
        f = &Inside(*window);
        f->tray->TrayAvailable = [] { return true; };
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Arranging steps, made as the user makes them.
    void Choose(int section) { ASSERT_TRUE(ClickNode(*f, section)); }
    void Select(int row)
    {
        ASSERT_TRUE(ClickRow(*f, row));
        ASSERT_EQ(f->catalogueView->SelectedRow(), row);
    }
    void OpenSearchBar()
    {
        if (f->CoolBar1->isHidden())
            f->N42->trigger();
        ASSERT_TRUE(f->CoolBar1->isVisible());
    }
    void Find(const QString& text)
    {
        OpenSearchBar();
        TypeText(f->SearchEd, text + QStringLiteral("\n"));
    }
    // A quiz with its first question, "корень", due.
    void StartQuiz() { ASSERT_TRUE(window->StartQuiz()); }
    // The same in the tray, on a clock of the test's own.
    void QuizInTray()
    {
        f->quizControl->SetClock([this] { return Now(); });
        StartQuiz();
        window->MinimiseToTray();
    }
    QDateTime Now() const
    {
        return QDateTime(QDate(2026, 12, 25), QTime(14, 20), QTimeZone::systemTimeZone());
    }
    // The quiz's tick asks its question; `gesture` is made while it is up.
    void AskAndDo(const std::function<void(TForm3&)>& gesture)
    {
        dialogs.onModal = [this, gesture](QWidget& shown) {
            auto& asked = static_cast<TForm3&>(shown);
            shown.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
            if (inShowing)
                inShowing(asked);
            gesture(asked);
            quizWindowClosed = !shown.isVisible();
            focusInShowing = QApplication::focusWidget();
            shown.hide();
            return 0;
        };
        f->Timer1->stop();
        f->quizControl->Timer1Timer();
    }

    // What the checks read.
    QStringList Questions(int section) const
    {
        QStringList texts;
        for (const TTest& question : f->Bank.Themes()[static_cast<std::size_t>(section)].Tests)
            texts.push_back(FromCp1251(question.Que));
        return texts;
    }
    QStringList Listed() const
    {
        QStringList rows;
        for (int row = 0; row < f->ListModel->rowCount(); ++row)
            rows.push_back(FromCp1251(f->ListModel->Row(row).Que));
        return rows;
    }
    const TTest& Asked(int section, int question) const
    {
        return f->Bank.Themes()[static_cast<std::size_t>(section)]
            .Tests[static_cast<std::size_t>(question)];
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const ShownMessage& message : dialogs.messages)
            texts.push_back(message.text);
        return texts;
    }
    bool Written() const { return FileExists(QStringLiteral("questions.qls")); }
    Sections Saved() const
    {
        Sections read;
        LoadBankFile(FilePath(QStringLiteral("questions.qls")), read);
        return read;
    }
    // A score and a section's count of checked questions as "questions.qls" holds them;
    // nothing when the file does not hold that question or section.
    std::optional<int32_t> SavedScore(int section, int question) const
    {
        const Sections saved = Saved();
        if (section >= static_cast<int>(saved.size())
            || question >= saved[static_cast<std::size_t>(section)].Size())
            return std::nullopt;
        return saved[static_cast<std::size_t>(section)]
            .Tests[static_cast<std::size_t>(question)]
            .Sco;
    }
    std::optional<int32_t> SavedChecked(int section) const
    {
        const Sections saved = Saved();
        if (section >= static_cast<int>(saved.size()))
            return std::nullopt;
        return saved[static_cast<std::size_t>(section)].EnabledCount;
    }
    bool InStepWithTheTree() const
    {
        return InStep(*f->TreeView1, f->Bank.Themes(), *program->Form2->ComboBox1);
    }
    // Whether `menu` is the pop-up menu open now; it is closed again.
    bool PopupOpen(QWidget* menu) const
    {
        QWidget* open = QApplication::activePopupWidget();
        if (open)
            open->close();
        return open == menu;
    }
    // The list's menu opened from the keyboard: below the chosen row, with its commands on.
    void ExpectListMenuAtRow(int row) const
    {
        const QRect place = f->ListView1->visualRect(f->ListModel->index(row, 0));
        EXPECT_EQ(f->PopupMenu1->pos(), f->ListView1->viewport()->mapToGlobal(place.bottomLeft()));
        EXPECT_EQ(f->catalogueView->SelectedRow(), row);
        EXPECT_TRUE(f->N9->isEnabled());
        EXPECT_TRUE(PopupOpen(f->PopupMenu1));
    }
    QColor FieldColour() const { return f->SearchEd->palette().color(QPalette::Base); }
    TForm3& QuizWindow() const { return *program->Form3; }
    TForm4& SettingsDialog() const { return *program->Form4; }
    void ShowDeveloperWindow()
    {
        program->F5->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->F5));
    }
    // The settings as the quiz reads them, and whether they hold a change not saved.
    memoral::Settings Live() const { return program->Form4->LiveSettings(); }
    bool SettingsChanged() const { return program->Form4->BitBtn3->isEnabled(); }
    // The settings dialog's rows: the page the gesture is made on (opened through "Опрос" ›
    // "Настройки" first), and what is done there before the gesture.
    int settingsPage = -1;
    Step inSettings;
    // "Настройки" brought the dialog up as it should.
    bool settingsUp = false;
    // The settings as they were when the dialog came up.
    memoral::Settings atShowing;
    QStringList listAtShowing;
    bool SettingsFileHolds(bool trayOnStart) const
    {
        TThrSave::WaitForAll();
        const std::optional<SettingsFile> file
            = ReadSettingsFile(FilePath(QStringLiteral("settings.ini")));
        return file && file->Record && file->Record->TrayOnStart == trayOnStart;
    }
    QStringList ListedPrograms() const
    {
        QStringList names;
        for (int row = 0; row < SettingsDialog().ListBox1->count(); ++row)
            names.push_back(SettingsDialog().ListBox1->item(row)->text());
        return names;
    }

    TForm6& Viewer() const { return *program->Form6; }
    // The editor opened by "Новый" on the current section: what is done in it first (the
    // row's arrangement), then the gesture; its boxes as they were before it closed.
    void InEditor(const std::function<void(TForm2&)>& gesture)
    {
        script.editor.push_back([this, gesture](TForm2& editor) {
            if (inEditor)
                inEditor(editor);
            gesture(editor);
            if (editor.isVisible())
                boxes = { editor.QueEd->Text(), editor.AnsEd->Text() };
        });
        f->Y1->trigger();
    }
    // The texts of the editor's boxes, in the user's UTF-8.
    std::pair<std::string, std::string> Boxes(const char* que, const char* ans) const
    {
        return { Utf8ToCp1251(que), Utf8ToCp1251(ans) };
    }

    TForm1* window = nullptr;
    TForm1Parts* f = nullptr;
    ModalScript script { dialogs };
    std::function<void(TForm2&)> inEditor;
    std::pair<std::string, std::string> boxes;
    // Done in the showing before the gesture, to reach the state the gesture needs.
    std::function<void(TForm3&)> inShowing;
    bool quizWindowClosed = false;
    QWidget* focusInShowing = nullptr;

    using ProgramFixture::dialogs;
    using ProgramFixture::FileExists;
    using ProgramFixture::FilePath;
    using ProgramFixture::printers;
    using ProgramFixture::program;
    using ProgramFixture::ReadFile;
    using ProgramFixture::WriteFile;
};

// The gestures.

template<class Item> Gesture MainMenu(QMenu* P::*menu, Item* P::*item)
{
    return { "the menu's title and then the item clicked with the mouse", [=](GestureTable& t) {
                ASSERT_TRUE(ChooseFromMenuBar(
                    *t.window->menuBar(), { (t.f->*menu)->menuAction(), t.f->*item }));
            } };
}

Gesture SubMenu(QMenu* P::*menu, QMenu* P::*sub, TMenuItem* P::*item)
{
    return { "the menu's title, the sub-menu's item and then the item clicked with the mouse",
        [=](GestureTable& t) {
            ASSERT_TRUE(ChooseFromMenuBar(*t.window->menuBar(),
                { (t.f->*menu)->menuAction(), (t.f->*sub)->menuAction(), t.f->*item }));
        } };
}

Gesture MenuBar(TMenuItem* P::*item)
{
    return { "the item on the menu bar clicked with the mouse", [=](GestureTable& t) {
                ASSERT_TRUE(ChooseFromMenuBar(*t.window->menuBar(), { t.f->*item }));
            } };
}

Gesture ListMenu(int row, TMenuItem* P::*item)
{
    return { "a right click on a row of the list, then the item clicked", [=](GestureTable& t) {
                ASSERT_TRUE(ClickRow(*t.f, row, Qt::RightButton));
                ASSERT_TRUE(ChooseFromMenu(*t.f->PopupMenu1, t.f->*item));
            } };
}

Gesture TreeMenu(int section, TMenuItem* P::*item)
{
    return { "a right click on a node of the tree, then the item clicked", [=](GestureTable& t) {
                ASSERT_TRUE(ClickNode(*t.f, section, Qt::RightButton));
                ASSERT_TRUE(ChooseFromMenu(*t.f->PopupMenu2, t.f->*item));
            } };
}

// Offscreen there is no tray to click: the icon's right click comes as Qt's platform tray
// reports it, and the item is clicked in the menu that opens. The icon's real clicks are
// made on a real desktop in tray_x11test.cpp.
Gesture TrayMenu(TMenuItem* P::*item)
{
    return { "the tray icon's right click as the platform reports it, then the item clicked",
        [=](GestureTable& t) {
            QSystemTrayIcon* icon = t.f->tray->Icon();
            emit icon->activated(QSystemTrayIcon::Context);
            // A StatusNotifier host opens the icon's own menu itself.
            if (!t.f->PopupMenu3->isVisible() && icon->contextMenu())
                icon->contextMenu()->popup(QCursor::pos());
            ASSERT_TRUE(ChooseFromMenu(
                *t.f->PopupMenu3, item ? t.f->*item : t.f->SnoozeMenu->menuAction()));
        } };
}

// The same, through the tray menu's sub-menu "Отложить", which opens as the pointer clicks it.
Gesture SnoozeMenu(TMenuItem* P::*item)
{
    return { "the tray icon's right click as the platform reports it, then \"Отложить\" and "
             "the item clicked",
        [=](GestureTable& t) {
            TrayMenu(nullptr).make(t);
            ASSERT_TRUE(ChooseFromMenu(*t.f->SnoozeMenu, t.f->*item));
        } };
}

Gesture ToolButton(QAction* P::*button)
{
    return { "the tool button clicked with the mouse",
        [=](GestureTable& t) { ASSERT_TRUE(ClickToolButton(*t.f->ToolBar1, t.f->*button)); } };
}

Gesture HeaderSection(int column)
{
    return { "a click on the list's header section", [=](GestureTable& t) {
                QHeaderView* header = t.f->ListView1->header();
                const QPoint middle(
                    header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->viewport()->height() / 2);
                ASSERT_TRUE(header->viewport()->rect().contains(middle));
                PointerMove(header->viewport(), middle);
                PointerClick(header->viewport(), middle);
            } };
}

template<class Widget>
Gesture Key(Widget* P::*focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { "the key pressed where the focus is",
        [=](GestureTable& t) { PressKey(t.f->*focus, key, modifiers); } };
}

template<class Widget> Gesture MenuKeyOn(Widget* P::*focus)
{
    return { "the Menu key where the focus is", [=](GestureTable& t) { MenuKey(t.f->*focus); } };
}

template<class Widget> Gesture Click(Widget* P::*widget, QPoint at)
{
    return { "a click with the mouse", [=](GestureTable& t) { PointerClick(t.f->*widget, at); } };
}

template<class Button> Gesture Mark(Button* P::*button)
{
    return { "a click with the mouse on the box's mark",
        [=](GestureTable& t) { ASSERT_TRUE(ClickMark(*(t.f->*button))); } };
}

// The settings dialog's controls.
template<class Button> Gesture Mark(Button* TForm4::*button)
{
    return { "a click with the mouse on the button's mark",
        [=](GestureTable& t) { ASSERT_TRUE(ClickMark(*(t.SettingsDialog().*button))); } };
}

Gesture Press(QPushButton* TForm4::*button)
{
    return { "a click with the mouse on the button", [=](GestureTable& t) {
                QWidget* target = t.SettingsDialog().*button;
                ASSERT_TRUE(target->isVisible());
                PointerMove(target, target->rect().center());
                PointerClick(target, target->rect().center());
            } };
}

Gesture PickerStep(TDateTimePicker* TForm4::*picker, QDateTimeEdit::Section section, Qt::Key key)
{
    return { "a click on a section of the picker's time, then the arrow key", [=](GestureTable& t) {
                ASSERT_TRUE(StepPicker(*(t.SettingsDialog().*picker), section, key));
            } };
}

template<class Widget> Gesture KeyIn(Widget* TForm4::*focus, Qt::Key key)
{
    return { "the key pressed where the focus is",
        [=](GestureTable& t) { PressKey(t.SettingsDialog().*focus, key); } };
}

Gesture DeveloperButton(QPushButton* TF5::*button)
{
    return { "a click with the mouse on the button",
        [=](GestureTable& t) { ASSERT_TRUE(PressButton(*(t.program->F5->*button))); } };
}

Gesture Answer(const char* typed, bool waitForTheCloseTimer = false)
{
    return { "typed into the answer box while the question is up", [=](GestureTable& t) {
                t.AskAndDo([=](TForm3& asked) {
                    TypeText(asked.Memo1, QString::fromUtf8(typed));
                    if (waitForTheCloseTimer) {
                        EXPECT_TRUE(
                            QTest::qWaitFor([&asked] { return !asked.isVisible(); }, EventWaitMs));
                    }
                });
            } };
}

// The row commands act on section "Столицы" with a row chosen.
Step RowOf(int row)
{
    return [row](GestureTable& t) {
        t.Choose(1);
        t.Select(row);
    };
}

// The settings dialog, opened through "Опрос" › "Настройки" on a page: `before` is the state
// its controls had when it opened (as a settings file leaves them), `inside` what the user
// did on the page before the gesture.
Step SettingsPage(int page, std::function<void(TForm4&)> before = nullptr,
    std::function<void(GestureTable&)> inside = nullptr)
{
    return [=](GestureTable& t) {
        if (before)
            before(t.SettingsDialog());
        t.settingsPage = page;
        if (inside)
            t.inSettings = inside;
    };
}

// A picker's time as the dialog opens, with the random period chosen when it is one of its
// pickers.
std::function<void(TForm4&)> PickerAt(TDateTimePicker* TForm4::*picker, double time)
{
    return [=](TForm4& dialog) {
        if (picker == &TForm4::DateTimePicker2 || picker == &TForm4::DateTimePicker3)
            dialog.RadioButton2->setChecked(true);
        (dialog.*picker)->SetDateTime(time);
    };
}

// The time a picker's guard left, as the quiz reads it, and the change unsaved.
Step GuardedTo(double memoral::Settings::*field, int seconds)
{
    return [=](GestureTable& t) {
        EXPECT_EQ(TimeOfDaySeconds(t.Live().*field), seconds);
        EXPECT_TRUE(t.SettingsChanged());
    };
}

// "notepad" typed into the program field.
Step NotepadTyped()
{
    return SettingsPage(2, nullptr,
        [](GestureTable& t) { TypeText(t.SettingsDialog().Edit1, QStringLiteral("notepad")); });
}

Step NotepadAdded()
{
    return [](GestureTable& t) {
        EXPECT_EQ(t.ListedPrograms(), QStringList { "notepad.exe" });
        EXPECT_TRUE(t.SettingsDialog().Edit1->text().isEmpty());
        EXPECT_TRUE(t.SettingsChanged());
        EXPECT_TRUE(t.SettingsDialog().isVisible());
    };
}

// "calc.exe" in the program list as the dialog opens, and chosen with a click.
Step CalcChosen()
{
    return SettingsPage(
        2, [](TForm4& dialog) { dialog.ListBox1->addItem(QStringLiteral("calc.exe")); },
        [](GestureTable& t) { ASSERT_TRUE(ClickEntry(*t.SettingsDialog().ListBox1, 0)); });
}

Step Capitals()
{
    return [](GestureTable& t) { t.Choose(1); };
}

// The print window's buttons.
Gesture Press(QPushButton* TForm9::*button)
{
    return { "a click with the mouse on the button", [=](GestureTable& t) {
                QWidget* target = t.program->Form9->*button;
                ASSERT_TRUE(target->isVisible());
                PointerMove(target, target->rect().center());
                PointerClick(target, target->rect().center());
            } };
}

// The print window open on "Столицы", the default printer writing to "job.pdf"; with short
// pages each of the three rows takes a page of its own.
Step PrintWindowOn(bool shortPages = false, int nextClicks = 0)
{
    return [=](GestureTable& t) {
        t.printers.installed = true;
        t.printers.outputFile = t.FilePath(QStringLiteral("job.pdf"));
        if (shortPages) {
            t.printers.pageSize = QPageSize(QSizeF(100, 12), QPageSize::Millimeter);
            t.printers.margins = {};
        }
        t.Choose(1);
        TForm9& window = *t.program->Form9;
        window.N51Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int click = 0; click < nextClicks; ++click)
            window.Btn2->click();
    };
}

TForm9& PrintWindow(GestureTable& t)
{
    return *t.program->Form9;
}

// ---- The print window's controls beyond the first ones: the preview's scale, the stop
// after each page, the closing. ----

Gesture Tick(QCheckBox* TForm9::*box)
{
    return { "a click with the mouse on the box", [=](GestureTable& t) {
                QCheckBox* target = t.program->Form9->*box;
                ASSERT_TRUE(target->isVisible());
                PointerMove(target, QPoint(8, target->height() / 2));
                PointerClick(target, QPoint(8, target->height() / 2));
            } };
}

Gesture PrintWindowKey(Qt::Key key)
{
    return { "the key in the print window", [=](GestureTable& t) {
                TForm9& window = *t.program->Form9;
                QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
                QTest::keyClick(focus, key);
            } };
}

// The print window open, its preview at 150 %.
Step PrintWindowZoomed()
{
    return [](GestureTable& t) {
        PrintWindowOn()(t);
        TForm9& window = *t.program->Form9;
        while (window.Zoom() < 1.5)
            window.ZoomInButton->click();
    };
}

// ---- End of the print window's additions. ----

void ExpectCapitals(GestureTable& t, const QStringList& order)
{
    EXPECT_EQ(t.Questions(1), order);
    EXPECT_EQ(t.Listed(), order);
}

QColor WindowColour()
{
    return QPalette().color(QPalette::Base);
}

// The editor's step of a row that opens it: a new question, or the chosen row's answer
// changed, and the commit.
Step NewQuestionTyped()
{
    return [](GestureTable& t) {
        t.Choose(1);
        t.script.editor.push_back([](TForm2& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Добавление вопроса"));
            EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
            TypeInto(editor.QueEd, QStringLiteral("Германия"));
            TypeInto(editor.AnsEd, QStringLiteral("Берлин"));
            Commit(editor);
        });
    };
}

void ExpectNewQuestion(GestureTable& t)
{
    EXPECT_EQ(t.script.editorOpenings, 1);
    ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
    EXPECT_EQ(t.f->catalogueView->SelectedRow(), 3);
    EXPECT_EQ(t.Saved()[1].Tests[3], Question("Германия", "Берлин"));
}

Step AnswerChanged(Step choose)
{
    return [choose](GestureTable& t) {
        choose(t);
        t.script.editor.push_back([](TForm2& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Редактирование вопроса"));
            EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("Италия"));
            TypeInto(editor.AnsEd, QStringLiteral("Roma"));
            Commit(editor);
        });
    };
}

void ExpectAnswerChanged(GestureTable& t)
{
    EXPECT_EQ(t.script.editorOpenings, 1);
    EXPECT_EQ(t.Asked(1, 1), Question("Италия", "Roma", 0));
    EXPECT_EQ(t.Saved()[1].Tests[1], Question("Италия", "Roma", 0));
}

// A gesture in the editor opened by "Новый" on "Столицы".
Gesture EditorGesture(const char* how, std::function<void(GestureTable&, TForm2&)> gesture)
{
    return { how, [gesture](GestureTable& t) {
                t.Choose(1);
                t.InEditor([&t, gesture](TForm2& editor) { gesture(t, editor); });
            } };
}

Gesture EditorButton(QToolButton* TForm2::*button)
{
    return EditorGesture("a click on the editor's button with the mouse",
        [button](GestureTable&, TForm2& editor) { ClickMiddle(editor.*button); });
}

// What the user has in the editor's boxes before the gesture: typed, or an enciphered text
// pasted, and the password given when the dialog asks.
Step EditorHolds(const char* que, const char* ans)
{
    return [que, ans](GestureTable& t) {
        t.inEditor = [que, ans](TForm2& editor) {
            TypeInto(editor.QueEd, QString::fromUtf8(que));
            TypeInto(editor.AnsEd, QString::fromUtf8(ans));
        };
    };
}

Step EditorHoldsEnciphered(bool question)
{
    return [question](GestureTable& t) {
        const QString enciphered = FromCp1251(EncipherText(Utf8ToCp1251("секрет"), "secret1"));
        t.inEditor = [question, enciphered](TForm2& editor) {
            TypeInto(editor.QueEd, QStringLiteral("вопрос"));
            TypeInto(editor.AnsEd, QStringLiteral("ответ"));
            PasteText(question ? editor.QueEd : editor.AnsEd, enciphered);
        };
    };
}

// The password "secret1" given when the dialog asks: typed twice for a new one, or once.
Step PasswordGiven(bool twice)
{
    return [twice](GestureTable& t) {
        t.script.password.push_back([twice](TForm8& dialog) {
            if (twice)
                SetPassword(dialog, QStringLiteral("secret1"));
            else
                EnterPassword(dialog, QStringLiteral("secret1"));
        });
    };
}

Step Both(Step first, Step second)
{
    return [first, second](GestureTable& t) {
        first(t);
        second(t);
    };
}

// The password dialog asked for by a cipher button of the editor, and a gesture in it.
Gesture PasswordGesture(
    const char* how, QToolButton* TForm2::*button, std::function<void(TForm8&)> gesture)
{
    return { how, [button, gesture](GestureTable& t) {
                t.script.password.push_back(gesture);
                t.Choose(1);
                t.InEditor([button](TForm2& editor) { ClickMiddle(editor.*button); });
            } };
}

// The viewer on a question of "Горы".
Step ViewerShows(int row)
{
    return [row](GestureTable& t) {
        t.Choose(4);
        ASSERT_TRUE(DoubleClickRow(*t.f, row));
        ASSERT_TRUE(t.Viewer().isVisible());
    };
}

Gesture ViewerButton(QToolButton* TForm6::*button)
{
    return { "a click on the viewer's button with the mouse",
        [button](GestureTable& t) { ClickMiddle(t.Viewer().*button); } };
}

const EntryPoint Table[] = {
    // The main menu "Файл".
    { "N2_Open", "Файл › Открыть", MainMenu(&P::N1, &P::N2),
        [](GestureTable& t) {
            SaveBank({ Section("Все", 0), Section("Химия", 0, { Question("соль", "NaCl") }) },
                t.FilePath(QStringLiteral("other.xml")));
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("other.xml")) };
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(),
                QStringList { "При загрузке все несохраненые данные будут потеряны.\r"
                              "Продолжить?" });
            EXPECT_EQ(Names(t.f->Bank.Themes()), (QStringList { "Все", "Химия" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), (QStringList { "Все", "Химия" }));
        } },
    { "N30_Merge", "Файл › Добавить", MainMenu(&P::N1, &P::N30),
        [](GestureTable& t) {
            SaveBank({ Section("Химия", 0, { Question("соль", "NaCl") }) },
                t.FilePath(QStringLiteral("other.xml")));
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("other.xml")) };
        },
        [](GestureTable& t) {
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Реки", "Горы", "Химия" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), Names(t.f->Bank.Themes()));
        } },
    { "N3_Save", "Файл › Сохранить", MainMenu(&P::N1, &P::N3),
        [](GestureTable& t) { t.dialogs.fileNames = { t.FilePath(QStringLiteral("saved.xml")) }; },
        [](GestureTable& t) {
            Sections saved;
            LoadBankFile(t.FilePath(QStringLiteral("saved.xml")), saved);
            EXPECT_EQ(saved, GestureTable::Catalogue());
        } },
    { "ImportTable1_Import", "Файл › Импорт из таблицы…", MainMenu(&P::N1, &P::ImportTable1),
        [](GestureTable& t) {
            t.Choose(3);
            t.WriteFile(QStringLiteral("words.csv"),
                "\xEF\xBB\xBF\"Озеро\",\"Байкал, Сибирь\",3\r\nГора,\"Эльбрус\"\r\n");
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("words.csv")) };
            t.dialogs.answers = { QMessageBox::Ok };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Добавлено вопросов: 2." });
            // Added after the section's own questions, checked.
            EXPECT_EQ(t.Questions(3), (QStringList { "Волга", "Нил", "Озеро", "Гора" }));
            EXPECT_EQ(t.Listed(), t.Questions(3));
            EXPECT_EQ(t.Asked(3, 2).Sco, 3);
            EXPECT_EQ(t.f->Bank.Themes()[3].EnabledCount, 3);
            EXPECT_EQ(t.Saved()[3], t.f->Bank.Themes()[3]);
        } },
    { "ExportTable1_Export", "Файл › Экспорт в таблицу…", MainMenu(&P::N1, &P::ExportTable1),
        [](GestureTable& t) {
            t.Choose(1);
            t.dialogs.fileNames = { t.FilePath(QStringLiteral("capitals.tsv")) };
        },
        [](GestureTable& t) {
            EXPECT_EQ(QString::fromUtf8(t.ReadFile(QStringLiteral("capitals.tsv"))),
                QStringLiteral("Вопрос\tОтвет\tСчет\nФранция\tПариж\t2\nИталия\tРим\t3\n"
                               "Испания\tМадрид\t1\n"));
        } },
    { "N26_ToTray", "Файл › Свернуть в трей", MainMenu(&P::N1, &P::N26), nullptr,
        [](GestureTable& t) {
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_TRUE(t.f->tray->IconShown());
        } },
    { "N27_Exit", "Файл › Выход", MainMenu(&P::N1, &P::N27), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.program->Ended());
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_EQ(t.Saved(), GestureTable::Catalogue());
        } },

    // The main menu "Вопрос": the twins of the list's menu, with a row chosen so that they act.
    { "N7_Delete", "Вопрос › Удалить", MainMenu(&P::N4, &P::N7),
        [](GestureTable& t) {
            RowOf(0)(t);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Вы действительно хотите удалить вопрос?" });
            ExpectCapitals(t, { "Италия", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "N17_Copy", "Вопрос › Копия", MainMenu(&P::N4, &P::N17), RowOf(0),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Франция" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 3);
            EXPECT_TRUE(t.Written());
        } },
    { "N37_MoveUp", "Вопрос › Переместить вверх", MainMenu(&P::N4, &P::N37), RowOf(1),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 0);
        } },
    { "N38_MoveDown", "Вопрос › Переместить вниз", MainMenu(&P::N4, &P::N38), RowOf(0),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 1);
        } },
    { "N23_ResetScore", "Вопрос › Сбросить счет вопроса", MainMenu(&P::N4, &P::N23), RowOf(0),
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(1, 0).Sco, 0);
            EXPECT_EQ(t.SavedScore(1, 0), 0);
        } },
    { "N42_Search", "Поиск (on the menu bar)", MenuBar(&P::N42), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->CoolBar1->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), t.f->SearchEd);
        } },

    // The main menu "Опрос" and "Помощь".
    { "N14_Start", "Опрос › Старт", MainMenu(&P::N13, &P::N14), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->quizControl->Running());
            EXPECT_TRUE(t.f->Timer1->isActive());
            EXPECT_EQ(t.f->Timer1->interval(), 300000);
            EXPECT_EQ(t.f->N14->text(), QStringLiteral("Стоп"));
            EXPECT_EQ(t.f->N14->ImageIndex(), MenuImage::Stop);
            // "При старте опроса сворачивать окно в трей" is on by design.
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_TRUE(t.f->tray->IconShown());
        } },
    { "Autostart1_On", "Опрос › Запускать при входе в систему (unchecked)",
        MainMenu(&P::N13, &P::Autostart1), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->Autostart1->isChecked());
            EXPECT_TRUE(AutostartRuns(QCoreApplication::applicationFilePath()));
            const QString entry = t.FilePath(QStringLiteral("config/autostart/memoral.desktop"));
            ASSERT_EQ(AutostartEntryPath(), entry);
            if (!DesktopFileValidateMissing()) {
                EXPECT_TRUE(DesktopEntryValid(entry));
            }
        } },
    { "Autostart1_Off", "Опрос › Запускать при входе в систему (checked)",
        MainMenu(&P::N13, &P::Autostart1),
        [](GestureTable&) { WriteAutostartEntry(QCoreApplication::applicationFilePath()); },
        [](GestureTable& t) {
            EXPECT_FALSE(t.f->Autostart1->isChecked());
            EXPECT_FALSE(QFileInfo::exists(AutostartEntryPath()));
        } },
    { "N25_Help", "Помощь › Справка", MainMenu(&P::N43, &P::N25),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.MessageTexts(), QStringList { "Раздел в разрботке.." });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Справка"));
        } },
    { "N48_WhatsNew", "Помощь › Обновление › Что нового в этой версии",
        SubMenu(&P::N43, &P::N46, &P::N48),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.MessageTexts(),
                QStringList { "1) Исправленна ошибка шифрования;\r\r"
                              "2) Исправлены незначительные ошибки." });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Что нового"));
        } },
    { "N44_About", "Помощь › О программе", MainMenu(&P::N43, &P::N44), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.program->Form7->isVisible());
            t.program->Form7->hide();
        } },

    // The list's pop-up menu, opened with a right click on a row of "Столицы".
    { "N9_Delete", "list menu › Удалить", ListMenu(1, &P::N9),
        [](GestureTable& t) {
            t.Choose(1);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Вы действительно хотите удалить вопрос?" });
            ExpectCapitals(t, { "Франция", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "N16_Copy", "list menu › Копия", ListMenu(2, &P::N16), Capitals(),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "N35_MoveUp", "list menu › Переместить вверх", ListMenu(2, &P::N35), Capitals(),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Испания", "Италия" });
        } },
    { "N34_MoveDown", "list menu › Переместить вниз", ListMenu(0, &P::N34), Capitals(),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Италия", "Франция", "Испания" });
        } },
    { "N22_ResetScore", "list menu › Сбросить счет вопроса", ListMenu(1, &P::N22), Capitals(),
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(1, 1).Sco, 0);
            EXPECT_EQ(t.SavedScore(1, 1), 0);
        } },
    { "N18_CheckAll", "list menu › Отметить все / Снять все", ListMenu(0, &P::N18), Capitals(),
        [](GestureTable& t) {
            // All three were checked, so all are cleared.
            EXPECT_EQ(t.f->Bank.Themes()[1].EnabledCount, 0);
            EXPECT_FALSE(t.f->ListModel->Checked(0));
            EXPECT_EQ(t.SavedChecked(1), 0);
        } },

    // The tree's pop-up menu, opened with a right click on a node.
    { "N10_AddSection", "tree menu › Добавить", TreeMenu(3, &P::N10),
        [](GestureTable& t) { t.dialogs.inputs = { QStringLiteral("Озёра") }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.dialogs.inputBoxes.size(), 1u);
            EXPECT_EQ(t.dialogs.inputBoxes[0].caption, QStringLiteral("Добавление раздела"));
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Реки", "Озёра", "Горы" }));
            EXPECT_EQ(t.f->Bank.Themes()[4].Root, 3);
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 4);
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), Names(t.f->Bank.Themes()));
        } },
    { "N11_RenameSection", "tree menu › Переименовать", TreeMenu(2, &P::N11),
        [](GestureTable& t) { t.dialogs.inputs = { QStringLiteral("Азия") }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.dialogs.inputBoxes.size(), 1u);
            EXPECT_EQ(t.dialogs.inputBoxes[0].value, QStringLiteral("Европа"));
            EXPECT_EQ(Names(t.f->Bank.Themes())[2], QStringLiteral("Азия"));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved())[2], QStringLiteral("Азия"));
        } },
    { "N12_DeleteSection", "tree menu › Удалить", TreeMenu(3, &P::N12),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Yes }; },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Раздел не пуст, удалить раздел?" });
            EXPECT_EQ(
                Names(t.f->Bank.Themes()), (QStringList { "Все", "Столицы", "Европа", "Горы" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            EXPECT_EQ(Names(t.Saved()), Names(t.f->Bank.Themes()));
        } },
    { "N39_MoveSectionUp", "tree menu › Переместить вверх", TreeMenu(4, &P::N39), nullptr,
        [](GestureTable& t) {
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Горы", "Реки" }));
            EXPECT_TRUE(t.InStepWithTheTree());
        } },
    { "N40_MoveSectionDown", "tree menu › Переместить вниз", TreeMenu(2, &P::N40), nullptr,
        [](GestureTable& t) {
            // The leaf leaves "Столицы" and stands before "Горы".
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Реки", "Европа", "Горы" }));
            EXPECT_EQ(t.f->Bank.Themes()[3].Root, 0);
            EXPECT_TRUE(t.InStepWithTheTree());
        } },
    { "N24_ResetSectionScores", "tree menu › Сбросить счет темы", TreeMenu(1, &P::N24), nullptr,
        [](GestureTable& t) {
            for (int question = 0; question < 3; ++question)
                EXPECT_EQ(t.SavedScore(1, question), 0);
            EXPECT_EQ(t.Asked(3, 0).Sco, 4);
        } },
    { "C1_CheckAllInSection", "tree menu › Отметить все / Cнять все", TreeMenu(3, &P::C1), nullptr,
        [](GestureTable& t) {
            // One of two was checked, so both are checked.
            EXPECT_EQ(t.f->Bank.Themes()[3].EnabledCount, 2);
            EXPECT_TRUE(t.Asked(3, 1).Ena);
            EXPECT_EQ(t.SavedChecked(3), 2);
        } },

    // The tray icon's menu, with the catalogue window in the tray.
    { "N29_TrayStart", "tray menu › Старт", TrayMenu(&P::N29),
        [](GestureTable& t) { t.window->MinimiseToTray(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->quizControl->Running());
            EXPECT_EQ(t.f->N29->text(), QStringLiteral("Стоп"));
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_TRUE(t.f->tray->IconShown());
        } },
    { "N28_TrayRestore", "tray menu › Восстановить", TrayMenu(&P::N28),
        [](GestureTable& t) { t.window->MinimiseToTray(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.window->isVisible());
            EXPECT_FALSE(t.f->tray->IconShown());
        } },
    { "N31_TrayExit", "tray menu › Выход", TrayMenu(&P::N31),
        [](GestureTable& t) { t.window->MinimiseToTray(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.program->Ended());
            EXPECT_FALSE(t.f->tray->IconShown());
            EXPECT_EQ(t.Saved(), GestureTable::Catalogue());
        } },

    // The tray menu's "Отложить", with a quiz running in the tray and the clock at 14:20.
    { "SnoozeQuarter_Tray", "tray menu › Отложить › на 15 минут", SnoozeMenu(&P::SnoozeQuarter),
        [](GestureTable& t) { t.QuizInTray(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(), t.Now().addSecs(15 * 60));
            EXPECT_EQ(t.f->Timer1->interval(), 15 * 60 * 1000);
            EXPECT_TRUE(t.f->Timer1->isActive());
            EXPECT_TRUE(t.f->tray->Icon()->toolTip().endsWith(QStringLiteral("отложен до 14:35")));
        } },
    { "SnoozeHour_Tray", "tray menu › Отложить › на 1 час", SnoozeMenu(&P::SnoozeHour),
        [](GestureTable& t) { t.QuizInTray(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(), t.Now().addSecs(60 * 60));
            EXPECT_EQ(t.f->Timer1->interval(), 60 * 60 * 1000);
        } },
    { "SnoozeMorning_Tray", "tray menu › Отложить › до завтра", SnoozeMenu(&P::SnoozeMorning),
        [](GestureTable& t) { t.QuizInTray(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.f->quizControl->SnoozedUntil(),
                QDateTime(QDate(2026, 12, 26), QTime(6, 0), t.Now().timeZone()));
            EXPECT_EQ(t.f->Timer1->interval(), t.Now().msecsTo(t.f->quizControl->SnoozedUntil()));
            EXPECT_TRUE(t.f->tray->Icon()->toolTip().endsWith(QStringLiteral("до 06:00 26.12")));
        } },
    { "SnoozeResume_Tray", "tray menu › Отложить › Продолжить", SnoozeMenu(&P::SnoozeResume),
        [](GestureTable& t) {
            t.QuizInTray();
            t.f->quizControl->SnoozeClick(SnoozeLength::Hour);
        },
        [](GestureTable& t) {
            EXPECT_FALSE(t.f->quizControl->Snoozed());
            EXPECT_EQ(t.f->Timer1->interval(), 300000);
            EXPECT_TRUE(t.f->Timer1->isActive());
            EXPECT_FALSE(t.f->SnoozeResume->isVisible());
        } },

    // The tool bar, with a row of "Столицы" chosen.
    { "ToolButton3_Delete", "tool button \"Удалить вопрос\"", ToolButton(&P::ToolButton3),
        [](GestureTable& t) {
            RowOf(0)(t);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "Вы действительно хотите удалить вопрос?" });
            ExpectCapitals(t, { "Италия", "Испания" });
            EXPECT_TRUE(t.Written());
        } },
    { "ToolButton4_Copy", "tool button \"Копия вопроса\"", ToolButton(&P::ToolButton4), RowOf(1),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Италия" });
            EXPECT_TRUE(t.Written());
        } },
    { "ToolButton6_MoveUp", "tool button \"Переместить вопрос вверх\"", ToolButton(&P::ToolButton6),
        RowOf(2),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Испания", "Италия" });
        } },
    { "ToolButton7_MoveDown", "tool button \"Переместить вопрос вниз\"",
        ToolButton(&P::ToolButton7), RowOf(1),
        [](GestureTable& t) {
            ExpectCapitals(t, { "Франция", "Испания", "Италия" });
        } },
    { "ToolButton9_ResetScore", "tool button \"Сбросить счет вопроса\"",
        ToolButton(&P::ToolButton9), RowOf(2),
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(1, 2).Sco, 0);
            EXPECT_EQ(t.SavedScore(1, 2), 0);
        } },
    { "ToolButton10_Several", "tool button \"Несколько вопросов\"", ToolButton(&P::ToolButton10),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            ASSERT_EQ(t.MessageTexts(), QStringList { "Функция в разработке.." });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Справка"));
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
        } },

    // Keys.
    { "CtrlF_Search", "Ctrl+F", Key(&P::ListView1, Qt::Key_F, Qt::ControlModifier), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->CoolBar1->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), t.f->SearchEd);
        } },
    { "F10_FirstMenu", "F10", Key(&P::ListView1, Qt::Key_F10), nullptr,
        [](GestureTable& t) { EXPECT_TRUE(t.PopupOpen(t.f->N1)); } },
    { "Alt_FirstMenu", "Alt alone", Key(&P::ListView1, Qt::Key_Alt, Qt::AltModifier), nullptr,
        [](GestureTable& t) { EXPECT_TRUE(t.PopupOpen(t.f->N1)); } },
    { "Enter_SearchEd", "Enter in the search field", Key(&P::SearchEd, Qt::Key_Return),
        [](GestureTable& t) {
            t.OpenSearchBar();
            TypeText(t.f->SearchEd, QStringLiteral("рим"));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->view.SearchMode);
            EXPECT_EQ(t.Listed(), QStringList { "Италия" });
            EXPECT_EQ(t.f->StatusBar1->PanelText(1), QStringLiteral("Вопросов: 1"));
            EXPECT_EQ(t.FieldColour(), QColor(215, 255, 215));
            EXPECT_EQ(t.f->SearchEd->text(), QStringLiteral("рим"));
        } },
    { "AnyKey_SearchEd", "another key in the coloured search field", Key(&P::SearchEd, Qt::Key_X),
        [](GestureTable& t) {
            t.Find(QStringLiteral("нет такого"));
            ASSERT_EQ(t.FieldColour(), QColor(255, 215, 215));
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.FieldColour(), WindowColour());
            EXPECT_EQ(t.f->SearchEd->text(), QStringLiteral("нет такогоx"));
        } },
    { "MenuKey_TreeView1", "the Menu key on the tree", MenuKeyOn(&P::TreeView1),
        [](GestureTable& t) {
            t.Choose(2);
            // The pointer rests over another node: the keyboard's menu is the current section's.
            PointerMove(t.f->TreeView1->viewport(), NodePoint(*t.f, 3));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->PopupMenu2->isVisible());
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 2);
            EXPECT_TRUE(t.f->N11->isEnabled());
            t.f->PopupMenu2->hide();
        } },
    { "ShiftF10_TreeView1", "Shift+F10 on the tree",
        Key(&P::TreeView1, Qt::Key_F10, Qt::ShiftModifier),
        [](GestureTable& t) {
            t.Choose(2);
            PointerMove(t.f->TreeView1->viewport(), NodePoint(*t.f, 3));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->PopupMenu2->isVisible());
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 2);
            t.f->PopupMenu2->hide();
        } },
    { "MenuKey_ListView1", "the Menu key on the list", MenuKeyOn(&P::ListView1), RowOf(1),
        [](GestureTable& t) { t.ExpectListMenuAtRow(1); } },
    { "ShiftF10_ListView1", "Shift+F10 on the list",
        Key(&P::ListView1, Qt::Key_F10, Qt::ShiftModifier), RowOf(1),
        [](GestureTable& t) { t.ExpectListMenuAtRow(1); } },
    // The tree and the list under the mouse.
    { "TreeView1_Click", "a click on a section's node",
        { "a click on the node", [](GestureTable& t) { ASSERT_TRUE(ClickNode(*t.f, 3)); } },
        nullptr,
        [](GestureTable& t) {
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 3);
            EXPECT_EQ(t.Listed(), (QStringList { "Волга", "Нил" }));
            EXPECT_EQ(t.f->StatusBar1->PanelText(1), QStringLiteral("Вопросов: 2"));
            EXPECT_TRUE(t.f->N11->isEnabled());
        } },
    { "TreeView1_CurrentAfterSearch", "a click on the current section's node after a search",
        { "a click on the node", [](GestureTable& t) { ASSERT_TRUE(ClickNode(*t.f, 1)); } },
        [](GestureTable& t) {
            t.Choose(1);
            t.Find(QStringLiteral("а"));
            ASSERT_TRUE(t.f->view.SearchMode);
        },
        [](GestureTable& t) {
            EXPECT_FALSE(t.f->view.SearchMode);
            ExpectCapitals(t, { "Франция", "Италия", "Испания" });
            EXPECT_EQ(t.FieldColour(), WindowColour());
        } },
    { "TreeView1_Drag", "a section's node dragged onto another",
        { "press, move and release with the mouse",
            [](GestureTable& t) {
                QWidget* viewport = t.f->TreeView1->viewport();
                PointerMove(viewport, NodePoint(*t.f, 3));
                PointerPress(viewport, NodePoint(*t.f, 3));
                for (const QPoint& at : { NodePoint(*t.f, 3, 6), NodePoint(*t.f, 2),
                         NodePoint(*t.f, 1), NodePoint(*t.f, 1, 3) })
                    PointerMove(viewport, at);
                PointerRelease(viewport, NodePoint(*t.f, 1, 3));
            } },
        nullptr,
        [](GestureTable& t) {
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Реки", "Столицы", "Европа", "Горы" }));
            EXPECT_TRUE(t.InStepWithTheTree());
            // The dragged section became current when the drag began, and stays so.
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 1);
            EXPECT_EQ(t.Listed(), (QStringList { "Волга", "Нил" }));
            EXPECT_FALSE(t.Written());
        } },
    { "Escape_TreeDrag", "Escape during a drag", Key(&P::TreeView1, Qt::Key_Escape),
        [](GestureTable& t) {
            t.Choose(2);
            QWidget* viewport = t.f->TreeView1->viewport();
            PointerMove(viewport, NodePoint(*t.f, 3));
            PointerPress(viewport, NodePoint(*t.f, 3));
            for (const QPoint& at :
                { NodePoint(*t.f, 3, 6), NodePoint(*t.f, 1), NodePoint(*t.f, 1, 3) })
                PointerMove(viewport, at);
        },
        [](GestureTable& t) {
            // The hand moves on with the button still down and lets go where the drop would
            // have been: nothing moves.
            QWidget* viewport = t.f->TreeView1->viewport();
            PointerMove(viewport, NodePoint(*t.f, 2));
            PointerMove(viewport, NodePoint(*t.f, 1, 3));
            PointerRelease(viewport, NodePoint(*t.f, 1, 3));
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
            EXPECT_TRUE(t.InStepWithTheTree());
            // The dragged section, current since the drag began, stays so: the list shows it
            // and its node is the only one highlighted.
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 3);
            EXPECT_EQ(t.Listed(), (QStringList { "Волга", "Нил" }));
            EXPECT_EQ(
                t.f->TreeView1->selectedItems(), QList<TTreeNode*> { t.f->TreeView1->Node(3) });
        } },
    { "ListView1_Click", "a click on a row",
        { "a click on the row", [](GestureTable& t) { ASSERT_TRUE(ClickRow(*t.f, 1)); } },
        Capitals(),
        [](GestureTable& t) {
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 1);
            EXPECT_TRUE(t.f->N9->isEnabled());
            EXPECT_EQ(t.f->N7->ImageIndex(), MenuImage::Delete);
            EXPECT_TRUE(t.f->N35->isEnabled());
            EXPECT_EQ(t.f->N37->ImageIndex(), MenuImage::MoveUp);
            EXPECT_TRUE(t.f->N34->isEnabled());
        } },
    { "ListView1_ClickOnAHit", "a click on a search hit",
        { "a click on the row", [](GestureTable& t) { ASSERT_TRUE(ClickRow(*t.f, 0)); } },
        [](GestureTable& t) {
            t.Find(QStringLiteral("вена"));
            ASSERT_EQ(t.Listed(), QStringList { "Австрия" });
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.f->view.HitSection, 2);
            EXPECT_EQ(TTreeView::StateImage(t.f->TreeView1->Node(2)), TreeMark::SearchHit);
        } },
    { "ListView1_CheckBox", "a click on a row's check box",
        { "a click on the check box",
            [](GestureTable& t) { ASSERT_TRUE(ClickRowCheckBox(*t.f, 0)); } },
        Capitals(),
        [](GestureTable& t) {
            EXPECT_FALSE(t.Asked(1, 0).Ena);
            EXPECT_EQ(t.f->Bank.Themes()[1].EnabledCount, 2);
            EXPECT_FALSE(t.f->ListModel->Checked(0));
            EXPECT_FALSE(t.Written());
        } },
    { "ListView1_ScoreHeader", "the list's header \"Счет\"", HeaderSection(2),
        [](GestureTable& t) { t.dialogs.answers = { QMessageBox::Ok }; },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(),
                QStringList { "Интервал таймера: 0:5\rТаймер: отключен\rПрограмм из списка: нет"
                              "\rПолноэкранное окно: нет\rПростой клавиатуры и мыши: неизвестен"
                              "\rОпрос: остановлен" });
        } },
    { "Splitter1_Drag", "the splitter between the tree and the list dragged",
        { "press, move and release with the mouse",
            [](GestureTable& t) {
                QWidget* handle = t.f->Splitter1->handle(1);
                const QPoint grip = handle->rect().center();
                PointerMove(handle, grip);
                PointerPress(handle, grip);
                PointerMove(handle, grip + QPoint(20, 0));
                PointerMove(handle, grip + QPoint(40, 0));
                PointerRelease(handle, grip + QPoint(40, 0));
            } },
        nullptr,
        [](GestureTable& t) {
            const int tree = Form1Inside::TreeWidth(*t.window);
            EXPECT_NEAR(tree, 201, 1);
            EXPECT_EQ(t.f->StatusBar1->PanelWidth(0), tree + 2);
        } },
    { "TForm1_Resize", "the catalogue window resized",
        { "the window system's new size for the window",
            [](GestureTable& t) {
                QWindow* frame = t.window->windowHandle();
                frame->resize(900, frame->height());
                ASSERT_TRUE(
                    QTest::qWaitFor([&t] { return t.window->width() == 900; }, EventWaitMs));
            } },
        nullptr,
        [](GestureTable& t) {
            // The search bar keeps its distances from the right edge.
            EXPECT_EQ(t.f->SearchEd->width(), 810);
            EXPECT_EQ(t.f->BitBtn1->x(), 852);
        } },

    // The search bar's own controls.
    { "BitBtn1_Find", "the search button", Click(&P::BitBtn1, QPoint(16, 16)),
        [](GestureTable& t) {
            t.OpenSearchBar();
            TypeText(t.f->SearchEd, QStringLiteral("мадрид"));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->view.SearchMode);
            EXPECT_EQ(t.Listed(), QStringList { "Испания" });
        } },
    { "Panel1_Width", "a click on the panel left of the search field",
        Click(&P::Panel1, QPoint(10, 4)), [](GestureTable& t) { t.OpenSearchBar(); },
        [](GestureTable& t) { EXPECT_EQ(t.f->Panel1->width(), 23); } },
    { "CheckBox1_InSection", "\" искать в выбранном разделе\"", Mark(&P::CheckBox1),
        [](GestureTable& t) {
            t.Choose(2);
            t.OpenSearchBar();
            TypeText(t.f->SearchEd, QStringLiteral("а"));
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.f->CheckBox1->isChecked());
            // The next search looks in the chosen section only.
            PressKey(t.f->SearchEd, Qt::Key_Return);
            EXPECT_EQ(t.Listed(), QStringList { "Австрия" });
        } },

    // The catalogue window's close button.
    { "TForm1_Close", "the catalogue window's close button",
        { "the window manager's close", [](GestureTable& t) { CloseByWindowManager(t.window); } },
        nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(t.program->Ended());
            EXPECT_FALSE(t.window->isVisible());
            EXPECT_EQ(t.Saved(), GestureTable::Catalogue());
        } },

    // The quiz window, while its question "корень" (answer "root") is up.
    { "Memo1_RightAnswer", "the answer typed", Answer("root", true),
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(0, 0).Sco, 1);
            // The close timer closed the window, and its refresh saved the score.
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.SavedScore(0, 0), 1);
        } },
    { "Memo1_QuestionText", "the question's own text typed (giving up)", Answer("корень"),
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(0, 0).Sco, -1);
            EXPECT_EQ(t.QuizWindow().RichEdit1->toPlainText(), QStringLiteral("root"));
            EXPECT_FALSE(t.quizWindowClosed);
            EXPECT_FALSE(t.Written());
        } },
    { "Memo1_Leave", "\"выход\" typed after giving up", Answer("выход"),
        [](GestureTable& t) {
            t.StartQuiz();
            t.inShowing = [](TForm3& asked) { TypeText(asked.Memo1, QStringLiteral("корень")); };
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.SavedScore(0, 0), -1);
        } },
    { "TForm3_Close", "the quiz window's close button",
        { "the window manager's close while the question is up",
            [](GestureTable& t) {
                t.AskAndDo([](TForm3& asked) { CloseByWindowManager(&asked); });
            } },
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.Asked(0, 0).Sco, 0);
            EXPECT_FALSE(t.Written());
            // The next period began when the window closed.
            EXPECT_TRUE(t.f->Timer1->isActive());
        } },
    { "RichEdit1_Click", "a click on the question box",
        { "a click on the question box while the question is up",
            [](GestureTable& t) {
                t.AskAndDo([](TForm3& asked) {
                    PointerClick(asked.RichEdit1->viewport(), QPoint(20, 10));
                });
            } },
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            // The answer box keeps the keyboard.
            EXPECT_EQ(t.focusInShowing, t.QuizWindow().Memo1);
        } },

    // The settings dialog: "Настройки", then its controls, each on its page of the dialog
    // opened through that item and worked while it is up.
    { "N15_Settings", "Опрос › Настройки", MainMenu(&P::N13, &P::N15),
        [](GestureTable& t) {
            // The start-up's rules left Apply on; the showing switches it off.
            t.SettingsDialog().CheckBox3->setChecked(true);
            t.dialogs.onModal = [&t](QWidget& shown) {
                QTimer::singleShot(0, &shown, [&t, &shown] {
                    t.settingsUp = QTest::qWaitForWindowExposed(&shown)
                        && QApplication::activeModalWidget() == &shown && !t.SettingsChanged()
                        && t.SettingsDialog().Record == t.Live();
                    const QPoint offset
                        = shown.frameGeometry().center() - t.window->frameGeometry().center();
                    t.settingsUp = t.settingsUp && offset.manhattanLength() <= 2;
                    EXPECT_TRUE(PressButton(*t.SettingsDialog().BitBtn2));
                });
                return SystemDialogs().ShowModal(shown);
            };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.dialogs.modalWindows, QStringList { "TForm4" });
            // Up, modal, centred over the catalogue window, its snapshot taken, Apply off.
            EXPECT_TRUE(t.settingsUp);
            EXPECT_FALSE(t.SettingsDialog().isVisible());
        } },
    { "TForm4_RadioButton1", "settings › \"каждые\"", Mark(&TForm4::RadioButton1),
        SettingsPage(0, [](TForm4& dialog) { dialog.RadioButton2->setChecked(true); }),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsDialog().RadioButton1->isChecked());
            EXPECT_TRUE(t.SettingsDialog().DateTimePicker1->isEnabled());
            EXPECT_FALSE(t.SettingsDialog().DateTimePicker2->isEnabled());
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().FixedPeriod);
        } },
    { "TForm4_RadioButton2", "settings › \"случайный от … до\"", Mark(&TForm4::RadioButton2),
        SettingsPage(0),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().DateTimePicker1->isEnabled());
            EXPECT_TRUE(t.SettingsDialog().DateTimePicker2->isEnabled());
            EXPECT_TRUE(t.SettingsDialog().DateTimePicker3->isEnabled());
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_FALSE(t.Live().FixedPeriod);
        } },
    { "TForm4_RadioButton3", "settings › \"по порядку\"", Mark(&TForm4::RadioButton3),
        SettingsPage(0,
            [](TForm4& dialog) {
                dialog.RadioButton4->setChecked(true);
                dialog.CheckBox2->setChecked(true);
            }),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().CheckBox2->isEnabled());
            EXPECT_FALSE(t.SettingsDialog().CheckBox2->isChecked());
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().InOrder);
        } },
    { "TForm4_RadioButton4", "settings › \"случайные\"", Mark(&TForm4::RadioButton4),
        SettingsPage(0),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsDialog().CheckBox2->isEnabled());
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_FALSE(t.Live().InOrder);
        } },
    { "TForm4_CheckBox1", "settings › \"При старте опроса сворачивать окно в трей\"",
        Mark(&TForm4::CheckBox1), SettingsPage(0),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_FALSE(t.Live().TrayOnStart);
        } },
    { "TForm4_CheckBox2", "settings › \"без повторов\"", Mark(&TForm4::CheckBox2),
        SettingsPage(0, [](TForm4& dialog) { dialog.RadioButton4->setChecked(true); }),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().NoRepeats);
        } },
    { "TForm4_CheckBox3", "settings › Режим › \"повторять вопрос пока нет верного ответа\"",
        Mark(&TForm4::CheckBox3), SettingsPage(1),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().RepeatUntilRight);
        } },
    { "TForm4_CheckBox4", "settings › Режим › \"приоритет вопросов с низким счетом\"",
        Mark(&TForm4::CheckBox4), SettingsPage(1),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().LowScoreFirst);
        } },
    { "TForm4_Button1", "settings › Условия › \"Тест\"", Press(&TForm4::Button1),
        SettingsPage(2, nullptr,
            [](GestureTable& t) {
                TypeText(t.SettingsDialog().Edit1, QStringLiteral("memoral-no-such-program"));
                t.dialogs.answers = { QMessageBox::Ok };
            }),
        [](GestureTable& t) {
            ASSERT_EQ(t.MessageTexts(),
                QStringList { "Программа memoral-no-such-program.exe - не запущена" });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Information"));
            EXPECT_EQ(
                t.SettingsDialog().Edit1->text(), QStringLiteral("memoral-no-such-program.exe"));
            EXPECT_FALSE(t.SettingsChanged());
        } },
    // 0:00:00 is turned into 0:00:01.
    { "TForm4_DateTimePicker1", "settings › the picker after \"каждые\"",
        PickerStep(&TForm4::DateTimePicker1, QDateTimeEdit::SecondSection, Qt::Key_Down),
        SettingsPage(0, PickerAt(&TForm4::DateTimePicker1, TimeValue(0, 0, 1))),
        GuardedTo(&memoral::Settings::Period, 1) },
    // Up to the maximum, 0:05:00: one second before it.
    { "TForm4_DateTimePicker2", "settings › the picker \"минимум\"",
        PickerStep(&TForm4::DateTimePicker2, QDateTimeEdit::MinuteSection, Qt::Key_Up),
        SettingsPage(0, PickerAt(&TForm4::DateTimePicker2, TimeValue(0, 4, 0))),
        GuardedTo(&memoral::Settings::PeriodMin, 299) },
    // Down to the minimum, 0:01:00: one second after it.
    { "TForm4_DateTimePicker3", "settings › the picker \"максимум\"",
        PickerStep(&TForm4::DateTimePicker3, QDateTimeEdit::MinuteSection, Qt::Key_Down),
        SettingsPage(0, PickerAt(&TForm4::DateTimePicker3, TimeValue(0, 2, 0))),
        GuardedTo(&memoral::Settings::PeriodMax, 61) },
    // 0:00:30 is turned into 0:01:00.
    { "TForm4_DateTimePicker4", "settings › Условия › the picker after \"Проверять через\"",
        PickerStep(&TForm4::DateTimePicker4, QDateTimeEdit::MinuteSection, Qt::Key_Down),
        SettingsPage(2, PickerAt(&TForm4::DateTimePicker4, TimeValue(0, 1, 30))),
        GuardedTo(&memoral::Settings::CheckEvery, 60) },
    { "TForm4_Button2", "settings › Условия › \"Добавить\"", Press(&TForm4::Button2),
        NotepadTyped(), NotepadAdded() },
    // The dialog stays: no default button takes the key.
    { "TForm4_Edit1_Enter", "settings › Условия › Enter in the program field",
        KeyIn(&TForm4::Edit1, Qt::Key_Return), NotepadTyped(), NotepadAdded() },
    { "TForm4_Button3", "settings › Условия › \"Изменить\"", Press(&TForm4::Button3), CalcChosen(),
        [](GestureTable& t) {
            EXPECT_TRUE(t.ListedPrograms().isEmpty());
            EXPECT_EQ(t.SettingsDialog().Edit1->text(), QStringLiteral("calc.exe"));
            EXPECT_TRUE(t.SettingsChanged());
        } },
    { "TForm4_Button4", "settings › Условия › \"Удалить\"", Press(&TForm4::Button4), CalcChosen(),
        [](GestureTable& t) {
            EXPECT_TRUE(t.ListedPrograms().isEmpty());
            EXPECT_TRUE(t.SettingsDialog().Edit1->text().isEmpty());
            EXPECT_TRUE(t.SettingsChanged());
        } },
    { "TForm4_BitBtn1", "settings › \"ОК\"", Press(&TForm4::BitBtn1),
        SettingsPage(0, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox1)); }),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_FALSE(t.SettingsChanged());
            EXPECT_FALSE(t.Live().TrayOnStart);
            EXPECT_TRUE(t.SettingsFileHolds(false));
            Sections spare;
            LoadBankFile(t.FilePath(QStringLiteral("questions.saq")), spare);
            EXPECT_EQ(spare, GestureTable::Catalogue());
        } },
    { "TForm4_BitBtn2", "settings › \"Отмена\"", Press(&TForm4::BitBtn2),
        SettingsPage(2, nullptr,
            [](GestureTable& t) {
                TypeText(t.SettingsDialog().Edit1, QStringLiteral("notepad\n"));
                ASSERT_TRUE(ChoosePage(t.SettingsDialog(), 0));
                ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox1));
            }),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_EQ(t.Live(), t.atShowing);
            EXPECT_EQ(t.ListedPrograms(), t.listAtShowing);
            EXPECT_FALSE(t.FileExists(QStringLiteral("settings.ini")));
        } },
    { "TForm4_BitBtn3", "settings › \"Применить\"", Press(&TForm4::BitBtn3),
        SettingsPage(0, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox1)); }),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsDialog().isVisible());
            EXPECT_FALSE(t.SettingsChanged());
            EXPECT_TRUE(t.SettingsFileHolds(false));
        } },
    { "TForm4_Close", "settings › the dialog's close button",
        { "the window manager's close",
            [](GestureTable& t) { CloseByWindowManager(&t.SettingsDialog()); } },
        SettingsPage(1, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox4)); }),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_EQ(t.Live(), t.atShowing);
        } },
    { "TForm4_Escape", "settings › Escape", KeyIn(&TForm4::CheckBox3, Qt::Key_Escape),
        SettingsPage(1, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox3)); }),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_EQ(t.Live(), t.atShowing);
        } },

    // "Помощь" › "Обновление" › "Проверить обновление": nothing to ask, nothing shown.
    { "N45_CheckUpdate", "Помощь › Обновление › Проверить обновление",
        SubMenu(&P::N43, &P::N46, &P::N45), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(QTest::qWaitFor(
                [] { return TThrLoad::Living() == 0 && TThrLoad::Current() == nullptr; },
                EventWaitMs));
            EXPECT_TRUE(t.dialogs.messages.empty());
            EXPECT_FALSE(t.program->Ended());
        } },

    // The developer window's buttons. Its menu item "Разработка" (N53) is never visible, so
    // no gesture opens the window; it is shown as that item would show it.
    { "TF5_Btn1", "developer window › \"Btn1\"", DeveloperButton(&TF5::Btn1),
        [](GestureTable& t) { t.ShowDeveloperWindow(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.program->F5->M1->toPlainText(), QStringLiteral("M1\nhello"));
            t.program->F5->hide();
        } },
    { "TF5_Btn2", "developer window › \"Btn2\"", DeveloperButton(&TF5::Btn2),
        [](GestureTable& t) { t.ShowDeveloperWindow(); },
        [](GestureTable& t) {
            // The code of "E", the first letter of "Edt1".
            EXPECT_EQ(t.program->F5->M1->toPlainText(), QStringLiteral("M1\n69"));
            t.program->F5->hide();
        } },

    { "N51_Print", "Файл › Печать", MainMenu(&P::N1, &P::N51), Capitals(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.Lbl1->text(), QStringLiteral("Страниц: 1"));
            EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
            EXPECT_EQ(window.ListRows().size(), 3u);
            window.hide();
        } },
    { "TForm9_Button4", "print window › \"Печать\"", Press(&TForm9::Button4),
        [](GestureTable& t) {
            PrintWindowOn()(t);
            t.printers.choices = { {} };
        },
        [](GestureTable& t) {
            // The print dialog, then the job, with no question on the way.
            EXPECT_EQ(t.printers.asked.size(), 1u);
            EXPECT_TRUE(t.MessageTexts().isEmpty());
            EXPECT_EQ(PdfPageCount(t.FilePath(QStringLiteral("job.pdf"))), 1);
            PrintWindow(t).hide();
        } },
    { "TForm9_Btn2", "print window › \">\"", Press(&TForm9::Btn2), PrintWindowOn(true),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_GE(window.PageCount, 2);
            EXPECT_EQ(window.CurrentPage, 2);
            EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 2"));
            window.hide();
        } },
    { "TForm9_Btn1", "print window › \"<\"", Press(&TForm9::Btn1), PrintWindowOn(true, 1),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_EQ(window.CurrentPage, 1);
            EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
            window.hide();
        } },
    { "TForm9_Button1", "print window › \"Button1\"", Press(&TForm9::Button1), PrintWindowOn(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            const QStringList log = t.program->F5->M1->toPlainText().split(QLatin1Char('\n'));
            ASSERT_GE(log.size(), 2);
            EXPECT_EQ(log[log.size() - 2], QStringLiteral("область печати:"));
            EXPECT_EQ(log.back(), QStringLiteral("w > %1; h > %2").arg(window.W).arg(window.H));
            EXPECT_GT(window.W, 0);
            window.hide();
        } },

    // ---- The print window's additions. ----
    { "TForm9_FitButton", "print window › \"По размеру страницы\"", Press(&TForm9::FitButton),
        PrintWindowZoomed(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_TRUE(window.FitButton->isChecked());
            EXPECT_LE(window.Img1->height(), window.ScrollBox1->maximumViewportSize().height());
            EXPECT_LT(window.Zoom(), 1.5);
            window.hide();
        } },
    { "TForm9_ZoomInButton", "print window › \"+\"", Press(&TForm9::ZoomInButton),
        PrintWindowZoomed(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("200 %"));
            EXPECT_FALSE(window.FitButton->isChecked());
            window.hide();
        } },
    { "TForm9_ZoomOutButton", "print window › \"−\"", Press(&TForm9::ZoomOutButton),
        PrintWindowZoomed(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("125 %"));
            window.hide();
        } },
    { "TForm9_StopCheck", "print window › \"Останавливаться после каждой страницы\"",
        Tick(&TForm9::StopCheck), PrintWindowOn(true),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_TRUE(window.StopCheck->isChecked());
            // Printing now stops after each page.
            t.printers.choices = { {} };
            t.dialogs.answers.assign(static_cast<std::size_t>(window.PageCount), QMessageBox::Ok);
            window.Button4->click();
            EXPECT_EQ(t.MessageTexts(), QStringList(window.PageCount, "сдед. страница"));
            window.hide();
        } },
    { "TForm9_CloseButton", "print window › \"Закрыть\"", Press(&TForm9::CloseButton),
        PrintWindowOn(), [](GestureTable& t) { EXPECT_FALSE(PrintWindow(t).isVisible()); } },
    { "TForm9_Escape", "print window › Escape", PrintWindowKey(Qt::Key_Escape), PrintWindowOn(),
        [](GestureTable& t) { EXPECT_FALSE(PrintWindow(t).isVisible()); } },
    // ---- End of the print window's additions. ----

    // The question editor, opened by "Новый" and "Изменить" from the list's menu, the main
    // menu and the tool bar; its commit is made in it.
    { "Y1_New", "list menu › Новый", ListMenu(0, &P::Y1), NewQuestionTyped(), ExpectNewQuestion },
    { "N5_New", "Вопрос › Новый", MainMenu(&P::N4, &P::N5), NewQuestionTyped(), ExpectNewQuestion },
    { "ToolButton1_New", "tool button \"Новый вопрос\"", ToolButton(&P::ToolButton1),
        NewQuestionTyped(), ExpectNewQuestion },
    { "N8_Edit", "list menu › Изменить", ListMenu(1, &P::N8), AnswerChanged(Capitals()),
        ExpectAnswerChanged },
    { "N6_Edit", "Вопрос › Изменить", MainMenu(&P::N4, &P::N6), AnswerChanged(RowOf(1)),
        ExpectAnswerChanged },
    { "ToolButton2_Edit", "tool button \"Изменить вопрос\"", ToolButton(&P::ToolButton2),
        AnswerChanged(RowOf(1)), ExpectAnswerChanged },

    // The editor's own controls.
    { "TForm2_BitBtn1", "editor › \"Добавить\"",
        EditorGesture("a click on the button with the mouse",
            [](GestureTable&, TForm2& editor) { ClickMiddle(editor.BitBtn1); }),
        EditorHolds("Германия", "Берлин"),
        [](GestureTable& t) {
            EXPECT_FALSE(t.program->Form2->isVisible());
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
            EXPECT_TRUE(t.Written());
        } },
    { "TForm2_SpeedButton1", "editor › \"Зашифровать\" of the question",
        EditorButton(&TForm2::SpeedButton1),
        Both(EditorHolds("вопрос", "ответ"), PasswordGiven(true)),
        [](GestureTable& t) {
            EXPECT_EQ(t.boxes.first, EncipherText(Utf8ToCp1251("вопрос"), "secret1"));
            EXPECT_EQ(t.boxes.second, Utf8ToCp1251("ответ"));
        } },
    { "TForm2_SpeedButton2", "editor › \"Зашифровать\" of the answer",
        EditorButton(&TForm2::SpeedButton2),
        Both(EditorHolds("вопрос", "ответ"), PasswordGiven(true)),
        [](GestureTable& t) {
            EXPECT_EQ(t.boxes.first, Utf8ToCp1251("вопрос"));
            EXPECT_EQ(t.boxes.second, EncipherText(Utf8ToCp1251("ответ"), "secret1"));
        } },
    { "TForm2_SpeedButton3", "editor › \"Расшифровать\" of the question",
        EditorButton(&TForm2::SpeedButton3),
        Both(EditorHoldsEnciphered(true), PasswordGiven(false)),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("секрет", "ответ")); } },
    { "TForm2_SpeedButton4", "editor › \"Расшифровать\" of the answer",
        EditorButton(&TForm2::SpeedButton4),
        Both(EditorHoldsEnciphered(false), PasswordGiven(false)),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("вопрос", "секрет")); } },
    { "TForm2_SpeedButton5", "editor › \"Поменять местами\"", EditorButton(&TForm2::SpeedButton5),
        EditorHolds("вопрос", "ответ\nв две строки"),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("ответ\r\nв две строки", "вопрос")); } },
    { "TForm2_Drag", "editor › text dragged from the question box into the answer box",
        EditorGesture("press on the selection, move and release over the answer box",
            [](GestureTable&, TForm2& editor) {
                PressMoveRelease(*editor.QueEd, 1, *editor.AnsEd, 1);
            }),
        [](GestureTable& t) {
            EditorHolds("abc def", "xy")(t);
            // "abc" selected with the mouse.
            t.inEditor = [typed = t.inEditor](TForm2& editor) {
                typed(editor);
                SelectWithMouse(*editor.QueEd, 0, 3);
            };
        },
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes(" def", "xabcy")); } },
    { "TForm2_Close", "the editor's close button",
        EditorGesture("the window manager's close",
            [](GestureTable&, TForm2& editor) { CloseByWindowManager(&editor); }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            EXPECT_FALSE(t.program->Form2->isVisible());
            EXPECT_EQ(t.program->Form2->QueEd->Text(), "");
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
            EXPECT_FALSE(t.Written());
        } },

    // The password dialog, asked for by the editor's cipher buttons.
    { "TForm8_BitBtn1", "password dialog › \"Принять\" of a new password",
        PasswordGesture("the password typed twice, then a click on the button",
            &TForm2::SpeedButton2,
            [](TForm8& dialog) { SetPassword(dialog, QStringLiteral("secret1")); }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            EXPECT_EQ(t.boxes.second, EncipherText(Utf8ToCp1251("ответ"), "secret1"));
        } },
    { "Enter_TForm8Edit2", "Enter in the password dialog's second field",
        PasswordGesture("the password typed twice, the second time ending with Enter",
            &TForm2::SpeedButton1,
            [](TForm8& dialog) {
                TypeText(dialog.Edit1, QStringLiteral("secret1"));
                TypeText(dialog.Edit2, QStringLiteral("secret1\n"));
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            EXPECT_EQ(t.boxes.first, EncipherText(Utf8ToCp1251("вопрос"), "secret1"));
        } },
    { "TForm8_BitBtn2", "password dialog › \"Принять\" of a password entered",
        PasswordGesture("the password typed, then a click on the button", &TForm2::SpeedButton4,
            [](TForm8& dialog) { EnterPassword(dialog, QStringLiteral("secret1")); }),
        EditorHoldsEnciphered(false),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("вопрос", "секрет")); } },
    { "Enter_TForm8Edit1", "Enter in the password dialog's field",
        PasswordGesture("the password typed, ending with Enter", &TForm2::SpeedButton3,
            [](TForm8& dialog) { TypeText(dialog.Edit1, QStringLiteral("secret1\n")); }),
        EditorHoldsEnciphered(true),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("секрет", "ответ")); } },
    { "TForm8_Close", "the password dialog's close button",
        PasswordGesture("the window manager's close", &TForm2::SpeedButton2,
            [](TForm8& dialog) {
                TypeText(dialog.Edit1, QStringLiteral("secret1"));
                CloseByWindowManager(&dialog);
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            EXPECT_EQ(t.boxes, t.Boxes("вопрос", "ответ"));
            EXPECT_TRUE(t.program->Form8->Edit1->text().isEmpty());
        } },

    // The viewer.
    { "ListView1_DoubleClick", "a double click on a row",
        { "a double click on the row",
            [](GestureTable& t) { ASSERT_TRUE(DoubleClickRow(*t.f, 1)); } },
        Capitals(),
        [](GestureTable& t) {
            EXPECT_TRUE(t.Viewer().isVisible());
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Италия"));
            EXPECT_EQ(t.Viewer().Memo2->Text(), Utf8ToCp1251("Рим"));
            t.Viewer().hide();
        } },
    { "N54_Viewer", "list menu › Окно просмотра", ListMenu(0, &P::N54), Capitals(),
        [](GestureTable& t) {
            EXPECT_TRUE(t.Viewer().isVisible());
            EXPECT_EQ(t.Viewer().Memo1->Text(), "");
            t.Viewer().hide();
        } },
    { "TForm6_SpeedButton1", "viewer › \"Расшифровать\" of the question",
        ViewerButton(&TForm6::SpeedButton1), Both(ViewerShows(1), PasswordGiven(false)),
        [](GestureTable& t) {
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Килиманджаро"));
            EXPECT_TRUE(t.Viewer().Panel2->isHidden());
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
            t.Viewer().hide();
        } },
    { "TForm6_SpeedButton2", "viewer › \"Расшифровать\" of the answer",
        ViewerButton(&TForm6::SpeedButton2), Both(ViewerShows(0), PasswordGiven(false)),
        [](GestureTable& t) {
            EXPECT_EQ(t.Viewer().Memo2->Text(), Utf8ToCp1251("Непал"));
            EXPECT_TRUE(t.Viewer().Panel4->isHidden());
            EXPECT_FALSE(t.Written());
            t.Viewer().hide();
        } },
    { "TForm6_Close", "the viewer's close button",
        { "the window manager's close",
            [](GestureTable& t) { CloseByWindowManager(&t.Viewer()); } },
        ViewerShows(0),
        [](GestureTable& t) {
            EXPECT_FALSE(t.Viewer().isVisible());
            // Only hidden: "Окно просмотра" shows it as it was.
            t.f->N54->trigger();
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Эверест"));
            t.Viewer().hide();
        } },

};

TEST_P(GestureTable, TheGestureReachesItsCommand)
{
    const EntryPoint& entry = GetParam();
    SCOPED_TRACE(std::string(entry.caption) + ": " + entry.gesture.how);
    if (entry.arrange)
        entry.arrange(*this);
    ASSERT_FALSE(HasFatalFailure());
    const auto makeAndCheck = [&] {
        entry.gesture.make(*this);
        ASSERT_FALSE(HasFatalFailure());
        entry.check(*this);
    };
    if (settingsPage < 0) {
        makeAndCheck();
        return;
    }
    // In the settings dialog's modal loop, which a closing gesture ends.
    ASSERT_TRUE(WhileSettingsOpen(*program, dialogs, [&](TForm4& dialog) {
        atShowing = dialog.LiveSettings();
        listAtShowing = ListedPrograms();
        ASSERT_TRUE(ChoosePage(dialog, settingsPage));
        if (inSettings)
            inSettings(*this);
        ASSERT_FALSE(HasFatalFailure());
        makeAndCheck();
    }));
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(Table),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral::test
