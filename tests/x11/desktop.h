#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace memoral::test::x11 {

class XConnection;

// The notification area the desktop offers: an XEmbed system tray (trayer), or a
// StatusNotifier host on the session bus (a fake watcher inside the test process).
enum class TrayHost
{
    XEmbed,
    StatusNotifier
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
    // asked for, everything else goes to the log.
    bool Start(const std::vector<std::string>& command, const std::string& log,
        bool captureOutput = false);
    // The first line the program writes, or empty when it ends or the deadline passes.
    std::string ReadLine(int timeoutMs);
    bool Running();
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
    bool StartTray();
    // Starts an X client and waits until the condition holds, looking again at each change
    // of the root window.
    bool StartClient(ChildProcess& process, const std::vector<std::string>& command,
        const std::string& never, const std::function<bool(XConnection&)>& ready);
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
};

// The desktop of this test process, made by the test program's main before the
// application; null in a run that only lists the tests.
PrivateDesktop* Desktop();
void SetDesktop(PrivateDesktop* desktop);

// Whether the run is continuous integration (CI=true): there a desktop that cannot be
// made fails the tests instead of skipping them.
bool InContinuousIntegration();

} // namespace memoral::test::x11
