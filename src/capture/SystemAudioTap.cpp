#include "capture/SystemAudioTap.h"

#include "capture/CallAudioWriter.h"
#include "capture/OutputTransport.h"
#include "platform/pulse/PulseContext.h"
#include "platform/pulse/PulseRecordStream.h"

#include <array>

const QString SystemAudioTap::streamName = QStringLiteral("Quillory Call Audio");

SystemAudioTap::SystemAudioTap() = default;

SystemAudioTap::~SystemAudioTap() {
    stop();
}

QString SystemAudioTap::defaultOutputUID(Failure *failure) {
    auto fail = [&](int status, const char *step) {
        if (failure)
            *failure = {status, QString::fromLatin1(step)};
        return QString();
    };
    if (!m_context)
        m_context = std::make_unique<PulseContext>();
    if (!m_context->isConnected()) {
        if (const int status = m_context->connect())
            return fail(status, "output device");
    }
    PulseSinkInfo sink;
    if (const int status = m_context->defaultSink(&sink))
        return fail(status, "output device");
    if (sink.monitorSource.isEmpty())
        return fail(0, "output UID");
    return sink.monitorSource;
}

bool SystemAudioTap::start(const QString &clipPath, StartError *error) {
    auto fail = [&](int status, const char *step) {
        if (error)
            *error = {Failure{status, QString::fromLatin1(step)}, {}};
        return false;
    };

    Failure failure;
    const QString monitor = defaultOutputUID(&failure);
    if (monitor.isEmpty()) {
        if (error)
            *error = {failure, {}};
        return false;
    }

    m_stream = std::make_unique<PulseRecordStream>(*m_context);
    if (const int status = m_stream->create(streamName))
        return fail(status, "create device");

    QString writerError;
    m_writer = CallAudioWriter::create(clipPath, &writerError);
    if (!m_writer) {
        if (error)
            *error = {std::nullopt, writerError};
        return false;
    }

    // Runs on the capture's thread. stop() closes the stream before it
    // drops the writer, so the writer outlives every block.
    auto onBlock = [this](const int16_t *samples, size_t count) {
        if (m_writer)
            m_writer->write(samples, count);
    };
    if (const int status = m_stream->connect(monitor, onBlock, {}))
        return fail(status, "create IO proc");
    if (const int status = m_stream->waitUntilReady())
        return fail(status, "start");
    return true;
}

void SystemAudioTap::stop() {
    // Closing the stream waits for a block being written; with the stream
    // and the connection gone, the writer is ours alone and closing it is
    // the last write to the clip.
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_context.reset();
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
        return activePortIsHeadphones(*sink) ? Output::headphones : Output::speakers;
    case OutputTransport::airPlay:
    case OutputTransport::displayPort:
    case OutputTransport::hdmi:
        return Output::speakers;
    default:
        break;
    }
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
