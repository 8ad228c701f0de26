#pragma once

#include <xcb/xcb.h>

// The application's own connection to the X server, for the window-manager
// requests Qt does not offer; null where the application does not run on X11
// (Wayland, offscreen).
namespace X11Connection {

xcb_connection_t *current();

// The atom of the name, interned on the connection; XCB_ATOM_NONE when the
// server does not answer.
xcb_atom_t atom(xcb_connection_t *connection, const char *name);

} // namespace X11Connection
