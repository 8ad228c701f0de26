/*
 * Pulls each segment's microphone in blocks, adds the clips that overlap the block into 32-bit
 * sums, and passes these through one limiter to the writer. The microphone sets the length: a clip
 * is read only as far as the current block reaches. The limiter holds samples back and lives
 * across segments, so its gain carries over their joins and its rest is written once at the very
 * end, or when an input fails.
 */
#include "platform/audio/TimelineMixer.h"

#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace TimelineMixer {

namespace {

// Points at the opener inside the segment's own list, which outlives it. The opener is tried once,
// when the timeline gets there; done then marks a clip that failed to open, failed to read or
// ended.
struct ActiveClip {
    qint64 start;
    const Opener *open;
    Reader reader;
    bool opened = false;
    bool done = false;
};

// Reads up to count samples, calling the reader until it has them, ends or
// fails; returns how many it got and whether the source is finished.
qsizetype readFully(ActiveClip &clip, qint16 *buffer, qsizetype count) {
    // A short read is not the end, so it asks again; without this, a gap would open in the middle
    // of a clip. A failure counts as the end.
    qsizetype got = 0;
    while (got < count) {
        QString ignored;
        const qsizetype n = clip.reader(buffer + got, count - got, &ignored);
        if (n <= 0) {
            clip.done = true;
            // Lets go of the reader, and what it owns, now rather than at the segment's end.
            clip.reader = {};
            break;
        }
        got += n;
    }
    return got;
}

} // namespace

std::optional<qint64> clipStart(double offsetSeconds) {
    if (std::isnan(offsetSeconds))
        return std::nullopt;
    if (offsetSeconds <= 0)
        return 0;
    // 1.5 seconds give sample 24000. An infinite offset stays infinite here and is turned away
    // below, before a cast that could not represent it.
    const double samples = std::round(offsetSeconds * SampleRate);
    // Beyond any segment (a thousand years of samples): left out.
    if (samples >= 5e14)
        return std::nullopt;
    return qint64(samples);
}

bool mix(const QList<Segment> &segments, const Writer &write, QString *error,
         qint64 *samplesWritten) {
    std::vector<qint16> mic(BlockSamples);
    std::vector<qint16> scratch(BlockSamples);
    std::vector<qint32> sum(BlockSamples);
    // A call under loud speech can sum past full scale: limited, not clipped.
    PeakLimiter limiter;
    std::vector<qint16> limited;
    limited.reserve(BlockSamples + PeakLimiter::window);
    qint64 total = 0;
    if (samplesWritten)
        *samplesWritten = 0;
    const auto writeOut = [&](const std::vector<qint16> &samples) {
        if (samples.empty())
            return true;
        if (!write(samples.data(), qsizetype(samples.size()), error))
            return false;
        total += qint64(samples.size());
        if (samplesWritten)
            *samplesWritten = total;
        return true;
    };

    // A failing input ends the mix with what was mixed before it written.
    const auto flushAfterFailure = [&] {
        limited.clear();
        limiter.finish(limited);
        // A separate string, so a writer's message cannot replace the input's failure already in
        // *error.
        QString ignored;
        if (!limited.empty() && write(limited.data(), qsizetype(limited.size()), &ignored)) {
            total += qint64(limited.size());
            if (samplesWritten)
                *samplesWritten = total;
        }
    };

    for (const Segment &segment : segments) {
        Reader micReader = segment.open(error);
        if (!micReader) {
            flushAfterFailure();
            return false;
        }

        std::vector<ActiveClip> clips;
        for (const Clip &clip : segment.clips) {
            if (const auto start = clipStart(clip.offset))
                clips.push_back({*start, &clip.open, {}});
        }

        qint64 position = 0; // within the segment
        for (;;) {
            const qsizetype n = micReader(mic.data(), BlockSamples, error);
            if (n < 0) {
                flushAfterFailure();
                return false;
            }
            if (n == 0)
                break;
            const qint64 end = position + n;
            std::copy(mic.begin(), mic.begin() + n, sum.begin());

            for (ActiveClip &clip : clips) {
                if (clip.done || clip.start >= end)
                    continue;
                if (!clip.opened) {
                    clip.opened = true;
                    QString ignored;
                    clip.reader = (*clip.open)(&ignored);
                    if (!clip.reader) {
                        clip.done = true;
                        continue;
                    }
                }
                // For a block covering 16384 to 32768 and a clip starting at 20000, the clip is
                // read for 12768 samples and added from index 3616. In later blocks it continues
                // at index 0.
                const qint64 from = std::max(clip.start, position);
                const qsizetype got = readFully(clip, scratch.data(), qsizetype(end - from));
                qint32 *target = sum.data() + (from - position);
                for (qsizetype i = 0; i < got; ++i)
                    target[i] += scratch[i];
            }

            limited.clear();
            // Gives back fewer samples than it took at first: a full first block of 16384 yields
            // 16353, as 31 wait for what follows them.
            limiter.push(sum.data(), n, limited);
            if (!writeOut(limited))
                return false;
            position = end;
        }
    }
    limited.clear();
    limiter.finish(limited);
    return writeOut(limited);
}

} // namespace TimelineMixer
