#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Lays microphone segments end to end on one 16 kHz sample timeline and
// mixes call clips over them, streaming: samples are pulled from the inputs
// and pushed to the output one block at a time, so memory stays small
// however long the recording is. The inputs are functions, so the same
// logic runs on decoded files and on plain sample buffers.
//
// A segment's length P is the number of samples its reader delivers. A clip
// with start S (its offset in samples) covers [S, S + C) of its segment,
// where C is the number of samples its reader delivers, cut at P: it adds
// min(C, P - S) samples, and nothing when S >= P. Where sounds overlap the
// samples are summed; a sum that would pass full scale is brought back by a
// PeakLimiter, which leaves every other stretch of the timeline untouched.
namespace TimelineMixer {

constexpr int SampleRate = 16000;
constexpr qsizetype BlockSamples = 16384;

// Fills up to max samples into buffer; returns how many, 0 at the end, or
// -1 on a failure (with *error set).
using Reader = std::function<qsizetype(qint16 *buffer, qsizetype max, QString *error)>;
// Opens an input; an empty Reader when it cannot (with *error set). An input
// without audio opens as a reader that ends at once.
using Opener = std::function<Reader(QString *error)>;
// Takes count mixed samples; false on a failure (with *error set).
using Writer = std::function<bool(const qint16 *samples, qsizetype count, QString *error)>;

struct Clip {
    double offset = 0; // seconds from the start of its segment
    Opener open;
};

struct Segment {
    Opener open;
    QList<Clip> clips;
};

// The clip's first sample within its segment: round(offset * 16000). A
// negative offset counts as 0; an offset that is not a number, or beyond
// any possible segment, gives none (the clip is left out).
std::optional<qint64> clipStart(double offsetSeconds);

// Mixes the segments in order into write. A segment that cannot be opened
// or read, and a failing writer, end the mix with false and *error. A clip
// that cannot be opened is left out; one whose reading fails contributes
// the samples read before the failure. Clips are opened only when the
// timeline reaches their start, and closed at their end or their
// segment's end. *samplesWritten (when given) receives the timeline's length.
bool mix(const QList<Segment> &segments, const Writer &write, QString *error,
         qint64 *samplesWritten = nullptr);

} // namespace TimelineMixer
