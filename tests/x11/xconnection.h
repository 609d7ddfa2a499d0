#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace memoral::test::x11 {

using WindowId = uint32_t;

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

// A connection of the test's own to the X server, beside the application's: it reads what
// the server and the window manager really hold and sends input as real devices do.
class XConnection
{
public:
    explicit XConnection(const std::string& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool Ok() const { return connection_ != nullptr; }
    WindowId Root() const { return root_; }
    uint32_t Atom(const std::string& name);
    std::string AtomName(uint32_t atom);

    // The 32-bit items of a window property (windows, atoms, cardinals); empty when the
    // property is not set.
    std::vector<uint32_t> Property(WindowId window, const std::string& name);
    WindowId SelectionOwner(const std::string& selection);

    // Wakes on the root window's property changes, its children's creation, mapping and
    // configuration, and the client messages sent to it.
    void WatchRoot();
    // Returns once an X event has come, or after at most timeoutMs without one.
    bool WaitForEvent(int timeoutMs);

    bool Viewable(WindowId window);
    WindowId Parent(WindowId window);
    // The window's rectangle on the screen (its inside, without a frame).
    Rect OnScreen(WindowId window);
    // The innermost window under a point of the screen.
    WindowId WindowAt(int x, int y);
    // The first viewable window, depth first from the root, whose WM_NAME is the name.
    WindowId FindWindowNamed(const std::string& name);

    // Real device input through the XTest extension, processed by the server before the
    // call returns. A sequence goes in one request batch, so a double click's two clicks
    // are as close as a hand makes them, whatever the load of the machine, and the server
    // takes no other client's request in its middle (see Send).
    bool HasTestExtension();
    struct Input
    {
        enum Kind
        {
            Move,
            Press,
            Release,
            KeyDown,
            KeyUp
        } kind;
        int x = 0; // Move: where on the screen
        int y = 0;
        int button = 0; // Press, Release: 1 left, 2 middle, 3 right; KeyDown, KeyUp: key code
    };
    void Send(const std::vector<Input>& sequence);
    // The keys a keyboard of the server's layout presses for a character of Latin-1 (with
    // Shift first where the layout needs it); empty when it has none.
    std::vector<Input> KeysFor(char32_t character);

    // A request to place a window (redirected to the window manager, which places the
    // frame there for the usual north-west gravity).
    void Configure(WindowId window, int x, int y);
    // A client message to the root window, as the window manager's clients send requests.
    void SendToRoot(WindowId window, const std::string& type, const std::vector<uint32_t>& data);
    // Waits until the server has handled every request sent so far.
    void Sync();

private:
    xcb_connection_t* connection_ = nullptr;
    WindowId root_ = 0;
};

} // namespace memoral::test::x11
