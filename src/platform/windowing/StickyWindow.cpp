/*
 * Makes a window show on all desktops by writing two window manager properties straight to the X
 * server, and reads one of them back to tell whether it is set. Both functions return false
 * without a window or an X11 connection. The properties belong to the X window, so nothing is
 * remembered here.
 */
#include "platform/windowing/StickyWindow.h"
#include "platform/windowing/X11Connection.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using X11Connection::atom;

// Reads a property that holds a list of atoms. The reply is allocated by xcb with malloc, hence
// std::free as its deleter.
std::vector<xcb_atom_t> states(xcb_connection_t *connection, xcb_window_t window,
                               xcb_atom_t property) {
    // The length is counted in units of 32 bits, so up to 1024 atoms are read.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    std::vector<xcb_atom_t> atoms;
    // A property that is not set comes back with type none and format 0, and counts as an empty
    // list.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return atoms;
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The value's length is in bytes: 12 bytes make 3 atoms.
    atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
    return atoms;
}

} // namespace

namespace StickyWindow {

bool makeSticky(QWindow *window) {
    xcb_connection_t *connection = X11Connection::current();
    if (!window || !connection)
        return false;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t stateProperty = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t sticky = atom(connection, "_NET_WM_STATE_STICKY");
    const xcb_atom_t desktop = atom(connection, "_NET_WM_DESKTOP");
    if (stateProperty == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return false;
    // The write below replaces the whole list, so the states already there, such as "above", are
    // read first and written back with the new one. An atom already present is not added twice.
    std::vector<xcb_atom_t> atoms = states(connection, id, stateProperty);
    if (std::find(atoms.begin(), atoms.end(), sticky) == atoms.end())
        atoms.push_back(sticky);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateProperty, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    // xcb only queues the requests; the flush sends them now. True means they were sent, not that
    // the window manager has acted on them.
    xcb_flush(connection);
    return true;
}

bool isSticky(QWindow *window) {
    xcb_connection_t *connection = X11Connection::current();
    if (!window || !connection)
        return false;
    const xcb_atom_t sticky = atom(connection, "_NET_WM_STATE_STICKY");
    const std::vector<xcb_atom_t> atoms =
        states(connection, xcb_window_t(window->winId()), atom(connection, "_NET_WM_STATE"));
    return std::find(atoms.begin(), atoms.end(), sticky) != atoms.end();
}

} // namespace StickyWindow
