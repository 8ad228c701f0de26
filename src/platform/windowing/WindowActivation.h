#pragma once

class QWindow;

// Brings a window to the front with the keyboard focus when another program
// asks for it (a later launch on the same data folder). Qt's own request
// carries the time of the last event the window saw, which X11 and window
// managers refuse as stale once another window took the focus since; this
// one names the current time and, where a window manager keeps the active
// window, asks it the way a taskbar does.
namespace WindowActivation {

// Un-minimizes, raises and focuses window. On platforms other than X11
// this is Qt's request alone.
void activate(QWindow *window);

} // namespace WindowActivation
