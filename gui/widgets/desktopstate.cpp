// The X server's view of the desktop. The X headers come last: their macros (None, Bool,
// Status) would clash with Qt's names.
#include "gui/widgets/desktopstate.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>

namespace memoral {

namespace {

QNativeInterface::QX11Application* X11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return atom;
}

// The 32-bit items of a window's property; empty when it is not set or the window is gone
// (the error comes back here, not to Qt's event handling).
std::vector<uint32_t> Property(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 256), &error);
    std::free(error);
    std::vector<uint32_t> items;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        items.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return items;
}

} // namespace

bool ActiveWindowFullScreen()
{
    QNativeInterface::QX11Application* x11 = X11();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screens.rem)
        return false;
    // Atoms are looked up only if they exist: an atom nobody made is set on no window.
    const xcb_atom_t activeName = Atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t stateName = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t fullScreen = Atom(connection, "_NET_WM_STATE_FULLSCREEN");
    if (activeName == XCB_ATOM_NONE || stateName == XCB_ATOM_NONE || fullScreen == XCB_ATOM_NONE)
        return false;
    const std::vector<uint32_t> active
        = Property(connection, screens.data->root, activeName, XCB_ATOM_WINDOW);
    if (active.empty() || active[0] == XCB_WINDOW_NONE)
        return false;
    const std::vector<uint32_t> states = Property(connection, active[0], stateName, XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), fullScreen) != states.end();
}

std::optional<uint32_t> InputIdleMilliseconds()
{
    QNativeInterface::QX11Application* x11 = X11();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<uint32_t> idle;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        idle = static_cast<uint32_t>(info->idle);
    XFree(info);
    return idle;
}

} // namespace memoral
