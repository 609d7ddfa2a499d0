// The tray on real hosts as they come and go, and a second start: trayer started after the
// program and ended while the window is in its tray; xfce4-panel as a real StatusNotifier
// host (the panel opens the menu itself and reports clicks, never double clicks); the
// catalogue window brought back from the taskbar on openbox and on xfwm4.
#include "core/settings/designsettings.h"
#include "core/settings/settingsfile.h"
#include "core/settings/timeofday.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/tray.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>

namespace memoral::test::x11 {
namespace {

Sections TwoQuestions()
{
    return { Section("Все", 0, { Question("France", "Paris"), Question("Italy", "Rome") }) };
}

// "tray on start" with a period of five minutes.
QByteArray TrayOnStart()
{
    SettingsFile settings = DesignSettingsFile();
    settings.Record->Period = TimeValue(0, 0, 300);
    return EncodeSettingsFile(settings);
}

TEST_F(LaterTrayProgram, ATrayThatComesAfterTheProgramTakesTheWindowAndGoesAgain)
{
    // The word "start": the quiz runs and the window goes to the tray, or to the taskbar
    // while there is none.
    WriteFile(QStringLiteral("settings.ini"), TrayOnStart());
    StartOn(TwoQuestions(), { QStringLiteral("start") });
    form = program->Form1;
    Tray& tray = *Inside(*form).tray;
    // Without a tray the window stays within reach (Qt and the window manager bring a
    // window first shown minimised up at once).
    ASSERT_TRUE(WaitUntil([&] { return X().Viewable(IdOf(*form)) || Minimised(*form); }))
        << "without a tray the window went out of reach";
    EXPECT_FALSE(tray.IconShown());

    ASSERT_TRUE(Desktop()->StartTray()) << Desktop()->Problem();
    ASSERT_TRUE(WaitForTrayIcon(*tray.Icon())) << "the tray that came never showed the icon";
    EXPECT_FALSE(X().Viewable(IdOf(*form)));
    ClickTrayIcon(*tray.Icon(), TrayClick::Double);
    ASSERT_TRUE(WaitForMapped(*form)) << "the icon did not bring the window back";
    EXPECT_FALSE(tray.IconShown());

    Inside(*form).N26->trigger(); // "Свернуть в трей"
    ASSERT_TRUE(WaitForTrayIcon(*tray.Icon())) << "\"Свернуть в трей\" left no icon";
    ASSERT_TRUE(WaitForUnmapped(*form));

    // The tray goes: the window comes back to the taskbar, where it can be reached.
    Desktop()->StopTray();
    ASSERT_TRUE(WaitUntil([&] { return X().Viewable(IdOf(*form)) || Minimised(*form); }))
        << "the window stayed hidden with its tray gone";
    EXPECT_FALSE(tray.IconShown());
    // And goes back to the tray when the tray comes again.
    ASSERT_TRUE(Desktop()->StartTray()) << Desktop()->Problem();
    ASSERT_TRUE(WaitForTrayIcon(*tray.Icon()));
    EXPECT_TRUE(WaitForUnmapped(*form));
}

// A second start: the minimised window comes back, un-minimised, raised and active.
void ExpectASecondStartBringsBackTheMinimisedWindow(
    const std::function<::testing::AssertionResult()>& secondStart, TForm1& form)
{
    MinimiseByWindowManager(form);
    ASSERT_TRUE(WaitUntil([&] { return Minimised(form); }));
    ASSERT_TRUE(secondStart());
    EXPECT_TRUE(WaitForMapped(form)) << "the window stayed minimised";
    EXPECT_TRUE(WaitForActive(form)) << "the window came back inactive";
    EXPECT_FALSE(form.isMinimized());
}

TEST_F(DesktopProgram, ASecondStartBringsBackTheMinimisedWindowOnOpenbox)
{
    ASSERT_NO_FATAL_FAILURE(StartShown(TwoQuestions()));
    ExpectASecondStartBringsBackTheMinimisedWindow([this] { return StartSecondCopy(); }, *form);
}

TEST_F(XfceProgram, ASecondStartBringsBackTheMinimisedWindowOnXfwm4)
{
    ASSERT_NO_FATAL_FAILURE(StartShown(TwoQuestions()));
    ExpectASecondStartBringsBackTheMinimisedWindow([this] { return StartSecondCopy(); }, *form);
}

TEST_F(XfceProgram, ADoubleClickOnThePanelsIconRestoresTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    DoubleClick(PanelItem());
    ASSERT_TRUE(WaitForMapped(*form)) << "the catalogue window did not come back";
    EXPECT_FALSE(Inside(*form).tray->IconShown());
    EXPECT_EQ(showings, 0);
}

// A single click does nothing, as on an XEmbed tray: once the right click that follows has
// opened the panel's menu, the window is still in the tray.
TEST_F(XfceProgram, ASingleClickOnThePanelsIconDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    Click(PanelItem());
    ASSERT_TRUE(OpenPanelMenu());
    EXPECT_FALSE(form->isVisible()) << "a single click restored the window";
    EXPECT_TRUE(Inside(*form).tray->IconShown());
    EXPECT_TRUE(ClosePanelMenu());
}

// During a showing the panel still opens its menu on a right click: the question comes to
// the centre and the menu's items are disabled; a double click only centres it too.
TEST_F(XfceProgram, DuringAShowingThePanelsClicksOnlyCentreTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    bool centredByMenu = false;
    bool itemsDisabled = false;
    bool centredByDoubleClick = false;
    bool catalogueHidden = false;
    WhileAsked([&](TForm3& quiz) {
        // xfwm4 places a moved frame by its own gravity: aside is enough.
        const auto aside = [&] {
            MoveByWindowManager(quiz, QPoint(40, 40));
            return WaitUntil([&] { return !Centred(Frame(quiz)); });
        };
        // The double click first: just after the panel's menu closes, the panel may still
        // hold the pointer and take a click for itself.
        ASSERT_TRUE(aside());
        DoubleClick(PanelItem());
        centredByDoubleClick = WaitUntil([&] { return Centred(Frame(quiz)); });
        catalogueHidden = !form->isVisible();
        ASSERT_TRUE(aside());
        ASSERT_TRUE(OpenPanelMenu());
        centredByMenu = WaitUntil([&] { return Centred(Frame(quiz)); });
        itemsDisabled = !Inside(*form).N28->isEnabled() && !Inside(*form).N29->isEnabled()
            && !Inside(*form).N31->isEnabled();
        ASSERT_TRUE(ClosePanelMenu());
    });
    AskNow();
    EXPECT_EQ(showings, 1);
    EXPECT_TRUE(centredByMenu) << "the panel's menu left the question where it was";
    EXPECT_TRUE(itemsDisabled) << "the panel's menu offered items that act under a question";
    EXPECT_TRUE(centredByDoubleClick);
    EXPECT_TRUE(catalogueHidden) << "a click restored the catalogue window under the question";
    EXPECT_TRUE(Inside(*form).N28->isEnabled()) << "the menu stayed disabled after the showing";
}

} // namespace
} // namespace memoral::test::x11
