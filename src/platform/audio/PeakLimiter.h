#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// Brings summed 16-bit audio back within full scale without clipping. The
// gain that each sum needs (below 1 only for a sum past full scale) is held
// at its lowest over the next `window` samples and averaged over the last
// `window`, so it glides down to a peak's need in straight lines, stays
// there across the peak and the wave keeps its shape; it then climbs back
// by at most 1/releaseSamples a sample. Where no sum within that reach
// passes full scale, every sample comes out exactly as it went in.
// Streaming: each sample comes out window - 1 samples after it went in, the
// rest at finish.
class PeakLimiter {
public:
    // 2 ms at 16 kHz: the gain's way down to a peak.
    static constexpr qsizetype window = 32;
    // 100 ms at 16 kHz: the slowest climb back, from no gain to 1.
    static constexpr qsizetype releaseSamples = 1600;

    PeakLimiter() { m_lows.fill(1.0); }

    // Takes count sums and appends the samples now due to out.
    void push(const qint32 *sums, qsizetype count, std::vector<qint16> &out);
    // Appends the samples still held.
    void finish(std::vector<qint16> &out);

private:
    struct Held {
        qint32 sum;
        double need; // the gain that brings this sum within full scale
    };
    void emitOldest(std::vector<qint16> &out);

    std::array<Held, window> m_held{};
    qsizetype m_first = 0;
    qsizetype m_count = 0;
    qsizetype m_loudHeld = 0; // held sums that need a gain below 1
    // The lowest need ahead of each of the last `window` samples emitted.
    std::array<double, window> m_lows{};
    qsizetype m_nextLow = 0;
    qsizetype m_lowsBelowOne = 0;
    double m_gain = 1.0;
};
