/*
 * Turns a test's gestures into real X input and reads back what the X server, the window manager
 * and Qt hold afterwards. Input and window queries go through one shared XConnection, so OpenX has
 * to run before them and CloseX after the last of them. The application's own connection is used
 * separately, to learn which focus events it has read and to flush its requests. Gestures return
 * when the server has taken the input, not when the window manager or Qt has reacted, so a test
 * follows them with one of the waits, which run the application's event loop while they poll.
 */
#include "tests/x11/gestures.h"

#include "tests/x11/desktop.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace memoral::test::x11 {

namespace {

std::unique_ptr<XConnection> connection;

// The window that has the keyboard focus as far as the application has read its events:
// Qt itself passes over the focus events sent only because the pointer is in a window.
class FocusWatch : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // The message pointer may be read as an xcb event just for this event type.
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client through SendEvent. Masking it lets
        // 0x89 count as 9, a FocusIn, like one from the server itself.
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // FocusIn and FocusOut share one layout, so the same struct serves for both.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        // A FocusOut clears the record just when it names the recorded window. If the FocusIn of
        // window B is read before the FocusOut of window A, B stays recorded.
        if (kind == XCB_FOCUS_IN)
            focused = focus->event;
        else if (focused == focus->event)
            focused = 0;
        // False passes the event on, so Qt still handles the focus change it has been seen to
        // read.
        return false;
    }

    WindowId focused = 0;
};

FocusWatch focusWatch;

// A round trip on the application's own connection: the server has then handled every
// request the application sent before it. False when the application has no X connection.
bool SyncApplication()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* own = x11 ? x11->connection() : nullptr;
    if (!own)
        return false;
    // The reply's content does not matter, its arrival does: the server answers a connection's
    // requests in order.
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    return true;
}

constexpr uint32_t NormalState = 1;
constexpr uint32_t IconicState = 3;

uint32_t WmState(QWidget& window)
{
    // The first item of WM_STATE is the state. An unset property gives 0, which equals neither
    // NormalState nor IconicState, so such a window is neither mapped nor minimised here.
    const std::vector<uint32_t> state = X().Property(IdOf(window), "WM_STATE");
    return state.empty() ? 0 : state[0];
}

XConnection::Input Move(QPoint at)
{
    return { XConnection::Input::Move, at.x(), at.y(), 0 };
}

XConnection::Input Press(int button)
{
    return { XConnection::Input::Press, 0, 0, button };
}

XConnection::Input Release(int button)
{
    return { XConnection::Input::Release, 0, 0, button };
}

// The icon's window; none while the icon is hidden.
WindowId ShownIconWindow(QSystemTrayIcon& icon)
{
    return icon.isVisible() ? TrayIconWindow() : 0;
}

// The window the window manager placed that holds the given one (its frame, a child of
// the root).
WindowId TopLevel(WindowId window)
{
    // Climbs from parent to parent until the next step would be the root. A failed query gives
    // parent 0 and also ends the climb, with the last window reached as the result.
    for (;;) {
        const WindowId parent = X().Parent(window);
        if (!parent || parent == X().Root())
            return window;
        window = parent;
    }
}

bool Within(const Rect& inner, const Rect& outer)
{
    // An empty rectangle is refused because OnScreen returns one when its query fails. Shared
    // edges count as inside: x 90 with width 10 fits an outer rectangle from 0 to 100.
    return inner.width > 0 && inner.height > 0 && inner.x >= outer.x && inner.y >= outer.y
        && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

int ButtonNumber(Qt::MouseButton button)
{
    // X counts the middle button as 2 and the right one as 3.
    switch (button) {
    case Qt::RightButton:
        return 3;
    case Qt::MiddleButton:
        return 2;
    default:
        return 1;
    }
}

} // namespace

XConnection& X()
{
    // Valid just between OpenX and CloseX; outside that span there is no object to refer to.
    return *connection;
}

void OpenX(const std::string& display)
{
    connection = std::make_unique<XConnection>(display);
}

void CloseX()
{
    connection.reset();
}

void WatchApplicationFocus()
{
    // The application object must exist by now. The filter is a static object, so it outlives the
    // application it is installed on.
    QCoreApplication::instance()->installNativeEventFilter(&focusWatch);
}

bool WaitUntil(const std::function<bool()>& condition, int limitMs)
{
    return QTest::qWaitFor(condition, limitMs);
}

WindowId IdOf(QWidget& window)
{
    return static_cast<WindowId>(window.winId());
}

Rect Screen()
{
    return X().OnScreen(X().Root());
}

Rect Frame(QWidget& window)
{
    const WindowId id = IdOf(window);
    Rect inside = X().OnScreen(id);
    std::vector<uint32_t> extents = X().Property(id, "_NET_FRAME_EXTENTS"); // left right top bottom
    // Without the property the extents become zeros and the frame equals the window. With extents
    // 5, 5, 30, 5, a 300x200 window at 105,130 has a 310x235 frame at 100,100.
    extents.resize(4, 0);
    return Rect { inside.x - static_cast<int>(extents[0]), inside.y - static_cast<int>(extents[2]),
        inside.width + static_cast<int>(extents[0] + extents[1]),
        inside.height + static_cast<int>(extents[2] + extents[3]) };
}

bool Centred(const Rect& frame)
{
    const Rect screen = Screen();
    // Each half is rounded down separately and the match is exact: on a 1280 wide screen, a 301
    // wide frame must stand at 640 - 150 = 490.
    return frame.x == screen.width / 2 - frame.width / 2
        && frame.y == screen.height / 2 - frame.height / 2;
}

bool CentredOver(const Rect& own, const Rect& over)
{
    return std::abs((own.x + own.width / 2) - (over.x + over.width / 2)) <= 1
        && std::abs((own.y + own.height / 2) - (over.y + over.height / 2)) <= 1;
}

bool SamePlace(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y;
}

std::string Describe(const Rect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x)
        + "," + std::to_string(r.y);
}

bool Mapped(QWidget& window)
{
    return X().Viewable(IdOf(window)) && WmState(window) == NormalState;
}

bool Minimised(QWidget& window)
{
    return WmState(window) == IconicState;
}

bool Active(QWidget& window)
{
    const std::vector<uint32_t> active = X().Property(X().Root(), "_NET_ACTIVE_WINDOW");
    // Three views must agree: the window manager's property, Qt's active window and the last focus
    // event read. The first can change while the application still has the events unread.
    return !active.empty() && active[0] == IdOf(window) && QApplication::activeWindow() == &window
        && focusWatch.focused == IdOf(window);
}

bool OnTop(QWidget& window)
{
    const std::vector<uint32_t> stacking = X().Property(X().Root(), "_NET_CLIENT_LIST_STACKING");
    const uint32_t dock = X().Atom("_NET_WM_WINDOW_TYPE_DOCK");
    // The list runs from bottom to top, so it is walked backwards. The first window that is not a
    // dock decides the answer; an empty list, or one of docks alone, gives false.
    for (auto above = stacking.rbegin(); above != stacking.rend(); ++above) {
        const std::vector<uint32_t> types = X().Property(*above, "_NET_WM_WINDOW_TYPE");
        if (std::find(types.begin(), types.end(), dock) == types.end())
            return *above == IdOf(window);
    }
    return false;
}

std::vector<std::string> AllowedActions(QWidget& window)
{
    std::vector<std::string> names;
    for (uint32_t atom : X().Property(IdOf(window), "_NET_WM_ALLOWED_ACTIONS"))
        names.push_back(X().AtomName(atom));
    return names;
}

std::vector<uint32_t> MotifHints(QWidget& window)
{
    std::vector<uint32_t> hints = X().Property(IdOf(window), "_MOTIF_WM_HINTS");
    // The property can hold further items after the decorations; they are cut off so that tests
    // compare three values at most.
    if (hints.size() > 3)
        hints.resize(3);
    return hints;
}

bool WaitForMapped(QWidget& window)
{
    return WaitUntil([&] { return Mapped(window); });
}

bool WaitForUnmapped(QWidget& window)
{
    // WM_STATE is not consulted, so this can hold before the window manager has updated that
    // property.
    return WaitUntil([&] { return !X().Viewable(IdOf(window)); });
}

bool WaitForActive(QWidget& window)
{
    // The order matters: the round trip comes after the window is active, so it covers the
    // requests made while waiting. It also makes the result false without an X connection.
    return WaitUntil([&] { return Active(window); }) && SyncApplication();
}

void Click(QPoint at, Qt::MouseButton button)
{
    const int number = ButtonNumber(button);
    X().Send({ Move(at), Press(number), Release(number) });
}

void DoubleClick(QPoint at)
{
    X().Send({ Move(at), Press(1), Release(1), Press(1), Release(1) });
}

void MoveByWindowManager(QWidget& window, QPoint to)
{
    X().Configure(IdOf(window), to.x(), to.y());
}

bool TypeOnKeyboard(const QString& text)
{
    std::vector<XConnection::Input> keys;
    for (const char32_t character : text.toUcs4()) {
        const std::vector<XConnection::Input> strokes = X().KeysFor(character);
        // The strokes are collected before anything is sent, so one character without a key means
        // that nothing is typed at all.
        if (strokes.empty())
            return false;
        keys.insert(keys.end(), strokes.begin(), strokes.end());
    }
    X().Send(keys);
    return true;
}

// Returns once the server has passed the message on; wait for Minimised to see the window
// manager's answer.
void MinimiseByWindowManager(QWidget& window)
{
    // The request of the window system's conventions that taskbars and xdotool send.
    X().SendToRoot(IdOf(window), "WM_CHANGE_STATE", { IconicState });
}

WindowId TrayIconWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // winId() would create a native window for a widget that has none, so windowHandle() is
        // checked first.
        if (window->objectName() == QLatin1String("QSystemTrayIconSys") && window->windowHandle())
            return static_cast<WindowId>(window->winId());
    }
    return 0;
}

bool WaitForTrayIcon(QSystemTrayIcon& icon)
{
    // What the server shows, not QSystemTrayIcon::geometry(): Qt learns nothing when the
    // tray moves the windows the icon is embedded in. The panel has its fixed size and
    // place (see the desktop) once openbox has placed it; then nothing moves the icon
    // inside it any more.
    const Rect screen = Screen();
    const int side = PrivateDesktop::TrayPanelSide;
    const Rect panel { screen.width - side, screen.height - side, side, side };
    return WaitUntil([&] {
        // Looked up afresh on each poll, since the icon's window may appear or change during the
        // wait.
        const WindowId id = ShownIconWindow(icon);
        // A parent that is the root means that the tray has not embedded the icon yet.
        if (!id || X().Parent(id) == X().Root() || !X().Viewable(id))
            return false;
        const Rect placed = X().OnScreen(TopLevel(id));
        const Rect shown = X().OnScreen(id);
        // The last test asks the server which window lies at the icon's middle, the point
        // ClickTrayIcon uses, so a window covering it keeps the wait going.
        return placed == panel && Within(shown, panel)
            && X().WindowAt(shown.x + shown.width / 2, shown.y + shown.height / 2) == id;
    });
}

void ClickTrayIcon(QSystemTrayIcon& icon, TrayClick click)
{
    // Call WaitForTrayIcon first: with no icon window the rectangle is empty and the centre comes
    // out as 0,0.
    const WindowId id = ShownIconWindow(icon);
    const Rect shown = id ? X().OnScreen(id) : Rect {};
    const QPoint centre(shown.x + shown.width / 2, shown.y + shown.height / 2);
    switch (click) {
    case TrayClick::Single:
        Click(centre, Qt::LeftButton);
        break;
    case TrayClick::Double:
        DoubleClick(centre);
        break;
    case TrayClick::Right:
        Click(centre, Qt::RightButton);
        break;
    case TrayClick::Middle:
        Click(centre, Qt::MiddleButton);
        break;
    }
}

const char* Name(TrayClick click)
{
    switch (click) {
    case TrayClick::Single:
        return "Click";
    case TrayClick::Double:
        return "DoubleClick";
    case TrayClick::Right:
        return "RightClick";
    case TrayClick::Middle:
        return "MiddleClick";
    }
    return "";
}

} // namespace memoral::test::x11
