#pragma once

#include <QMetaType>

// What the desktop and the sound server tell a recording about.
enum class SystemEvent {
    willSleep,         // the computer is about to suspend
    displaySleep,      // the screen saver came on (the display is going dark)
    sessionInactive,   // another user's session took over the seat
    screenLocked,      // this session was locked
    inputChanged,      // the default input is another device now
    outputChanged,     // the default output is another device now
    outputPortChanged, // the default output's active port changed (headphones jack)
    microphoneStopped, // the input stream being recorded stopped delivering
};

Q_DECLARE_METATYPE(SystemEvent)
