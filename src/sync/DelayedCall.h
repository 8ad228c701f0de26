#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A call that runs once after a delay on the main thread unless cancelled
// first. The sync engine takes a factory of them, so tests can run its
// waits on a clock of their own instead of waiting real seconds.
class DelayedCall {
public:
    virtual ~DelayedCall() = default;
    virtual void cancel() = 0;
};

using DelayedCallFactory = std::function<std::unique_ptr<DelayedCall>(
    std::chrono::milliseconds delay, std::function<void()> call)>;

// Runs calls with a QTimer on the calling thread's event loop.
DelayedCallFactory timerDelayedCalls();
