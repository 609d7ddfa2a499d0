#pragma once

#include <cstdint>
#include <optional>

namespace memoral {

// What the X server tells about the user's desktop, through the program's own connection.
// Without an X server (another platform, the offscreen one of the tests) the active window
// is not full-screen and the idle time is unknown.

// Whether the desktop's active window (_NET_ACTIVE_WINDOW, set by the window manager) is
// full-screen (_NET_WM_STATE_FULLSCREEN).
bool ActiveWindowFullScreen();
// How long the keyboard and the mouse have been idle, from the XScreenSaver extension;
// nothing where the server lacks it.
std::optional<uint32_t> InputIdleMilliseconds();

} // namespace memoral
