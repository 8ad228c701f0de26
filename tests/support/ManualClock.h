/*
 * Stores delayed calls with a due time in milliseconds and runs them, in order of that time,
 * inside advance(); the factory's functions refer to this clock, which must outlive them.
 */
#pragma once

#include "sync/DelayedCall.h"

#include <QList>

#include <memory>

// A clock of the test's own: calls run when the test advances time.
class ManualClock {
public:
    struct Call {
        qint64 due;
        std::function<void()> run;
        bool cancelled = false;
    };
    class Handle final : public DelayedCall {
    public:
        explicit Handle(std::shared_ptr<Call> call) : m_call(std::move(call)) {}
        void cancel() override { m_call->cancelled = true; }

    private:
        std::shared_ptr<Call> m_call;
    };

    DelayedCallFactory factory() {
        return [this](std::chrono::milliseconds delay, std::function<void()> run) {
            auto call = std::make_shared<Call>(Call{now + delay.count(), std::move(run)});
            calls.append(call);
            ++requested;
            return std::make_unique<Handle>(call);
        };
    }

    void advance(qint64 ms) {
        const qint64 end = now + ms;
        for (;;) {
            std::shared_ptr<Call> next;
            for (const auto &c : calls) {
                // Strictly less, so of two calls due together the one asked for first runs first.
                if (!c->cancelled && c->due <= end && (!next || c->due < next->due))
                    next = c;
            }
            if (!next)
                break;
            // Time moves to the due moment before the call runs, so a follow-up counts from there:
            // in advance(100), a call due at 30 that asks for 50 more runs again at 80.
            now = next->due;
            calls.removeOne(next);
            next->run();
        }
        now = end;
    }

    qint64 now = 0;
    // Every call ever asked for, run or cancelled or still waiting.
    int requested = 0;
    QList<std::shared_ptr<Call>> calls;
};
