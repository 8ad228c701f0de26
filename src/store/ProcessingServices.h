#pragma once

#include "engines/GeneratedNote.h"
#include "model/Models.h"
#include "platform/async/CancelToken.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

// What the processing queue and the imports call outside the store: the
// transcriber, the two note writers and the duration probe of an imported
// copy. The store holds one set, the real parts by default; tests give it
// scripted ones where the timing of a step matters.
struct ProcessingServices {
    using Progress = std::function<void(double fraction)>;
    // The transcript of an audio file (trimmed, possibly empty); throws a
    // Failure, or the cancellation once token is cancelled.
    using Transcribe =
        std::function<QCoro::Task<QString>(QString path, Progress progress, CancelToken token)>;
    // A note writer; throws its own Failure or passes one on.
    using WriteNote =
        std::function<QCoro::Task<GeneratedNote>(MindMapDocument document, CancelToken token)>;
    // The duration of an audio or movie file in seconds; 0 when it cannot be
    // read or is not finite. Never throws.
    using MeasureDuration = std::function<QCoro::Task<double>(QString path)>;

    Transcribe transcribe;
    WriteNote writeWithClaude;
    WriteNote writeOnDevice;
    MeasureDuration measureDuration;

    // The transcriber, ClaudeClient, OnDeviceModelClient and the file probe.
    static ProcessingServices real();
};
