#include "tests/x11/desktopprogram.h"

#include "core/settings/designsettings.h"
#include "core/settings/settingsfile.h"
#include "core/settings/timeofday.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/tray.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/desktopstate.h"
#include "tests/support/form1inside.h"
#include "tests/x11/gestures.h"
#include "tests/x11/statusnotifier.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTimer>

namespace memoral::test::x11 {

namespace {

// Runs what the user does while a modal window is up, inside its modal loop, then closes
// the window if it is still up so the loop ends whatever happened.
template<class Window> void Meanwhile(Window& window, std::function<void(Window&)> during)
{
    // The caller blocks in ShowModal next, so the action is queued and moved into the lambda,
    // which outlives this call. The window is also the timer's context, so nothing runs if it is
    // destroyed first.
    QTimer::singleShot(0, &window, [&window, during = std::move(during)] {
        const bool up = WaitForMapped(window) && WaitForActive(window);
        EXPECT_TRUE(up) << window.objectName().toStdString() << " never came up on the screen";
        // A window nobody queued an action for is still waited for, then simply closed.
        if (up && during)
            during(window);
        if (window.isVisible())
            window.close();
    });
}

} // namespace

void DesktopProgram::SetUp()
{
    // The order of the checks matters: the desktop must exist before it is asked whether it is
    // ready, and be ready before its X server and watcher are tried.
    const PrivateDesktop* desktop = Desktop();
    std::string problem;
    if (!desktop)
        problem = "the test program made no desktop";
    else if (!desktop->Ready())
        problem = desktop->Problem();
    else if (!X().Ok() || !X().HasTestExtension())
        problem = "the X server takes no XTest input";
    else if (desktop->Host() == TrayHost::StatusNotifier && !(Watcher() && Watcher()->Ready()))
        problem = "the StatusNotifier watcher did not take its name on the bus";
    if (!problem.empty()) {
        if (InContinuousIntegration())
            FAIL() << "no private desktop: " << problem;
        GTEST_SKIP() << "no private desktop: " << problem;
    }
    // Skipped in continuous integration too, since a process runs only one tray host and tests for
    // the other are expected to be passed over.
    if (desktop->Host() != Host())
        GTEST_SKIP() << "this test needs the other tray host (MEMORAL_X11_TRAY_HOST)";
    ProgramFixture::SetUp();
    dialogs.onModal = [this](QWidget& window) {
        if (auto* quiz = qobject_cast<TForm3*>(&window)) {
            ++showings;
            std::function<void(TForm3&)> during;
            // One action serves one showing, in the order queued. A question beyond the queued
            // ones still counts in showings.
            if (!asked_.empty()) {
                during = std::move(asked_.front());
                asked_.pop_front();
            }
            Meanwhile(*quiz, std::move(during));
        } else {
            std::function<void(QWidget&)> during;
            if (!shown_.empty()) {
                during = std::move(shown_.front());
                shown_.pop_front();
            }
            Meanwhile(window, std::move(during));
        }
        // Both branches above only schedule; the modal loop that runs the action starts here.
        return SystemDialogs().ShowModal(window);
    };
}

void DesktopProgram::TearDown()
{
    EXPECT_TRUE(asked_.empty()) << "a question the test waited for never came";
    EXPECT_TRUE(shown_.empty()) << "a window the test waited for never came";
    ProgramFixture::TearDown();
}

void DesktopProgram::StartShown(const Sections& sections)
{
    StartOn(sections);
    form = program->Form1;
    // A failed ASSERT leaves only this function, so a caller that goes on must check for a fatal
    // failure itself.
    ASSERT_TRUE(WaitForMapped(*form));
    // A frame taller than the window shows that the window manager has added its decoration, which
    // being mapped alone does not prove.
    ASSERT_TRUE(WaitUntil([&] { return Frame(*form).height > form->height(); }))
        << "the catalogue window was never framed";
}

void DesktopProgram::StartInTray(const Sections& sections, int periodSeconds)
{
    SettingsFile settings = DesignSettingsFile(); // "tray on start" is checked there
    settings.Record->Period = TimeValue(0, 0, periodSeconds);
    WriteFile(QStringLiteral("settings.ini"), EncodeSettingsFile(settings));
    StartOn(sections, { QStringLiteral("start") });
    form = program->Form1;
    quizWindow = program->Form3;
    ASSERT_TRUE(Inside(*form).quizControl->Running());
    // The tests' own clicks and keys are not the user typing in another program: a tick
    // does not wait for a pause after them (the typing tests put the server's idle time
    // back).
    Inside(*form).quizControl->SetDesktop(
        { ActiveWindowFullScreen, [] { return std::optional<uint32_t>(); } });
    ASSERT_FALSE(form->isVisible());
    ASSERT_TRUE(Inside(*form).tray->IconShown());
    if (Host() == TrayHost::XEmbed)
        ASSERT_TRUE(WaitForTrayIcon(*Inside(*form).tray->Icon()))
            << "the tray never showed the icon";
    else if (Host() == TrayHost::StatusNotifier)
        ASSERT_TRUE(WaitUntil([] { return !Watcher()->Items().isEmpty(); }))
            << "the icon never registered with the StatusNotifier host";
    else if (Host() == TrayHost::Xfce)
        // The panel's tray grows from nothing to the item's square.
        ASSERT_TRUE(WaitUntil([] {
            const Rect tray = Desktop()->PanelTray();
            return tray.height > 0 && tray.width >= tray.height / 2;
        })) << "the panel never showed the icon";
    // The panel shows the item before it takes clicks on it; its menu opening says it does.
    if (Host() == TrayHost::Xfce) {
        auto& xfce = static_cast<XfceProgram&>(*this);
        ASSERT_TRUE(xfce.OpenPanelMenu()) << "the panel never opened the item's menu";
        ASSERT_TRUE(xfce.ClosePanelMenu()) << "the panel's menu never closed";
    }
}

void DesktopProgram::WhileAsked(std::function<void(TForm3&)> during)
{
    asked_.push_back(std::move(during));
}

void DesktopProgram::WhileShown(std::function<void(QWidget&)> during)
{
    shown_.push_back(std::move(during));
}

::testing::AssertionResult DesktopProgram::StartSecondCopy()
{
    const QString runtime = FilePath(QStringLiteral("runtime"));
    if (!QDir().mkpath(runtime))
        return ::testing::AssertionFailure() << "no runtime folder";
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment_.Set("XDG_RUNTIME_DIR", runtime);
    guard_ = std::make_unique<SingleInstance>();
    if (!guard_->Acquire())
        return ::testing::AssertionFailure() << "the first copy did not get the guard";
    program->ListenToLaterCopies(*guard_);
    SingleInstance second;
    if (second.Acquire())
        return ::testing::AssertionFailure() << "the second copy took the guard";
    if (!second.Refusal().isEmpty())
        return ::testing::AssertionFailure() << second.Refusal().toStdString();
    return ::testing::AssertionSuccess();
}

void DesktopProgram::AskNow()
{
    // The running countdown is dropped, as the direct call below takes the place of its tick.
    Inside(*form).Timer1->stop();
    Inside(*form).quizControl->Timer1Timer();
}

QPoint XfceProgram::PanelItem()
{
    const Rect tray = Desktop()->PanelTray();
    return QPoint(tray.x + tray.height / 2, tray.y + tray.height / 2);
}

bool XfceProgram::OpenPanelMenu()
{
    // A click that comes before the panel takes them is lost: the click is made again after
    // each wait for the menu. It is open once the panel asked for its items and shows it
    // over the point just above the item.
    QMenu& menu = *Inside(*form).PopupMenu3;
    bool opened = false;
    const QMetaObject::Connection watch
        = QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&opened] { opened = true; });
    const QPoint item = PanelItem();
    const QPoint above(item.x(), Desktop()->PanelTray().y - 8);
    const WindowId before = X().WindowAt(above.x(), above.y());
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        Click(item, Qt::RightButton);
        (void)WaitUntil([&] { return opened; }, WaitLimitMs / 20);
    }
    QObject::disconnect(watch);
    return opened && WaitUntil([&] { return X().WindowAt(above.x(), above.y()) != before; });
}

bool XfceProgram::ClosePanelMenu()
{
    // The panel's menu opens above the item, over the point just above it; it is closed
    // once that point shows what it showed before the menu.
    const QPoint item = PanelItem();
    const QPoint above(item.x(), Desktop()->PanelTray().y - 8);
    const WindowId under = X().WindowAt(above.x(), above.y());
    constexpr int Escape = 9; // the evdev key code of the server's keymap
    X().Send({ { XConnection::Input::KeyDown, 0, 0, Escape },
        { XConnection::Input::KeyUp, 0, 0, Escape } });
    return WaitUntil([&] {
        const WindowId now = X().WindowAt(above.x(), above.y());
        return now != under || now == X().Root();
    });
}

QString StatusNotifierProgram::Item() const
{
    // Empty while nothing is registered; with several items the last in the watcher's list is
    // taken.
    const QStringList items = Watcher()->Items();
    return items.isEmpty() ? QString() : items.last();
}

} // namespace memoral::test::x11
