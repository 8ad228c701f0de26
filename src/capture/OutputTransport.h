#pragma once

#include "platform/pulse/PulseSinkInfo.h"

// How an output device is attached, in the terms the headphones/speakers
// decision is made in. PulseAudio has no single field for it; the sink's
// active port and its device properties tell it.
enum class OutputTransport {
    builtIn,     // the computer's own sound card
    hdmi,        // a screen or receiver over HDMI
    displayPort, // a screen over DisplayPort
    airPlay,     // a network speaker (RAOP) or a sink on another machine
    usb,
    bluetooth,
    virtualDevice, // no hardware behind it (null sink, loopback, ...)
    unknown,
};

OutputTransport transportOf(const PulseSinkInfo &sink);

// True when the sink's active port is a headphones or headset jack: the
// counterpart of a built-in device's "headphones" data source.
bool activePortIsHeadphones(const PulseSinkInfo &sink);
