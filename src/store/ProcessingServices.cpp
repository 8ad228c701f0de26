/*
 * Binds the slots of ProcessingServices to the real engines. Each writer and the transcriber gets
 * a thin lambda that moves its arguments on and returns the engine's own task, so results and
 * exceptions reach the caller unchanged.
 */
#include "store/ProcessingServices.h"

#include "capture/Transcriber.h"
#include "engines/ClaudeClient.h"
#include "engines/OnDeviceModelClient.h"
#include "platform/async/Async.h"
#include "platform/audio/AudioDuration.h"

#include <cmath>

namespace {

// Read off the main thread: a file without a stated duration is decoded
// whole to count its samples.
QCoro::Task<double> probeDuration(QString path) {
    // The token is a fresh one that is not handed out, so callers have no way to cancel a probe.
    // The closure copies path because it runs on another thread.
    auto probing = Async::run(CancelToken(), [path] {
        const auto seconds = AudioDuration::probe(path);
        // No answer, infinity and NaN all become 0.0.
        return seconds && std::isfinite(*seconds) ? *seconds : 0.0;
    });
    co_return co_await std::move(probing);
}

} // namespace

ProcessingServices ProcessingServices::real() {
    ProcessingServices services;
    services.transcribe = [](QString path, Progress progress, CancelToken token) {
        return Transcriber::transcribeFile(std::move(path), std::move(progress), std::move(token));
    };
    services.writeWithClaude = [](MindMapDocument document, CancelToken token) {
        return ClaudeClient::generateNote(std::move(document), std::move(token));
    };
    services.writeOnDevice = [](MindMapDocument document, CancelToken token) {
        return OnDeviceModelClient::generateNote(std::move(document), std::move(token));
    };
    services.measureDuration = probeDuration;
    return services;
}
