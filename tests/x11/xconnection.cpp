/*
 * Wraps one xcb connection to an X server with blocking calls that read windows, properties and
 * events and send input or window requests. A query sends its request and waits at once for the
 * reply, and a failed one comes back as a none, empty or false value instead of an error. Calls
 * that change something end in Sync or a flush, so their requests do not linger in the client's
 * buffer. WatchRoot has to come before WaitForEvent can report changes of the root window; the
 * events are thrown away, so a caller learns only that something happened and must look at the
 * state again.
 */
#include "tests/x11/xconnection.h"

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace memoral::test::x11 {

namespace {

// xcb hands out replies allocated with malloc, so they must go back through free, not delete.
template<class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A null reply is fine here: unique_ptr does not call its deleter on null.
template<class Reply> ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

} // namespace

// connection_ and root_ are set together, only once the server has answered and the wanted screen
// exists.
XConnection::XConnection(const std::string& display)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
    // xcb_connect never returns null; a failed connection is still an object that has to be
    // disconnected to release it.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The screen comes from the display name: ":5.1" gives 1, so one step is made. A number past
    // the last screen leaves rem at 0.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = screens.data->root;
}

XConnection::~XConnection()
{
    if (connection_)
        xcb_disconnect(connection_);
}

// The server creates an atom it does not know yet, so a none result means the request failed, not
// that the name is new.
uint32_t XConnection::Atom(const std::string& name)
{
    auto reply = Owned(xcb_intern_atom_reply(connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

std::string XConnection::AtomName(uint32_t atom)
{
    auto reply = Owned(
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply)
        return {};
    // The name in the reply has no terminating null, so its length must be passed.
    return std::string(xcb_get_atom_name_name(reply.get()),
        static_cast<size_t>(xcb_get_atom_name_name_length(reply.get())));
}

// Reads at most 1024 items of 32 bits; a longer property is cut there. A property that is not set
// has format 0 and gives an empty list, just as a failed request does.
std::vector<uint32_t> XConnection::Property(WindowId window, const std::string& name)
{
    auto reply = Owned(xcb_get_property_reply(connection_,
        xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 items.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(items, items + count);
}

// None stands both for a selection nobody owns and for a failed request.
WindowId XConnection::SelectionOwner(const std::string& selection)
{
    auto reply = Owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, Atom(selection)), nullptr));
    return reply ? reply->owner : xcb_window_t { XCB_WINDOW_NONE };
}

void XConnection::WatchRoot()
{
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY
        | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // No reply is awaited here, so without the flush the request could stay in the buffer and no
    // events would come.
    xcb_flush(connection_);
}

bool XConnection::WaitForEvent(int timeoutMs)
{
    // Replies read meanwhile may have brought events along; those count first.
    bool came = false;
    // Events already in xcb's queue do not make the socket readable, so polling first could sleep
    // through them for the whole timeout.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
        std::free(event);
        came = true;
    }
    if (came)
        return true;
    pollfd socket { xcb_get_file_descriptor(connection_), POLLIN, 0 };
    if (::poll(&socket, 1, timeoutMs) <= 0)
        return false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::free(event);
        came = true;
    }
    // The socket can wake with no event to take, so false may come before the timeout has passed.
    return came;
}

bool XConnection::Viewable(WindowId window)
{
    auto reply = Owned(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a mapped window in an
    // unmapped frame does not count.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

WindowId XConnection::Parent(WindowId window)
{
    auto reply
        = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    return reply ? reply->parent : xcb_window_t { XCB_WINDOW_NONE };
}

Rect XConnection::OnScreen(WindowId window)
{
    auto geometry = Owned(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // The geometry's own x and y are relative to the parent, so the window's origin is translated
    // to the root: a borderless client at 5,20 inside a frame at 100,50 lies at 105,70.
    auto place = Owned(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !place)
        return {};
    return Rect { place->dst_x, place->dst_y, geometry->width, geometry->height };
}

// Walks the window tree depth first from the root and returns the first viewable window whose
// WM_NAME, stored as type STRING, equals the name.
WindowId XConnection::FindWindowNamed(const std::string& name)
{
    std::vector<WindowId> pending { root_ };
    while (!pending.empty()) {
        const WindowId window = pending.back();
        pending.pop_back();
        auto title = Owned(xcb_get_property_reply(connection_,
            xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256),
            nullptr));
        if (title && title->format == 8
            && std::string(static_cast<const char*>(xcb_get_property_value(title.get())),
                   static_cast<size_t>(xcb_get_property_value_length(title.get())))
                == name
            && Viewable(window))
            return window;
        auto tree = Owned(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        // A window can vanish between being listed and being asked; the search goes on with the
        // others.
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        // Pushed in reverse so that the first child, the lowest in the stacking order, is taken
        // first.
        for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
            pending.push_back(children[i]);
    }
    return XCB_WINDOW_NONE;
}

// Goes down from the root through the mapped child under the point until none is left, so it
// returns the innermost window, or the root where nothing covers it.
WindowId XConnection::WindowAt(int x, int y)
{
    WindowId window = root_;
    for (;;) {
        auto reply = Owned(xcb_translate_coordinates_reply(connection_,
            xcb_translate_coordinates(
                connection_, root_, window, static_cast<int16_t>(x), static_cast<int16_t>(y)),
            nullptr));
        if (!reply || reply->child == XCB_WINDOW_NONE)
            return window;
        window = reply->child;
    }
}

bool XConnection::HasTestExtension()
{
    // This reply belongs to xcb's cache and must not be freed, hence no Owned.
    const xcb_query_extension_reply_t* extension
        = xcb_get_extension_data(connection_, &xcb_test_id);
    return extension && extension->present;
}

void XConnection::Send(const std::vector<Input>& sequence)
{
    // A window manager that takes a press with a synchronous grab (openbox's click to
    // focus) freezes the core pointer, which queues the rest of the sequence while the
    // XTest device goes on taking it, until the window manager replays the press. Were the
    // replay let in between a double click's second press and second release, the core
    // pointer would drop the first release (the XTest device still holds the button) and
    // then the second press (the core pointer still holds it): the double click would be
    // lost. With the server held, the replay comes after the whole sequence, which the
    // core pointer then plays in order.
    xcb_grab_server(connection_);
    for (const Input& input : sequence) {
        if (input.kind == Input::Move) {
            // The detail 0 makes the motion absolute, in root coordinates.
            xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                static_cast<int16_t>(input.x), static_cast<int16_t>(input.y), 0);
            continue;
        }
        uint8_t type = XCB_BUTTON_PRESS;
        switch (input.kind) {
        case Input::Release:
            type = XCB_BUTTON_RELEASE;
            break;
        case Input::KeyDown:
            type = XCB_KEY_PRESS;
            break;
        case Input::KeyUp:
            type = XCB_KEY_RELEASE;
            break;
        default:
            break;
        }
        // For keys, the button field carries the key code.
        xcb_test_fake_input(connection_, type, static_cast<uint8_t>(input.button), XCB_CURRENT_TIME,
            XCB_WINDOW_NONE, 0, 0, 0);
    }
    xcb_ungrab_server(connection_);
    Sync();
}

// Looks only at the first two symbols of each key, plain and shifted. With a key holding "a" and
// "A", "A" becomes Shift down, key down, key up, Shift up. The result is empty when neither symbol
// matches, or when Shift is needed and not found.
std::vector<XConnection::Input> XConnection::KeysFor(char32_t character)
{
    // Latin-1 characters are their own key symbols; line breaks are the Return key.
    constexpr uint32_t ShiftSymbol = 0xffe1;
    const uint32_t wanted = character == U'\n' ? 0xff0d : static_cast<uint32_t>(character);
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto reply = Owned(xcb_get_keyboard_mapping_reply(connection_,
        xcb_get_keyboard_mapping(
            connection_, static_cast<xcb_keycode_t>(first), static_cast<uint8_t>(count)),
        nullptr));
    if (!reply)
        return {};
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perKey = reply->keysyms_per_keycode;
    // Zero means not found yet, which is unambiguous because X key codes start at 8; the first
    // match is kept.
    int shift = 0;
    int plain = 0;
    int shifted = 0;
    for (int key = 0; key < count; ++key) {
        const xcb_keysym_t* row = symbols + key * perKey;
        if (!shift && perKey > 0 && row[0] == ShiftSymbol)
            shift = first + key;
        if (!plain && perKey > 0 && row[0] == wanted)
            plain = first + key;
        if (!shifted && perKey > 1 && row[1] == wanted && row[0] != wanted)
            shifted = first + key;
    }
    if (plain)
        return { { Input::KeyDown, 0, 0, plain }, { Input::KeyUp, 0, 0, plain } };
    if (shifted && shift)
        return { { Input::KeyDown, 0, 0, shift }, { Input::KeyDown, 0, 0, shifted },
            { Input::KeyUp, 0, 0, shifted }, { Input::KeyUp, 0, 0, shift } };
    return {};
}

void XConnection::Configure(WindowId window, int x, int y)
{
    // The values must stand in the order of their mask bits, x before y.
    const uint32_t place[] = { static_cast<uint32_t>(x), static_cast<uint32_t>(y) };
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    Sync();
}

void XConnection::SendToRoot(
    WindowId window, const std::string& type, const std::vector<uint32_t>& data)
{
    xcb_client_message_event_t message;
    // Items beyond the given data go out as zero; data after the fifth item is dropped.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(type);
    for (size_t i = 0; i < data.size() && i < 5; ++i)
        message.data.data32[i] = data[i];
    // This mask delivers the message to whoever holds substructure redirection on the root, which
    // is the window manager.
    xcb_send_event(connection_, 0, root_,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    Sync();
}

// The server handles one client's requests in order, so this reply shows that it has processed
// everything sent before. It does not show that other programs have reacted yet.
void XConnection::Sync()
{
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

} // namespace memoral::test::x11
