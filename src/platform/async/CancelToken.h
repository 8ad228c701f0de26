#pragma once

#include <functional>
#include <memory>

#include <QtGlobal>

struct CancelState;

// The cancellation of one job. The job makes a token, keeps it, and hands
// copies of it to everything it awaits; all copies share one state. cancel()
// is called on the main thread and runs, once and at once, every callback
// registered with onCancel, so a pending network reply is aborted, a timer
// stopped or a waiting coroutine resumed with a cancellation. Worker threads
// may poll isCancelled() at any time.
class CancelToken {
public:
    // Unregisters its callback when it goes away; keep it for as long as the
    // thing it cancels may still be pending.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept;
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription();

    private:
        friend class CancelToken;
        Subscription(std::weak_ptr<CancelState> state, quint64 id);
        std::weak_ptr<CancelState> m_state;
        quint64 m_id = 0;
    };

    CancelToken();

    void cancel() const;
    bool isCancelled() const;
    // Throws the cancellation Failure when cancelled.
    void throwIfCancelled() const;

    // Runs callback on the main thread when the token is cancelled; at once
    // when it already is.
    [[nodiscard]] Subscription onCancel(std::function<void()> callback) const;

private:
    std::shared_ptr<CancelState> d;
};
