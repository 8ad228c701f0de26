#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double fullScale = 32767.0;

double neededGain(qint32 sum) {
    if (sum >= -32768 && sum <= 32767)
        return 1.0;
    return fullScale / std::abs(double(sum));
}

} // namespace

void PeakLimiter::push(const qint32 *sums, qsizetype count, std::vector<qint16> &out) {
    for (qsizetype i = 0; i < count; ++i) {
        const double need = neededGain(sums[i]);
        m_held[(m_first + m_count) % window] = {sums[i], need};
        ++m_count;
        if (need < 1.0)
            ++m_loudHeld;
        if (m_count == window)
            emitOldest(out);
    }
}

void PeakLimiter::finish(std::vector<qint16> &out) {
    // Past the end is silence, which needs nothing.
    while (m_count > 0)
        emitOldest(out);
}

void PeakLimiter::emitOldest(std::vector<qint16> &out) {
    const Held oldest = m_held[m_first];
    double low = 1.0;
    if (m_loudHeld > 0) {
        for (qsizetype d = 0; d < m_count; ++d)
            low = std::min(low, m_held[(m_first + d) % window].need);
    }
    if (m_lows[m_nextLow] < 1.0)
        --m_lowsBelowOne;
    m_lows[m_nextLow] = low;
    m_nextLow = (m_nextLow + 1) % window;
    if (low < 1.0)
        ++m_lowsBelowOne;

    double gain = 1.0;
    if (m_lowsBelowOne > 0) {
        double total = 0;
        for (const double each : m_lows)
            total += each;
        // The need itself bounds it too, for a peak in the first samples,
        // which no earlier samples could glide down to.
        gain = std::min(total / double(window), oldest.need);
    }
    m_gain = std::min(gain, std::min(1.0, m_gain + 1.0 / double(releaseSamples)));
    if (m_gain == 1.0) {
        out.push_back(qint16(oldest.sum)); // within full scale, as its need of 1 says
    } else {
        const double limited = std::round(double(oldest.sum) * m_gain);
        out.push_back(qint16(std::clamp(limited, -fullScale, fullScale)));
    }
    if (oldest.need < 1.0)
        --m_loudHeld;
    m_first = (m_first + 1) % window;
    --m_count;
}
