/*
 * Runs a call once after a delay through a precise single-shot QTimer that the returned object
 * owns, so destroying the object drops a call still waiting.
 */
#include "sync/DelayedCall.h"

#include <QTimer>

namespace {

class TimerCall final : public DelayedCall {
public:
    TimerCall(std::chrono::milliseconds delay, std::function<void()> call) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [call = std::move(call)] { call(); });
        m_timer.start(delay);
    }
    // Stopping a timer that already fired has no effect.
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

DelayedCallFactory timerDelayedCalls() {
    return [](std::chrono::milliseconds delay, std::function<void()> call) {
        return std::make_unique<TimerCall>(delay, std::move(call));
    };
}
