#pragma once

#include "tests/x11/xconnection.h"

#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

class QSystemTrayIcon;
class QWidget;

namespace memoral::test::x11 {

// The user's gestures on the private desktop, made as real X input, and what the X server
// and the window manager then hold. Every wait ends as soon as its condition holds; the
// limit is only there so that a broken program fails instead of hanging.
constexpr int WaitLimitMs = 30000;

// The test's own connection to the desktop's display (opened by the test program's main).
XConnection& X();
void OpenX(const std::string& display);
void CloseX();
// Follows the focus events the application takes from the server, from before its first
// window shows. Qt answers a focus event on a window that a modal one blocks by asking the
// window manager to activate the modal window, so a test that acts before the application
// has read the events of a window's showing can have its gesture undone by them (a
// minimised dialog brought back).
void WatchApplicationFocus();

// Runs the application's events until the condition holds; false when the limit passed.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, int limitMs = WaitLimitMs);

// What the window manager shows.
WindowId IdOf(QWidget& window);
Rect Screen();
// The window on the screen with the window manager's frame around it.
Rect Frame(QWidget& window);
bool Centred(const Rect& frame);
// Centred over another frame in whole pixels: the halves are rounded down on both sides.
bool CentredOver(const Rect& own, const Rect& over);
bool SamePlace(const Rect& a, const Rect& b);
// "WxH at X,Y", for a failure's message.
std::string Describe(const Rect& r);
// Mapped and managed in its normal state (neither withdrawn nor minimised).
bool Mapped(QWidget& window);
bool Minimised(QWidget& window);
// The window manager's active window, and Qt's, once the application has taken in the
// focus events that made it so (see WatchApplicationFocus).
bool Active(QWidget& window);
// Above every other window the window manager stacks, docks (the tray's panel) aside.
bool OnTop(QWidget& window);
std::vector<std::string> AllowedActions(QWidget& window);
// _MOTIF_WM_HINTS as the window sets them: flags, functions, decorations.
std::vector<uint32_t> MotifHints(QWidget& window);

[[nodiscard]] bool WaitForMapped(QWidget& window);
[[nodiscard]] bool WaitForUnmapped(QWidget& window);
// Active, and every request the application made until then (such as the activations of
// the focus events before) has reached the server, so the window manager meets them before
// the test's next gesture.
[[nodiscard]] bool WaitForActive(QWidget& window);

// The pointer: a click, a double click or a right click at a point of the screen, each
// press and release sent together as a hand makes them.
void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton);
void DoubleClick(QPoint at);
// Asks the window manager to move a window's frame to a point, as a pager or a
// window-moving tool does (xdotool windowmove); it is done once Frame() says so. (A drag
// on the title bar in one batch of input would not do: openbox folds the motions of a
// drag into one and then misses its start.)
void MoveByWindowManager(QWidget& window, QPoint to);
// The keyboard: types Latin-1 text ("\n" is Return) into whatever window has the focus.
[[nodiscard]] bool TypeOnKeyboard(const QString& text);
// The window manager's own minimising, as its minimise button or a taskbar does it.
void MinimiseByWindowManager(QWidget& window);

// The tray icon. On an XEmbed tray Qt draws it in a window of its own (its object name is
// "QSystemTrayIconSys"), which the tray embeds; it can be clicked once it is embedded,
// mapped, uncovered and inside the tray's panel, the panel at its place. A click goes to
// the middle of where the server shows it.
enum class TrayClick
{
    Single,
    Double,
    Right,
    Middle
};
WindowId TrayIconWindow();
[[nodiscard]] bool WaitForTrayIcon(QSystemTrayIcon& icon);
void ClickTrayIcon(QSystemTrayIcon& icon, TrayClick click);
const char* Name(TrayClick click);

} // namespace memoral::test::x11
