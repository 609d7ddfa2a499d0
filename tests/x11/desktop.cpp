/*
 * Runs a private X desktop for tests out of child processes: a virtual server, a session bus, a
 * window manager and, depending on the host, a tray or an Xfce panel. They start in that order
 * because the later ones need the display and bus address of the earlier ones, which are put into
 * this process's environment for children to inherit. Each start waits for a sign that the program
 * is ready, up to a limit. The first failure is kept as the problem and ends the sequence;
 * destruction stops the processes in reverse and deletes their folder.
 */
#include "tests/x11/desktop.h"

#include "tests/x11/xconnection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace memoral::test::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without end. The steady clock
// keeps deadlines right when the system time is changed.
int MsLeft(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Asked before a start so that a missing program can be reported as such; a failed exec shows only
// as exit status 127 of the child. Empty PATH entries are skipped.
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Keeps the last 2000 bytes, enough to put in a failure message. A file that cannot be opened
// gives an empty text.
std::string Tail(const std::string& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Borrowed, not owned: whoever sets it keeps the desktop alive while it is in use.
PrivateDesktop* current = nullptr;

} // namespace

ChildProcess::~ChildProcess()
{
    Stop();
}

// True means that the fork succeeded, not that the program runs: if exec fails, the child ends
// with status 127, which shows up later in Wait or Running. The fields of an earlier process are
// overwritten, so that one must be stopped first. The environment entries are added to the
// inherited ones.
bool ChildProcess::Start(const std::vector<std::string>& command, const std::string& log,
    bool captureOutput, const std::vector<std::string>& environment)
{
    int pipeEnds[2] = { -1, -1 };
    // Close-on-exec keeps both ends out of other children. The copy that dup2 makes for this child
    // does not carry the flag and so survives exec.
    if (captureOutput && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    // Append mode lets several runs share a log. If it cannot be opened, the child keeps the
    // inherited streams.
    const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // execvp wants a null-terminated array of pointers. They point into command, which stays alive
    // throughout the call.
    std::vector<char*> arguments;
    for (const std::string& word : command)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    // Taken before the fork. If the parent dies before the child has asked for its death signal,
    // no signal will come, but getppid then differs from this value and the child ends itself.
    const pid_t parent = ::getpid();
    pid_t child = ::fork();
    if (child == 0) {
        // The desktop must not outlive a test that crashed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, 0);
        if (logFile >= 0) {
            ::dup2(logFile, 1);
            ::dup2(logFile, 2);
        }
        // Done after the log was set up, so that only standard output moves to the pipe and errors
        // still go to the log.
        if (captureOutput)
            ::dup2(pipeEnds[1], 1);
        // putenv keeps the pointer instead of copying; the strings live in the child's memory
        // until exec.
        for (const std::string& setting : environment)
            ::putenv(const_cast<char*>(setting.c_str()));
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }
    if (logFile >= 0)
        ::close(logFile);
    // The parent has to give up its write end, or reading would never meet the end of the output
    // once the child is gone.
    if (captureOutput) {
        ::close(pipeEnds[1]);
        output_ = pipeEnds[0];
    }
    if (child < 0) {
        if (output_ >= 0)
            ::close(output_);
        output_ = -1;
        return false;
    }
    pid_ = child;
    return true;
}

// Returns the next line without its newline. Bytes after it wait in pending_ for the next call:
// "99\nab" gives "99" and keeps "ab". An empty result can mean a timeout, the end of the output, a
// read error, no captured output or an empty line.
std::string ChildProcess::ReadLine(int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output_ >= 0) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // Only the time left is passed on, so output arriving in small pieces cannot stretch the
        // total limit.
        pollfd readable { output_, POLLIN, 0 };
        if (::poll(&readable, 1, MsLeft(deadline)) <= 0)
            return {};
        char chunk[256];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got <= 0)
            return {};
        pending_.append(chunk, static_cast<size_t>(got));
    }
    return {};
}

// Blocks without a limit. The result is -1 when there is no process or when it did not exit
// normally, for example when a signal ended it.
int ChildProcess::Wait()
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, 0);
    // Once reaped, the number may be given to another process, so it must not be used for a signal
    // again.
    pid_ = -1;
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// More than a query: a child found ended is reaped and forgotten together with its exit status, so
// a later Wait returns -1.
bool ChildProcess::Running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

// Asks with SIGTERM, waits up to ten seconds and then uses SIGKILL. A second call does nothing,
// since both fields have been reset.
void ChildProcess::Stop()
{
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
    if (!Running())
        return;
    // A pidfd becomes readable when its process ends, which gives a wait with a time limit that
    // waitpid lacks. If none can be opened, SIGKILL follows at once.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    ::kill(pid_, SIGTERM);
    bool gone = false;
    if (ended >= 0) {
        pollfd done { ended, POLLIN, 0 };
        gone = ::poll(&done, 1, 10000) > 0;
        ::close(ended);
    }
    if (!gone)
        ::kill(pid_, SIGKILL);
    // Reaps the child, which would otherwise remain as a zombie.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

// Does not report failure by itself: a step that fails records its reason and the constructor
// returns early, leaving the later processes unstarted.
PrivateDesktop::PrivateDesktop(TrayHost host)
    : host_(host)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/memoral-desktop-XXXXXX";
    if (!::mkdtemp(folder)) {
        Fail("no temporary folder for the desktop's logs");
        return;
    }
    folder_ = folder;
    // Written before the bus starts, because the services it launches read these files.
    if (host_ == TrayHost::Xfce && !WriteXfceSettings())
        return;
    if (!StartServer() || !StartBus() || !StartWindowManager())
        return;
    if (host_ == TrayHost::XEmbed)
        StartTray();
    else if (host_ == TrayHost::Xfce)
        StartPanel();
}

// Clients end before the bus and server they are connected to. Stop does nothing for a process
// that was never started, so this also works after a constructor that gave up early.
PrivateDesktop::~PrivateDesktop()
{
    panel_.Stop();
    tray_.Stop();
    windowManager_.Stop();
    bus_.Stop();
    server_.Stop();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// Keeps the first reason, as later ones tend to follow from it, and returns false so that a step
// can return the call directly.
bool PrivateDesktop::Fail(const std::string& why)
{
    if (problem_.empty())
        problem_ = why;
    return false;
}

std::string PrivateDesktop::Log(const char* name) const
{
    return folder_ + "/" + name + ".log";
}

bool PrivateDesktop::StartServer()
{
    if (!OnPath("Xvfb"))
        return Fail("Xvfb is not installed");
    // The server picks a free display itself and names it once it accepts connections.
    if (!server_.Start({ "Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten",
                           "tcp", "-noreset" },
            Log("Xvfb"), true))
        return Fail("Xvfb does not start");
    // Descriptor 1 of the server is the captured pipe, so the number it writes there arrives here:
    // "99" becomes display ":99".
    const std::string number = server_.ReadLine(StepLimitMs);
    if (number.empty())
        return Fail("Xvfb never named its display: " + Tail(Log("Xvfb")));
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

bool PrivateDesktop::StartBus()
{
    // A bus of the desktop's own, so no test meets the tray host of the desktop it runs on.
    if (!OnPath("dbus-daemon"))
        return Fail("dbus-daemon is not installed");
    // The services the bus starts (Xfce's settings store) read the desktop's own settings.
    std::vector<std::string> environment;
    if (host_ == TrayHost::Xfce)
        environment.push_back("XDG_CONFIG_HOME=" + folder_ + "/config");
    // With --nofork the daemon remains the child that was started, so Stop reaches it; its address
    // comes through the captured output.
    if (!bus_.Start({ "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1" },
            Log("bus"), true, environment))
        return Fail("dbus-daemon does not start");
    busAddress_ = bus_.ReadLine(StepLimitMs);
    if (busAddress_.empty())
        return Fail("dbus-daemon never gave its address: " + Tail(Log("bus")));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
    return true;
}

bool PrivateDesktop::StartWindowManager()
{
    // A window manager is in charge once the root names its check window and that window
    // names itself.
    // xfwm4 keeps its files in the desktop's own folder, never the user's.
    const bool xfce = host_ == TrayHost::Xfce;
    const std::vector<std::string> command = xfce
        ? std::vector<std::string> { "xfwm4", "--compositor=off", "--sm-client-disable" }
        : std::vector<std::string> { "openbox", "--sm-disable" };
    std::vector<std::string> environment;
    if (xfce)
        environment.push_back("XDG_CONFIG_HOME=" + folder_ + "/config");
    return StartClient(
        windowManager_, command, command.front() + " never took charge",
        [](XConnection& x) {
            const std::vector<uint32_t> check = x.Property(x.Root(), "_NET_SUPPORTING_WM_CHECK");
            return !check.empty() && x.Property(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
        },
        environment);
}

bool PrivateDesktop::StartTray()
{
    // The tray is there once it owns the tray selection (it announces that on the root).
    const std::string side = std::to_string(TrayPanelSide);
    // The selection's suffix S0 stands for screen 0, the one the server is started with.
    return StartClient(tray_,
        { "trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", side,
            "--heighttype", "pixel", "--height", side, "--SetDockType", "true", "--SetPartialStrut",
            "false", "--transparent", "false" },
        "trayer never took the tray selection",
        [](XConnection& x) { return x.SelectionOwner("_NET_SYSTEM_TRAY_S0") != 0; });
}

// Ends only the separate tray program; an Xfce panel is a different process and keeps running.
void PrivateDesktop::StopTray()
{
    tray_.Stop();
}

bool PrivateDesktop::WriteXfceSettings()
{
    // One panel at the bottom left, of a fixed length, holding only the tray plugin, so the
    // first item stands at the plugin's left and nothing moves it about.
    const std::string channel = folder_ + "/config/xfce4/xfconf/xfce-perchannel-xml";
    std::error_code failed;
    std::filesystem::create_directories(channel, failed);
    std::ofstream panel(channel + "/xfce4-panel.xml");
    panel << R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="10"/>
      <property name="length-adjust" type="bool" value="false"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="icon-size" type="uint" value="16"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
)";
    // Closing flushes the buffer, so a write that fails only then still shows in the stream's
    // state below.
    panel.close();
    if (failed || !panel)
        return Fail("the Xfce panel's settings could not be written");
    return true;
}

bool PrivateDesktop::StartPanel()
{
    // The panel's tray plugin takes the tray selection and the StatusNotifier watcher's
    // name; Qt settles on its kind of icon by the name, so both are waited for.
    if (!OnPath("gdbus"))
        return Fail("gdbus is not installed");
    // The same configuration folder the bus gives its services, so panel and settings store agree.
    const std::vector<std::string> environment { "XDG_CONFIG_HOME=" + folder_ + "/config" };
    if (!OnPath("xfce4-panel"))
        return Fail("xfce4-panel is not installed");
    if (!panel_.Start(
            { "xfce4-panel", "--disable-wm-check" }, Log("xfce4-panel"), false, environment))
        return Fail("xfce4-panel does not start");
    // gdbus counts its timeout in seconds, hence the division. It finds the private bus through
    // the address that StartBus put into the environment.
    if (!RunToEnd({ "gdbus", "wait", "--session", "--timeout", std::to_string(StepLimitMs / 1000),
                      "org.kde.StatusNotifierWatcher" },
            Log("gdbus")))
        return Fail("xfce4-panel never took the StatusNotifier watcher's name: "
            + Tail(Log("xfce4-panel")));
    XConnection x(display_);
    if (!x.Ok())
        return Fail("no connection to " + display_);
    // Watched before the selection is first read, so that a change between the read and the wait
    // still arrives as an event.
    x.WatchRoot();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(StepLimitMs);
    while (x.SelectionOwner("_NET_SYSTEM_TRAY_S0") == 0) {
        if (!panel_.Running())
            return Fail("xfce4-panel ended: " + Tail(Log("xfce4-panel")));
        if (MsLeft(deadline) == 0)
            return Fail("xfce4-panel never took the tray selection");
        x.WaitForEvent(std::min(MsLeft(deadline), 500));
    }
    return true;
}

Rect PrivateDesktop::PanelTray()
{
    // The tray plugin runs in a wrapper of its own, embedded in the panel's window.
    XConnection x(display_);
    // Without such a window the result is a default Rect.
    const WindowId plugin = x.FindWindowNamed("wrapper-2.0");
    return plugin ? x.OnScreen(plugin) : Rect {};
}

// True only for exit status 0. There is no time limit here, so the command must end by itself.
bool PrivateDesktop::RunToEnd(const std::vector<std::string>& command, const std::string& log)
{
    ChildProcess process;
    if (!process.Start(command, log))
        return false;
    return process.Wait() == 0;
}

// Starts an X client and asks ready until it agrees, the program ends or the limit passes. ready
// runs several times and should therefore only look, not change anything.
bool PrivateDesktop::StartClient(ChildProcess& process, const std::vector<std::string>& command,
    const std::string& never, const std::function<bool(XConnection&)>& ready,
    const std::vector<std::string>& environment)
{
    const std::string& name = command.front();
    if (!OnPath(name))
        return Fail(name + " is not installed");
    XConnection x(display_);
    if (!x.Ok())
        return Fail("no connection to " + display_);
    // The watch begins before the program starts, so that what it does to the root while starting
    // wakes the wait below.
    x.WatchRoot();
    if (!process.Start(command, Log(name.c_str()), false, environment))
        return Fail(name + " does not start");
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(StepLimitMs);
    for (;;) {
        if (ready(x))
            return true;
        // An early exit is reported at once with the end of the log, instead of using up the whole
        // limit.
        if (!process.Running())
            return Fail(name + " ended: " + Tail(Log(name.c_str())));
        if (MsLeft(deadline) == 0)
            return Fail(never + ": " + Tail(Log(name.c_str())));
        // Looked at again on each change of the root, or after a while in case the change
        // came before the watch.
        x.WaitForEvent(std::min(MsLeft(deadline), 500));
    }
}

// Null until SetDesktop has been called, and again after it is given null.
PrivateDesktop* Desktop()
{
    return current;
}

void SetDesktop(PrivateDesktop* desktop)
{
    current = desktop;
}

// Only the exact value "true" counts; an unset variable or "1" gives false.
bool InContinuousIntegration()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

} // namespace memoral::test::x11
