#pragma once

#include <QHash>
#include <QString>

// How the active port of an output is attached, as the server classifies it;
// unknown also stands for a server that does not say, or no active port.
enum class PulsePortType {
    unknown,
    headphones,
    headset,
    hdmi,
    network,
    bluetooth,
    usb,
    other,
};

// What the server tells about one output (sink), copied out of libpulse's
// short-lived callback structures so it can cross threads freely.
struct PulseSinkInfo {
    QString name;          // e.g. "alsa_output.pci-0000_00_1f.3.analog-stereo"
    QString description;   // the name shown to people
    QString monitorSource; // the source that records what the sink plays; may be empty
    QString activePortName;
    QString activePortDescription;
    PulsePortType activePortType = PulsePortType::unknown;
    QHash<QString, QString> properties; // the sink's property list ("device.bus", ...)
};
