/*
 * Shows, un-minimizes and raises a window through Qt, then gives it the focus in one of three
 * ways: Qt's own request where there is no X11 connection, a client message where the window
 * manager lists _NET_ACTIVE_WINDOW, or else the X server's input focus set directly. The support
 * is looked up again on each call, so a replaced window manager is noticed.
 */
#include "platform/windowing/WindowActivation.h"
#include "platform/windowing/X11Connection.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using X11Connection::atom;

xcb_window_t rootOf(xcb_connection_t *connection) {
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the window manager lists _NET_ACTIVE_WINDOW in _NET_SUPPORTED.
bool managerActivates(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t active) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A missing property still brings a reply, with format 0, so this covers it as well as a
    // failed request.
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 240 of them make 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, active) != atoms + count;
}

} // namespace

namespace WindowActivation {

void activate(QWindow *window) {
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    xcb_connection_t *connection = X11Connection::current();
    if (!connection) {
        window->requestActivate();
        return;
    }
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(connection);
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    if (active != XCB_ATOM_NONE && managerActivates(connection, root, active)) {
        // Source 2: on the user's behalf, as a taskbar asks; the user did
        // ask, by starting the program again.
        xcb_client_message_event_t event;
        // The data words not set below must go out as zero, not as stack contents.
        std::memset(&event, 0, sizeof(event));
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = active;
        event.data.data32[0] = 2;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root: with these masks it reaches the window manager, which holds the
        // redirection there.
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    } else {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    // xcb only buffers requests; unflushed, this one could wait until something else writes to the
    // connection.
    xcb_flush(connection);
}

} // namespace WindowActivation
