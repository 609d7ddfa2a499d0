// The tray icon's clicks on a real desktop, made as the user makes them: real pointer
// events on the icon an XEmbed tray shows, or the calls a StatusNotifier panel sends. A
// question is up in its real modal loop where a test says so.
#include "gui/catalogue/tray.h"

#include "core/settings/designsettings.h"
#include "core/settings/settingsfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"
#include "tests/x11/statusnotifier.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTimeZone>
#include <QTimer>
#include <tuple>

namespace memoral::test::x11 {
namespace {

Sections TwoQuestions()
{
    return { Section("Все", 0, { Question("France", "Paris"), Question("Italy", "Rome") }) };
}

QPoint CentreOnScreen(QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

// What the screen showed once the click had been handled.
struct AfterClick
{
    bool movedAside = false;
    bool centred = false;
    bool stillAsked = false;
    bool active = false;
    bool catalogueHidden = false;
    bool noMenu = false;
    bool iconShown = false;
};

// Moves the question aside, clicks, and waits for the window to come to the centre.
AfterClick ClickWhileAsked(TForm1& form, TForm3& quiz, const std::function<void()>& click)
{
    AfterClick seen;
    MoveByWindowManager(quiz, QPoint(40, 40));
    seen.movedAside = WaitUntil([&] {
        const Rect frame = Frame(quiz);
        return frame.x == 40 && frame.y == 40;
    });
    if (!seen.movedAside)
        return seen;
    click();
    seen.centred = WaitUntil([&] { return Centred(Frame(quiz)); });
    seen.stillAsked = quiz.isVisible() && Mapped(quiz);
    seen.active = WaitForActive(quiz);
    seen.catalogueHidden = !form.isVisible() && !X().Viewable(IdOf(form));
    seen.noMenu = !Inside(form).PopupMenu3->isVisible() && !QApplication::activePopupWidget();
    seen.iconShown = Inside(form).tray->IconShown();
    return seen;
}

void ExpectCentredAndNothingElse(const AfterClick& seen)
{
    ASSERT_TRUE(seen.movedAside) << "the window manager never moved the question aside";
    EXPECT_TRUE(seen.centred) << "the click left the question where it was";
    EXPECT_TRUE(seen.stillAsked);
    EXPECT_TRUE(seen.active);
    EXPECT_TRUE(seen.catalogueHidden) << "the click restored the catalogue window";
    EXPECT_TRUE(seen.noMenu) << "the click opened a menu";
    EXPECT_TRUE(seen.iconShown);
}

class TrayClickDuringAShowing : public DesktopProgram,
                                public ::testing::WithParamInterface<TrayClick>
{
};

TEST_P(TrayClickDuringAShowing, CentresTheQuizWindowAndRestoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    AfterClick seen;
    WhileAsked([&](TForm3& quiz) {
        seen = ClickWhileAsked(
            *form, quiz, [&] { ClickTrayIcon(*Inside(*form).tray->Icon(), GetParam()); });
    });
    AskNow();
    EXPECT_EQ(showings, 1);
    ExpectCentredAndNothingElse(seen);
    EXPECT_TRUE(Inside(*form).quizControl->Running());
}

INSTANTIATE_TEST_SUITE_P(Clicks, TrayClickDuringAShowing,
    ::testing::Values(TrayClick::Double, TrayClick::Right),
    [](const auto& info) { return std::string(Name(info.param)); });

TEST_F(DesktopProgram, ADoubleClickOnTheTrayIconRestoresTheCatalogueWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    ClickTrayIcon(*Inside(*form).tray->Icon(), TrayClick::Double);
    ASSERT_TRUE(WaitForMapped(*form)) << "the catalogue window did not come back";
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Inside(*form).tray->IconShown());
    EXPECT_EQ(showings, 0);
}

// A run that stays in the tray never lays the window out; the exit still writes the sizes
// the start read, not the layout's minimum.
TEST_F(DesktopProgram, ARunInTheTrayWritesBackTheWindowSizesItStartedWith)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    ASSERT_TRUE(program->Shutdown());
    const auto sizes = [](const SettingsFile& file) {
        return std::tuple(
            file.Width, file.Height, file.TreeWidth, file.Column0, file.Column1, file.Column2);
    };
    EXPECT_EQ(sizes(DecodeSettingsFile(ReadFile(QStringLiteral("settings.ini")))),
        sizes(DesignSettingsFile()));
}

// A right click on the icon, and the tray menu open on the screen.
::testing::AssertionResult OpenTrayMenu(TForm1& form)
{
    ClickTrayIcon(*Inside(form).tray->Icon(), TrayClick::Right);
    QMenu& menu = *Inside(form).PopupMenu3;
    if (!WaitUntil([&] { return menu.isVisible() && X().Viewable(IdOf(menu)); }))
        return ::testing::AssertionFailure() << "the tray menu did not open";
    return ::testing::AssertionSuccess();
}

// A click on an item of the open tray menu.
::testing::AssertionResult ClickTrayMenuItem(TForm1& form, QAction* item)
{
    QMenu& menu = *Inside(form).PopupMenu3;
    const QRect place = item->isVisible() ? menu.actionGeometry(item) : QRect();
    if (place.isEmpty())
        return ::testing::AssertionFailure()
            << "\"" << item->text().toStdString() << "\" is not in the menu";
    Click(menu.mapToGlobal(place.center()));
    return ::testing::AssertionSuccess();
}

TEST_F(DesktopProgram, ARightClickOnTheTrayIconOpensItsMenuWhoseItemRestoresTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    ASSERT_TRUE(OpenTrayMenu(*form));
    QMenu& menu = *Inside(*form).PopupMenu3;
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_FALSE(form->isVisible());

    ASSERT_TRUE(ClickTrayMenuItem(*form, Inside(*form).N28));
    ASSERT_TRUE(WaitForMapped(*form)) << "\"Восстановить\" did not bring the window back";
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(Inside(*form).tray->IconShown());
}

// The tray menu's other items, chosen as the user does: a right click on the icon, then a
// click on the item in the menu that opens.
struct TrayMenuItem
{
    const char* name;
    TMenuItem* TForm1Parts::*item;
    std::function<void(TForm1&, Program&)> check;
};

class TrayMenu : public DesktopProgram, public ::testing::WithParamInterface<TrayMenuItem>
{
};

TEST_P(TrayMenu, TheItemChosenWithTheMouseDoesItsCommand)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    ASSERT_TRUE(OpenTrayMenu(*form));
    ASSERT_TRUE(ClickTrayMenuItem(*form, Inside(*form).*GetParam().item));
    QMenu& menu = *Inside(*form).PopupMenu3;
    ASSERT_TRUE(WaitUntil([&] { return !menu.isVisible(); })) << "the item was not chosen";
    GetParam().check(*form, *program);
}

INSTANTIATE_TEST_SUITE_P(Items, TrayMenu,
    ::testing::Values(TrayMenuItem { "N29_Stop", &TForm1Parts::N29,
                          [](TForm1& form, Program&) {
                              // The quiz "start" began stops; the window stays in the tray.
                              EXPECT_FALSE(Inside(form).quizControl->Running());
                              EXPECT_EQ(Inside(form).N29->text(), QStringLiteral("Старт"));
                              EXPECT_FALSE(form.isVisible());
                              EXPECT_TRUE(Inside(form).tray->IconShown());
                          } },
        TrayMenuItem { "N31_Exit", &TForm1Parts::N31,
            [](TForm1& form, Program& program) {
                EXPECT_TRUE(program.Ended());
                EXPECT_FALSE(Inside(form).quizControl->Running());
                EXPECT_FALSE(Inside(form).tray->IconShown());
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// "Отложить" of the tray menu: a right click on the icon, a click on "Отложить", whose
// sub-menu opens, and a click on its item. The clock is the test's own, at 14:20.
QDateTime Afternoon()
{
    return QDateTime(QDate(2026, 12, 25), QTime(14, 20), QTimeZone::systemTimeZone());
}

::testing::AssertionResult ChooseSnoozeItem(TForm1& form, QAction* item)
{
    if (auto opened = OpenTrayMenu(form); !opened)
        return opened;
    if (auto clicked = ClickTrayMenuItem(form, Inside(form).snoozeMenu->menuAction()); !clicked)
        return clicked;
    QMenu& snooze = *Inside(form).snoozeMenu;
    if (!WaitUntil([&] { return snooze.isVisible() && X().Viewable(IdOf(snooze)); }))
        return ::testing::AssertionFailure() << "\"Отложить\" did not open its menu";
    const QRect place = snooze.actionGeometry(item);
    if (!item->isVisible() || place.isEmpty())
        return ::testing::AssertionFailure()
            << "\"" << item->text().toStdString() << "\" is not in the menu";
    Click(snooze.mapToGlobal(place.center()));
    if (!WaitUntil([&] { return !snooze.isVisible() && !Inside(form).PopupMenu3->isVisible(); }))
        return ::testing::AssertionFailure() << "the item was not chosen";
    return ::testing::AssertionSuccess();
}

struct SnoozeItem
{
    const char* name;
    TMenuItem* TForm1Parts::*item;
    int interval; // the timer's, once the item is chosen
    const char* tip; // the tip's last line
};

class TraySnoozeMenu : public DesktopProgram, public ::testing::WithParamInterface<SnoozeItem>
{
};

TEST_P(TraySnoozeMenu, TheItemChosenWithTheMouseSetsTheTimerAndTheTip)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    QuizControl& quiz = *Inside(*form).quizControl;
    quiz.SetClock([] { return Afternoon(); });
    const bool resume = GetParam().item == &TForm1Parts::resumeAction;
    if (resume) {
        ASSERT_TRUE(ChooseSnoozeItem(*form, Inside(*form).snoozeHourAction));
    }
    ASSERT_TRUE(ChooseSnoozeItem(*form, Inside(*form).*GetParam().item));
    EXPECT_EQ(quiz.Snoozed(), !resume);
    EXPECT_TRUE(Inside(*form).Timer1->isActive());
    EXPECT_EQ(Inside(*form).Timer1->interval(), GetParam().interval);
    EXPECT_TRUE(Inside(*form).tray->Icon()->toolTip().endsWith(QString::fromUtf8(GetParam().tip)))
        << Inside(*form).tray->Icon()->toolTip().toStdString();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(showings, 0);
}

INSTANTIATE_TEST_SUITE_P(Items, TraySnoozeMenu,
    ::testing::Values(SnoozeItem { "snoozeQuarterHourAction", &TForm1Parts::snoozeQuarterHourAction,
                          15 * 60 * 1000, "\nОпрос отложен до 14:35" },
        SnoozeItem { "snoozeHourAction", &TForm1Parts::snoozeHourAction, 60 * 60 * 1000,
            "\nОпрос отложен до 15:20" },
        SnoozeItem { "snoozeUntilMorningAction", &TForm1Parts::snoozeUntilMorningAction,
            static_cast<int>(Afternoon().msecsTo(
                QDateTime(QDate(2026, 12, 26), QTime(6, 0), QTimeZone::systemTimeZone()))),
            "\nОпрос отложен до 06:00 26.12" },
        SnoozeItem { "resumeAction", &TForm1Parts::resumeAction, 300000, "\nОпрос идет" }),
    [](const auto& info) { return std::string(info.param.name); });

// A snooze keeps the quiz's place: the question that was next comes at the snooze's end,
// and the usual period follows.
TEST_F(DesktopProgram, ASnoozeFromTheTrayMenuKeepsTheQuestionThatWasNext)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    QuizControl& quiz = *Inside(*form).quizControl;
    QDateTime now = Afternoon();
    quiz.SetClock([&now] { return now; });
    std::vector<QString> asked;
    const auto note
        = [&](TForm3& window) { asked.push_back(FromCp1251(window.showing.ShownQuestion)); };
    WhileAsked(note);
    AskNow(); // "France", closed unanswered; "Italy" is next
    ASSERT_TRUE(ChooseSnoozeItem(*form, Inside(*form).snoozeQuarterHourAction));
    ASSERT_TRUE(quiz.Snoozed());
    EXPECT_EQ(Inside(*form).Timer1->interval(), 15 * 60 * 1000);

    now = now.addSecs(15 * 60);
    WhileAsked(note);
    AskNow();
    EXPECT_EQ(asked, (std::vector<QString> { "France", "Italy" }));
    EXPECT_FALSE(quiz.Snoozed());
    EXPECT_EQ(Inside(*form).Timer1->interval(), 300000);
    EXPECT_TRUE(Inside(*form).tray->Icon()->toolTip().endsWith(QStringLiteral("\nОпрос идет")));
}

// The question keeps the catalogue window and the other windows blocked: only the tray
// icon is let through.
TEST_F(DesktopProgram, TheCatalogueWindowTakesNoClickWhileAQuestionIsUp)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    ClickTrayIcon(*Inside(*form).tray->Icon(), TrayClick::Double);
    ASSERT_TRUE(WaitForMapped(*form));
    bool accepted = false;
    bool menuOpened = true;
    WhileAsked([&](TForm3& quiz) {
        QMenuBar& bar = *form->menuBar();
        Click(bar.mapToGlobal(bar.actionGeometry(Inside(*form).N1->menuAction()).center()));
        // Pointer input is handled in order wherever the focus is meanwhile (the window
        // manager gives it to the window clicked, Qt hands it back to the question): once
        // the answer pasted with the middle button is in, the click has been handled.
        QGuiApplication::clipboard()->setText(QStringLiteral("Paris"), QClipboard::Selection);
        Click(CentreOnScreen(*quiz.Memo1), Qt::MiddleButton);
        accepted = WaitUntil([&] { return quiz.Timer1->isActive(); });
        menuOpened = Inside(*form).N1->isVisible() || QApplication::activePopupWidget();
        ASSERT_TRUE(WaitUntil([&] { return !quiz.isVisible(); }));
    });
    AskNow();
    EXPECT_TRUE(accepted) << "the pasted answer never reached the question";
    EXPECT_FALSE(menuOpened) << "the catalogue window's menu opened under the question";
    EXPECT_EQ(Inside(*form).Bank.Themes()[0].Tests[0].Sco, 1);
}

// A question comes up over a modal dialog; the dialog waits, and the tray still centres
// the question.
TEST_F(DesktopProgram, AQuestionOverAModalDialogBlocksTheDialogAndNotTheTrayIcon)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    TForm4& settings = *program->Form4;
    ASSERT_FALSE(settings.RadioButton2->isChecked());
    AfterClick seen;
    bool dialogWaited = false;
    bool questionOnTop = false;
    WhileShown([&](QWidget&) { AskNow(); });
    WhileAsked([&](TForm3& quiz) {
        seen = ClickWhileAsked(*form, quiz, [&] {
            Click(CentreOnScreen(*settings.RadioButton2));
            ClickTrayIcon(*Inside(*form).tray->Icon(), TrayClick::Double);
        });
        dialogWaited = settings.isVisible() && !settings.RadioButton2->isChecked();
        questionOnTop = OnTop(quiz);
    });
    Dialogs().ShowModal(settings);
    EXPECT_EQ(showings, 1);
    ExpectCentredAndNothingElse(seen);
    EXPECT_TRUE(dialogWaited) << "the dialog took a click under the question";
    EXPECT_TRUE(questionOnTop);
}

// On a StatusNotifier host a panel reports each click (Activate) and never a double click:
// two clicks within the double-click interval are the double click. A panel that does not
// open the menu itself sends the right click (ContextMenu).
class StatusNotifierClickDuringAShowing : public StatusNotifierProgram,
                                          public ::testing::WithParamInterface<const char*>
{
};

TEST_P(StatusNotifierClickDuringAShowing, CentresTheQuizWindowAndRestoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    AfterClick seen;
    WhileAsked([&](TForm3& quiz) {
        seen = ClickWhileAsked(*form, quiz, [&] {
            const QString method = QString::fromLatin1(GetParam());
            Watcher()->Click(Item(), method, 1000, 750);
            if (method == QLatin1String("Activate"))
                Watcher()->Click(Item(), method, 1000, 750);
        });
    });
    AskNow();
    EXPECT_EQ(showings, 1);
    ExpectCentredAndNothingElse(seen);
}

INSTANTIATE_TEST_SUITE_P(StatusNotifier, StatusNotifierClickDuringAShowing,
    ::testing::Values("Activate", "ContextMenu"),
    [](const auto& info) { return std::string(info.param); });

TEST_F(StatusNotifierProgram, StatusNotifierDoubleClickRestoresTheCatalogueWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    Watcher()->Click(Item(), QStringLiteral("Activate"), 1000, 750);
    Watcher()->Click(Item(), QStringLiteral("Activate"), 1000, 750);
    ASSERT_TRUE(WaitForMapped(*form)) << "the catalogue window did not come back";
    EXPECT_FALSE(Inside(*form).tray->IconShown());
}

} // namespace
} // namespace memoral::test::x11
