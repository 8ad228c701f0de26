#pragma once

#include "platform/pulse/PulseRecordStream.h"

#include <QString>

#include <memory>
#include <optional>

class PulseContext;

// One capture of one source on a server connection of its own: the
// connection, the record stream in the source's own format and the
// conversion of its blocks to 16 kHz mono, set up and torn down in one
// place for every capture (the microphone's segments, the call audio's
// clips).
//
// Started and stopped on the main thread; blocks arrive on the connection's
// thread. A capture records once: made, started, stopped, dropped.
class PulseCapture {
public:
    using BlockHandler = PulseRecordStream::BlockHandler;
    using Options = PulseRecordStream::Options;

    // The step of start() that failed, with the server's error code.
    enum class Step { stream, connect, start };
    struct Failure {
        Step step;
        int status = 0;
    };

    PulseCapture();
    ~PulseCapture(); // stops
    PulseCapture(const PulseCapture &) = delete;
    PulseCapture &operator=(const PulseCapture &) = delete;

    // Connects to the server, once; 0 or the server's error code. The
    // connection answers questions (which source to record) before start().
    int connectServer();
    PulseContext &context();

    // Records source into handler until stop(); nothing on success.
    std::optional<Failure> start(const QString &source, const QString &streamName,
                                 BlockHandler handler, const Options &options);
    // Waits for a block in progress, hands the last samples to the handler,
    // and ends the stream and the connection. Nothing reaches the handler
    // after it returns. Safe at any point and more than once.
    void stop();

private:
    std::unique_ptr<PulseContext> m_context;
    std::unique_ptr<PulseRecordStream> m_stream;
};
