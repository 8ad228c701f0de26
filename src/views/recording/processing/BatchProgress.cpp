/*
 * Turns the store's processing run into a status for each document, and that status into a label,
 * a colour name and a share of the progress bar. status alone reads the documents; the functions
 * that take a status depend only on its kind and progress. The overall fraction moves while a
 * document is being transcribed, whereas the counter steps only when a job ends.
 */
#include "views/recording/processing/BatchProgress.h"

#include "store/MindMapStore.h"

#include <cmath>

namespace BatchProgress {

namespace {

// status compares this with a failed document's message, character for character. If the stored
// wording differs, a cancelled document reads as needing attention.
const QString cancelledMessage = QStringLiteral("Processing was cancelled. Retry to finish it.");

// The integer part of fraction × 100; a fraction that is not a number
// counts as nothing.
int wholePercent(double fraction) {
    // Rounding down keeps 100% for a complete run: 0.999 gives 99.
    const double percent = std::floor(fraction * 100.0);
    // Converting infinity or not-a-number to int is undefined, so both are caught before the cast.
    if (!std::isfinite(percent))
        return 0;
    return static_cast<int>(percent);
}

} // namespace

BatchItemStatus status(const MindMapStore &store, const QUuid &id) {
    const std::optional<MindMapDocument> document = store.findMap(id);
    // The current job is tested before the finished ones, so a document that is in both reads as
    // running.
    if (store.processing()->currentJob() == id) {
        if (document && document->state.kind() == ProcessingState::Case::Summarizing)
            return {BatchItemStatus::Building, std::nullopt};
        return {BatchItemStatus::Transcribing, store.processing()->stepProgress()};
    }
    if (store.processing()->finished().contains(id)) {
        // A finished document that the store no longer finds counts as done.
        if (document && document->state.isFailed())
            return {document->state.message() == cancelledMessage ? BatchItemStatus::Cancelled
                                                                  : BatchItemStatus::NeedsAttention,
                    std::nullopt};
        return {BatchItemStatus::Done, std::nullopt};
    }
    return {BatchItemStatus::Waiting, std::nullopt};
}

QString label(const BatchItemStatus &status) {
    switch (status.kind) {
    case BatchItemStatus::Waiting:
        return QStringLiteral("Waiting");
    case BatchItemStatus::Transcribing:
        if (!status.progress)
            return QStringLiteral("Transcribing\u2026");
        // arg replaces only %1 and leaves the last percent sign, so 0.426 reads as 42%.
        return QStringLiteral("Transcribing \u00B7 %1%").arg(wholePercent(*status.progress));
    case BatchItemStatus::Building:
        return QStringLiteral("Building mind map\u2026");
    case BatchItemStatus::Done:
        return QStringLiteral("Done");
    case BatchItemStatus::NeedsAttention:
        return QStringLiteral("Needs attention");
    case BatchItemStatus::Cancelled:
        return QStringLiteral("Cancelled");
    }
    // Reached only by a value outside the enumerators. Without a default label, a compiler can
    // warn when a new kind is missing above.
    return QString();
}

double weight(const BatchItemStatus &status) {
    switch (status.kind) {
    case BatchItemStatus::Waiting:
        return 0;
    case BatchItemStatus::Transcribing:
        // Transcription fills the first half: a report of 0.6 weighs 0.3. Building stays at 0.5
        // because it carries no progress. Failed and cancelled documents weigh 1, so the bar can
        // still reach its end.
        return status.progress ? 0.5 * *status.progress : 0;
    case BatchItemStatus::Building:
        return 0.5;
    case BatchItemStatus::Done:
    case BatchItemStatus::NeedsAttention:
    case BatchItemStatus::Cancelled:
        return 1;
    }
    return 0;
}

QString colorName(const BatchItemStatus &status) {
    switch (status.kind) {
    case BatchItemStatus::Waiting:
        return QStringLiteral("muted");
    case BatchItemStatus::Transcribing:
        return QStringLiteral("blue");
    case BatchItemStatus::Building:
        return QStringLiteral("yellow");
    case BatchItemStatus::Done:
        return QStringLiteral("ink");
    case BatchItemStatus::NeedsAttention:
    case BatchItemStatus::Cancelled:
        return QStringLiteral("red");
    }
    return QStringLiteral("ink");
}

QString labelColorName(const BatchItemStatus &status) {
    const QString name = colorName(status);
    return name == QLatin1String("yellow") ? QStringLiteral("ink") : name;
}

double progress(const MindMapStore &store) {
    const QList<QUuid> &batch = store.processing()->batch();
    // An empty batch would otherwise divide by zero.
    if (batch.isEmpty())
        return 0;
    double sum = 0;
    for (const QUuid &id : batch)
        sum += weight(status(store, id));
    // For four documents, one done, one transcribed to 0.6 and two waiting, the sum is 1.3 and the
    // result 0.325, which percentText writes as 32%.
    return sum / batch.size();
}

QString percentText(double fraction) {
    return QStringLiteral("%1%").arg(wholePercent(fraction));
}

QString counterText(const MindMapStore &store) {
    const qsizetype count = store.processing()->batch().size();
    if (count == 0)
        return QStringLiteral("Getting ready\u2026");
    if (count == 1)
        return QStringLiteral("1 recording");
    // The first number includes failed and cancelled documents, since they are among the finished
    // ones too.
    return QStringLiteral("%1 of %2 recordings done")
        .arg(store.processing()->finished().size())
        .arg(count);
}

QString importingTitle(int files) {
    if (files == 1)
        return QStringLiteral("Importing 1 file\u2026");
    return QStringLiteral("Importing %1 files\u2026").arg(files);
}

QString explanation(bool usesClaude) {
    if (usesClaude)
        return QStringLiteral("Transcribing on this computer, then Claude builds each mind map. "
                              "Quillory is locked until this finishes.");
    return QStringLiteral(
        "Transcribing and building on this computer. Quillory is locked until this finishes.");
}

} // namespace BatchProgress
