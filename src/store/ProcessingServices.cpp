#include "ProcessingServices.h"

#include "ClaudeClient.h"

namespace {

// Stands in for the parts that are not built into this tree yet.
QCoro::Task<QString> noTranscriber(QString, ProcessingServices::Progress, CancelToken token) {
    token.throwIfCancelled();
    throw Failure(QStringLiteral("Speech"), 1,
                  QStringLiteral("Speech recognition is not available."));
    co_return QString();
}

QCoro::Task<GeneratedNote> noOnDeviceWriter(MindMapDocument, CancelToken token) {
    token.throwIfCancelled();
    throw Failure(QStringLiteral("AppleModel"), 1,
                  QStringLiteral("The on-device model is not available."));
    co_return GeneratedNote();
}

QCoro::Task<double> noDuration(QString) {
    co_return 0.0;
}

} // namespace

ProcessingServices ProcessingServices::real() {
    ProcessingServices services;
    services.transcribe = noTranscriber;
    services.writeWithClaude = [](MindMapDocument document, CancelToken token) {
        return ClaudeClient::generateNote(std::move(document), std::move(token));
    };
    services.writeOnDevice = noOnDeviceWriter;
    services.measureDuration = noDuration;
    return services;
}
