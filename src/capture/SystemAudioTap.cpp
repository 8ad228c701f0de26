/*
 * Records what the default output plays into a clip file, and judges whether that output is
 * headphones or speakers. A start finds the output's monitor source, creates the writer, then
 * starts the capture, whose callback passes each block to the writer; stopping takes them down in
 * the order capture, writer. The headphones-or-speakers check opens a connection of its own and
 * touches neither member.
 */
#include "capture/SystemAudioTap.h"

#include "capture/CallAudioWriter.h"
#include "capture/OutputTransport.h"
#include "platform/pulse/PulseCapture.h"
#include "platform/pulse/PulseContext.h"

#include <array>

const QString SystemAudioTap::streamName = QStringLiteral("Quillory Call Audio");

SystemAudioTap::SystemAudioTap() = default;

SystemAudioTap::~SystemAudioTap() {
    stop();
}

// Creates the capture on first use and leaves it connected in m_capture, where start() goes on to
// use it. A nonzero status from either call is a failure.
QString SystemAudioTap::defaultOutputUID(Failure *failure) {
    auto fail = [&](int status, const char *step) {
        if (failure)
            *failure = {status, QString::fromLatin1(step)};
        return QString();
    };
    if (!m_capture)
        m_capture = std::make_unique<PulseCapture>();
    if (const int status = m_capture->connectServer())
        return fail(status, "output device");
    PulseSinkInfo sink;
    if (const int status = m_capture->context().defaultSink(&sink))
        return fail(status, "output device");
    // The sink was read without an error but names no monitor, hence status 0.
    if (sink.monitorSource.isEmpty())
        return fail(0, "output UID");
    return sink.monitorSource;
}

// The writer has to exist before the capture starts, since a block can arrive before
// m_capture->start() returns. Failure paths free nothing themselves; stop() or the destructor
// does.
bool SystemAudioTap::start(const QString &clipPath, StartError *error) {
    Failure failure;
    const QString monitor = defaultOutputUID(&failure);
    if (monitor.isEmpty()) {
        if (error)
            *error = {failure, {}};
        return false;
    }

    QString writerError;
    m_writer = CallAudioWriter::create(clipPath, &writerError);
    if (!m_writer) {
        if (error)
            *error = {std::nullopt, writerError};
        return false;
    }

    // Runs on the capture's thread. stop() ends the capture before it
    // drops the writer, so the writer outlives every block.
    auto onBlock = [this](const int16_t *samples, size_t count) {
        if (m_writer)
            m_writer->write(samples, count);
    };
    if (const auto failed = m_capture->start(monitor, streamName, onBlock, {})) {
        // Indexed by the numeric value of failed->step, so the order here must follow that enum.
        static const char *const steps[] = {"create device", "create IO proc", "start"};
        if (error)
            *error = {Failure{failed->status, QString::fromLatin1(steps[int(failed->step)])}, {}};
        return false;
    }
    return true;
}

void SystemAudioTap::stop() {
    // Stopping the capture waits for a block being written and hands over
    // the last samples; with the stream and the connection gone, the writer
    // is ours alone and closing it is the last write to the clip.
    if (m_capture)
        m_capture->stop();
    m_capture.reset();
    m_writer.reset();
}

SystemAudioTap::Output SystemAudioTap::detectOutput() {
    PulseContext context;
    if (context.connect())
        return Output::headphones;
    PulseSinkInfo sink;
    if (context.defaultSink(&sink))
        return Output::headphones;
    return outputFor(&sink);
}

// A sink described as "USB Audio" with form factor "headset" becomes "USB Audio headset", which
// lets outputFor() match a word the description lacks.
QString SystemAudioTap::deviceName(const PulseSinkInfo &sink) {
    const QString formFactor = sink.properties.value(QStringLiteral("device.form_factor"));
    return formFactor.isEmpty() ? sink.description
                                : sink.description + QLatin1Char(' ') + formFactor;
}

SystemAudioTap::Output SystemAudioTap::outputFor(const PulseSinkInfo *sink) {
    if (!sink)
        return Output::headphones;
    switch (transportOf(*sink)) {
    case OutputTransport::builtIn:
        // A built-in device can serve both a jack and loudspeakers, so the active port decides.
        return activePortIsHeadphones(*sink) ? Output::headphones : Output::speakers;
    case OutputTransport::airPlay:
    case OutputTransport::displayPort:
    case OutputTransport::hdmi:
        return Output::speakers;
    default:
        break;
    }
    // The words must be lower case, as the name is lowered before a case-sensitive search.
    // Headphone words are tried first: "Studio Monitor Headphones" contains "monitor" too, yet
    // counts as headphones. A name matching neither list also counts as headphones.
    static const std::array headphoneWords = {"headphone", "airpods", "headset", "buds", "beats"};
    static const std::array speakerWords = {"speaker", "display",  "monitor",
                                            "homepod", "soundbar", "tv"};
    const QString name = deviceName(*sink).toLower();
    for (const char *word : headphoneWords)
        if (name.contains(QLatin1String(word)))
            return Output::headphones;
    for (const char *word : speakerWords)
        if (name.contains(QLatin1String(word)))
            return Output::speakers;
    return Output::headphones;
}
