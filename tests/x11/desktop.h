#pragma once

#include "tests/x11/xconnection.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace memoral::test::x11 {

class XConnection;

// The notification area the desktop offers: an XEmbed system tray (trayer), a
// StatusNotifier host on the session bus (a fake watcher inside the test process), none
// until the test starts trayer itself, or a whole Xfce desktop: xfce4-panel (a real
// StatusNotifier host, and an XEmbed tray beside it) with xfwm4 as the window manager.
enum class TrayHost
{
    XEmbed,
    StatusNotifier,
    Later,
    Xfce
};

// A program the desktop runs, ended with the desktop (or with the test process, should
// that die first).
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts the program found on PATH; its standard output comes to this process when
    // asked for, everything else goes to the log. `environment` holds NAME=value settings
    // for the program alone.
    bool Start(const std::vector<std::string>& command, const std::string& log,
        bool captureOutput = false, const std::vector<std::string>& environment = {});
    // The first line the program writes, or empty when it ends or the deadline passes.
    std::string ReadLine(int timeoutMs);
    bool Running();
    // Waits for the program's end (it must end by itself); its exit code, or -1.
    int Wait();
    void Stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};

// A desktop of the test's own: Xvfb on a free display, openbox, a session bus of its own
// and the tray host. Each step waits for the condition that makes it ready, never for a
// fixed time.
class PrivateDesktop
{
public:
    explicit PrivateDesktop(TrayHost host);
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    bool Ready() const { return problem_.empty(); }
    // Why the desktop could not be made (a missing tool, a server that never came).
    const std::string& Problem() const { return problem_; }
    const std::string& Display() const { return display_; }
    const std::string& BusAddress() const { return busAddress_; }
    TrayHost Host() const { return host_; }

    // The XEmbed tray (trayer), started or ended while the program runs, as a panel that
    // comes after the program or goes does. StartTray returns once the tray owns the
    // tray selection.
    bool StartTray();
    void StopTray();
    // The Xfce panel's tray plugin on the screen: the first item it shows sits at its left.
    Rect PanelTray();

    // Upper bound of each start-up step on a slow, busy machine.
    static constexpr int StepLimitMs = 60000;
    // The tray's panel is a square of this side in the bottom-right corner of the screen.
    // Its size is fixed: a panel that follows its icons' sizes moves them about after they
    // are shown, while openbox and trayer settle its width and place.
    static constexpr int TrayPanelSide = 24;

private:
    bool StartServer();
    bool StartWindowManager();
    bool StartBus();
    bool StartPanel();
    bool WriteXfceSettings();
    // Starts an X client and waits until the condition holds, looking again at each change
    // of the root window.
    bool StartClient(ChildProcess& process, const std::vector<std::string>& command,
        const std::string& never, const std::function<bool(XConnection&)>& ready,
        const std::vector<std::string>& environment = {});
    // Runs a program to its end (a wait of its own); true when it ended with code 0.
    bool RunToEnd(const std::vector<std::string>& command, const std::string& log);
    bool Fail(const std::string& why);
    std::string Log(const char* name) const;

    TrayHost host_;
    std::string folder_;
    std::string problem_;
    std::string display_;
    std::string busAddress_;
    ChildProcess server_;
    ChildProcess windowManager_;
    ChildProcess bus_;
    ChildProcess tray_;
    ChildProcess panel_;
};

// The desktop of this test process, made by the test program's main before the
// application; null in a run that only lists the tests.
PrivateDesktop* Desktop();
void SetDesktop(PrivateDesktop* desktop);

// Whether the run is continuous integration (CI=true): there a desktop that cannot be
// made fails the tests instead of skipping them.
bool InContinuousIntegration();

} // namespace memoral::test::x11
