#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// What the server tells about one output (sink), copied out of libpulse's
// short-lived callback structures so it can cross threads freely.
struct PulseSinkInfo {
    QString name;          // e.g. "alsa_output.pci-0000_00_1f.3.analog-stereo"
    QString description;   // the name shown to people
    QString monitorSource; // the source that records what the sink plays; may be empty
    QString activePortName;
    QString activePortDescription;
    uint32_t activePortType = 0;        // a pa_device_port_type; 0 (unknown) without an active port
    QHash<QString, QString> properties; // the sink's property list ("device.bus", ...)
};
