/*
 * Ends a slice by awaiting a zero-length sleep, then restarts the clock afterwards, so time spent
 * suspended does not count against the new slice.
 */
#include "sync/TimeSlice.h"

#include "platform/async/Async.h"

QCoro::Task<> TimeSlice::next() {
    auto pausing = Async::sleep(std::chrono::milliseconds(0), CancelToken());
    co_await std::move(pausing);
    m_clock.restart();
}
