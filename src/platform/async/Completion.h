#pragma once

#include "platform/async/CancelToken.h"
#include "platform/async/Failure.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Async {

namespace detail {
struct Nothing {};
template <typename T> using Stored = std::conditional_t<std::is_void_v<T>, Nothing, T>;
} // namespace detail

// A one-shot result that main-thread code settles (from a signal handler, a
// timer, a result posted by a worker) and one coroutine awaits with its job's
// token. The first settlement wins; later ones are ignored. A token cancelled
// before the result arrives settles it with the cancellation Failure.
//
// The waiting coroutine is always resumed from the event loop, never from
// inside resolve(), fail() or CancelToken::cancel(), so the code that settles
// or cancels never runs into the waiting job's next steps.
//
// Main thread only; a worker thread posts its result to the main thread first.
template <typename T> class Completion {
    struct State {
        std::optional<detail::Stored<T>> value;
        std::exception_ptr error;
        bool settled = false;
        std::coroutine_handle<> waiter;
    };

public:
    Completion() : d(std::make_shared<State>()) {}

    template <typename U = T>
    requires(!std::is_void_v<U>) void resolve(detail::Stored<U> value) const {
        if (d->settled)
            return;
        d->value.emplace(std::move(value));
        settle(d);
    }
    template <typename U = T>
    requires std::is_void_v<U>
    void resolve() const {
        if (d->settled)
            return;
        d->value.emplace();
        settle(d);
    }
    void fail(std::exception_ptr error) const {
        if (d->settled)
            return;
        d->error = std::move(error);
        settle(d);
    }
    // Keeps the error's own type (a derived error is not cut down to Failure).
    template <typename E>
    requires std::is_base_of_v<std::exception, E>
    void fail(const E &error) const { fail(std::make_exception_ptr(error)); }

    bool isSettled() const { return d->settled; }

    class Awaiter {
    public:
        Awaiter(std::shared_ptr<State> state, CancelToken token)
            : m_state(std::move(state)), m_token(std::move(token)) {}
        Awaiter(Awaiter &&) = default;
        Awaiter &operator=(Awaiter &&) = delete;
        ~Awaiter() {
            // The coroutine frame went away while suspended: a posted resume
            // must find no one to resume.
            if (m_state && m_state->waiter == m_handle)
                m_state->waiter = {};
        }

        bool await_ready() const noexcept { return m_state->settled || m_token.isCancelled(); }
        void await_suspend(std::coroutine_handle<> handle) {
            Q_ASSERT_X(!m_state->waiter, "Completion", "awaited twice at once");
            m_handle = handle;
            m_state->waiter = handle;
            m_cancelled = m_token.onCancel([weak = std::weak_ptr<State>(m_state)] {
                if (const auto state = weak.lock(); state && !state->settled) {
                    state->error = std::make_exception_ptr(Failure::cancellation());
                    settle(state);
                }
            });
        }
        T await_resume() {
            m_cancelled = {};
            m_state->waiter = {};
            if (!m_state->settled)
                throw Failure::cancellation();
            if (m_state->error)
                std::rethrow_exception(m_state->error);
            if constexpr (!std::is_void_v<T>)
                return std::move(*m_state->value);
        }

    private:
        std::shared_ptr<State> m_state;
        CancelToken m_token;
        CancelToken::Subscription m_cancelled;
        std::coroutine_handle<> m_handle;
    };

    // co_await completion.wait(token): the value, or the stored error
    // thrown, or the cancellation Failure once token is cancelled.
    Awaiter wait(CancelToken token = {}) const { return Awaiter(d, std::move(token)); }

private:
    static void settle(const std::shared_ptr<State> &state) {
        state->settled = true;
        if (!state->waiter)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = std::weak_ptr<State>(state)] {
                const auto s = weak.lock();
                if (!s || !s->waiter)
                    return;
                std::exchange(s->waiter, {}).resume();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<State> d;
};

} // namespace Async
