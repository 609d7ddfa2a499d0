#pragma once

// The gesture table: every entry point built so far, reached by the user's own gesture on
// the real widget and checked by what its command does. A handler called directly shows
// that the handler works, not that the user can reach it. A row per entry point, in the
// file of its window (gestures_*_test.cpp); a window built later adds the rows of the entry
// points it brings. This is the table's fixture and the gestures its rows share.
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
inline void PrintTo(const EntryPoint& entry, std::ostream* out)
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
        f->tray->SetTrayAvailable([] { return true; });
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
        // The password dialog the question's lock asks for goes to the script as before.
        dialogs.onModal = [this, gesture, others = dialogs.onModal](QWidget& shown) {
            if (shown.objectName() != QStringLiteral("TForm3"))
                return others ? others(shown) : 0;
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
    memoral::Settings Live() const { return program->SettingsInForce().Record; }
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
        program->SnapshotSaves().WaitForAll();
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

// The test's name of a row.
inline std::string RowName(const ::testing::TestParamInfo<EntryPoint>& info)
{
    return info.param.name;
}

// The gestures and steps that rows of several windows share.

template<class Item> Gesture MainMenu(QMenu* P::*menu, Item* P::*item)
{
    return { "the menu's title and then the item clicked with the mouse", [=](GestureTable& t) {
                ASSERT_TRUE(ChooseFromMenuBar(
                    *t.window->menuBar(), { (t.f->*menu)->menuAction(), t.f->*item }));
            } };
}

inline Gesture SubMenu(QMenu* P::*menu, QMenu* P::*sub, TMenuItem* P::*item)
{
    return { "the menu's title, the sub-menu's item and then the item clicked with the mouse",
        [=](GestureTable& t) {
            ASSERT_TRUE(ChooseFromMenuBar(*t.window->menuBar(),
                { (t.f->*menu)->menuAction(), (t.f->*sub)->menuAction(), t.f->*item }));
        } };
}

inline Gesture ListMenu(int row, TMenuItem* P::*item)
{
    return { "a right click on a row of the list, then the item clicked", [=](GestureTable& t) {
                ASSERT_TRUE(ClickRow(*t.f, row, Qt::RightButton));
                ASSERT_TRUE(ChooseFromMenu(*t.f->PopupMenu1, t.f->*item));
            } };
}

inline Gesture ToolButton(QAction* P::*button)
{
    return { "the tool button clicked with the mouse",
        [=](GestureTable& t) { ASSERT_TRUE(ClickToolButton(*t.f->ToolBar1, t.f->*button)); } };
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

inline Gesture Press(QPushButton* TForm4::*button)
{
    return { "a click with the mouse on the button", [=](GestureTable& t) {
                QWidget* target = t.SettingsDialog().*button;
                ASSERT_TRUE(target->isVisible());
                PointerMove(target, target->rect().center());
                PointerClick(target, target->rect().center());
            } };
}

// The row commands act on section "Столицы" with a row chosen.
inline Step RowOf(int row)
{
    return [row](GestureTable& t) {
        t.Choose(1);
        t.Select(row);
    };
}

inline Step Capitals()
{
    return [](GestureTable& t) { t.Choose(1); };
}

// The print window's buttons.
inline Gesture Press(QPushButton* TForm9::*button)
{
    return { "a click with the mouse on the button", [=](GestureTable& t) {
                QWidget* target = t.program->Form9->*button;
                ASSERT_TRUE(target->isVisible());
                PointerMove(target, target->rect().center());
                PointerClick(target, target->rect().center());
            } };
}

inline void ExpectCapitals(GestureTable& t, const QStringList& order)
{
    EXPECT_EQ(t.Questions(1), order);
    EXPECT_EQ(t.Listed(), order);
}

} // namespace memoral::test
