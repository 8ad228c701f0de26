#include "platform/pulse/PulseCapture.h"

#include "platform/pulse/PulseContext.h"

PulseCapture::PulseCapture() : m_context(std::make_unique<PulseContext>()) {}

PulseCapture::~PulseCapture() {
    stop();
}

PulseContext &PulseCapture::context() {
    if (!m_context)
        m_context = std::make_unique<PulseContext>();
    return *m_context;
}

int PulseCapture::connectServer() {
    return context().isConnected() ? 0 : context().connect();
}

std::optional<PulseCapture::Failure> PulseCapture::start(const QString &source,
                                                         const QString &streamName,
                                                         BlockHandler handler,
                                                         const Options &options) {
    if (const int status = connectServer())
        return Failure{Step::stream, status};
    m_stream = std::make_unique<PulseRecordStream>(context());
    if (const int status = m_stream->create(source, streamName))
        return Failure{Step::stream, status};
    if (const int status = m_stream->connect(std::move(handler), options))
        return Failure{Step::connect, status};
    if (const int status = m_stream->waitUntilReady())
        return Failure{Step::start, status};
    return std::nullopt;
}

void PulseCapture::stop() {
    // Closing the stream waits for a block being handled and delivers the
    // last samples; with the stream and the connection gone, whatever the
    // handler wrote to is the caller's alone.
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_context.reset();
}
