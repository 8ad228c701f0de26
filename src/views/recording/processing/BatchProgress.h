#pragma once

#include <QString>
#include <QUuid>

#include <optional>

class MindMapStore;

// Where one document of the processing run stands.
struct BatchItemStatus {
    enum Kind { Waiting, Transcribing, Building, Done, NeedsAttention, Cancelled };
    Kind kind = Waiting;
    // Only for Transcribing: the transcriber's last report, absent before
    // the first one.
    std::optional<double> progress;

    friend bool operator==(const BatchItemStatus &, const BatchItemStatus &) = default;
};

// The counts, fractions and texts of the processing panel, all derived from
// the store's run fields on each call and never kept.
namespace BatchProgress {

// The status of one document of the run: the current job is building while
// its document summarizes, else transcribing; a finished one reads as its
// outcome; everything else waits.
BatchItemStatus status(const MindMapStore &store, const QUuid &id);
// "Waiting", "Transcribing…", "Transcribing · 42%", "Building mind map…",
// "Done", "Needs attention", "Cancelled".
QString label(const BatchItemStatus &status);
// The status's share of one document: half for a finished transcription,
// all for an ended job.
double weight(const BatchItemStatus &status);
// The theme colour of the status's square: "muted", "blue", "yellow",
// "ink" or "red".
QString colorName(const BatchItemStatus &status);
// The status label's colour: the status colour, but ink in place of yellow,
// which does not read on paper.
QString labelColorName(const BatchItemStatus &status);

// The run's overall fraction, 0 for an empty run.
double progress(const MindMapStore &store);
// The integer part of fraction × 100, then "%".
QString percentText(double fraction);
// "Getting ready…", "1 recording", or "2 of 5 recordings done".
QString counterText(const MindMapStore &store);
// The import row's title: "Importing 1 file…", "Importing 3 files…".
QString importingTitle(int files);
// Where the work happens, worded after the chosen note writer.
QString explanation(bool usesClaude);

} // namespace BatchProgress
