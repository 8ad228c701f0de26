#pragma once

class QWindow;

// Asks the window manager to show a window on every workspace. On X11 the
// window's _NET_WM_STATE gains _NET_WM_STATE_STICKY and its _NET_WM_DESKTOP
// becomes "all desktops", set while the window is not mapped, as the
// window-manager hints say. Elsewhere (Wayland) there is no such request and
// nothing happens.
namespace StickyWindow {

// Call before each show: a window manager drops the state of a window that
// was hidden. True when the request was made.
bool makeSticky(QWindow *window);

// Whether the window's _NET_WM_STATE holds _NET_WM_STATE_STICKY (X11 only).
bool isSticky(QWindow *window);

} // namespace StickyWindow
