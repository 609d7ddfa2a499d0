// Window tests on a real X server: each test process makes a private desktop (Xvfb,
// openbox, a session bus and a tray host) before the application connects to it, with the
// program's fonts and Russian texts. Listing the tests needs no desktop.
#include "gui/widgets/look.h"
#include "tests/x11/desktop.h"
#include "tests/x11/gestures.h"
#include "tests/x11/statusnotifier.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

int main(int argc, char* argv[])
{
    using namespace memoral::test::x11;
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // One tray host a process: Qt settles on its kind of tray icon once.
    const char* host = std::getenv("MEMORAL_X11_TRAY_HOST");
    const auto named = [host](const char* name) { return host && std::strcmp(host, name) == 0; };
    const TrayHost kind = named("statusnotifier") ? TrayHost::StatusNotifier
        : named("later")                          ? TrayHost::Later
        : named("xfce")                           ? TrayHost::Xfce
                                                  : TrayHost::XEmbed;
    PrivateDesktop desktop(kind);
    SetDesktop(&desktop);
    if (desktop.Ready()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        OpenX(desktop.Display());
    } else {
        // The tests report the missing desktop; the application still needs a platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's own theme, whatever desktop the tests run from.
    qputenv("QT_QPA_PLATFORMTHEME", "generic");

    int result = 0;
    {
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        memoral::InstallFontSubstitutes();
        memoral::InstallRussianTranslation(application);
        if (desktop.Ready())
            WatchApplicationFocus();
        std::unique_ptr<FakeStatusNotifierWatcher> watcher;
        if (desktop.Ready() && kind == TrayHost::StatusNotifier) {
            watcher = std::make_unique<FakeStatusNotifierWatcher>(
                QString::fromStdString(desktop.BusAddress()));
            SetWatcher(watcher.get());
        }
        result = RUN_ALL_TESTS();
        SetWatcher(nullptr);
    }
    CloseX();
    SetDesktop(nullptr);
    return result;
}
