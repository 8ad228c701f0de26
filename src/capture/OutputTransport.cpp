/*
 * Classifies a PulseAudio sink by testing its port, profile, properties and name in a fixed order,
 * where the first match wins. The order matters because one sink can fit several answers, so the
 * specific signs come before the general ones such as the bus.
 */
#include "capture/OutputTransport.h"

namespace {

// Lower-cased for the comparisons below; a missing property gives an empty string, which matches
// none of the words.
QString property(const PulseSinkInfo &sink, const char *key) {
    return sink.properties.value(QLatin1String(key)).toLower();
}

// The word must be given in lower case, since the profile name has been lower-cased and is
// compared exactly.
bool portOrProfileMentions(const PulseSinkInfo &sink, QLatin1String word) {
    return sink.activePortName.contains(word, Qt::CaseInsensitive) ||
           property(sink, "device.profile.name").contains(word);
}

} // namespace

OutputTransport transportOf(const PulseSinkInfo &sink) {
    const QString bus = property(sink, "device.bus");
    const QString api = property(sink, "device.api");
    const PulsePortType port = sink.activePortType;

    // Digital video links first: on most machines they sit on the same PCI
    // sound card as the built-in jacks.
    if (portOrProfileMentions(sink, QLatin1String("displayport")))
        return OutputTransport::displayPort;
    // A sink on bus "pci" whose port is named "hdmi-output-0" ends here and never reaches the
    // built-in test.
    if (port == PulsePortType::hdmi || portOrProfileMentions(sink, QLatin1String("hdmi")))
        return OutputTransport::hdmi;
    if (port == PulsePortType::network || api == QLatin1String("raop") ||
        sink.properties.contains(QStringLiteral("tunnel.remote.server")) ||
        sink.name.startsWith(QLatin1String("raop_output.")) ||
        sink.name.startsWith(QLatin1String("tunnel.")))
        return OutputTransport::airPlay;
    if (port == PulsePortType::bluetooth || bus == QLatin1String("bluetooth") ||
        api == QLatin1String("bluez"))
        return OutputTransport::bluetooth;
    if (port == PulsePortType::usb || bus == QLatin1String("usb"))
        return OutputTransport::usb;
    if (bus == QLatin1String("pci") || bus == QLatin1String("isa") ||
        property(sink, "device.form_factor") == QLatin1String("internal"))
        return OutputTransport::builtIn;
    if (property(sink, "device.class") == QLatin1String("abstract") ||
        sink.properties.contains(QStringLiteral("device.master_device")))
        return OutputTransport::virtualDevice;
    return OutputTransport::unknown;
}

bool activePortIsHeadphones(const PulseSinkInfo &sink) {
    switch (sink.activePortType) {
    case PulsePortType::headphones:
    case PulsePortType::headset:
        return true;
    // The name is consulted only when the type is unknown: "analog-output-headphones" then counts
    // as headphones, while a port with another known type does not, whatever its name.
    case PulsePortType::unknown:
        // Servers before port types, and some card profiles, only name it.
        return sink.activePortName.contains(QLatin1String("headphone"), Qt::CaseInsensitive) ||
               sink.activePortName.contains(QLatin1String("headset"), Qt::CaseInsensitive);
    default:
        return false;
    }
}
