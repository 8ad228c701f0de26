/*
 * Each token and its copies share one CancelState: an atomic flag and a map of callbacks under
 * rising ids. onCancel() stores a callback and returns a Subscription holding its id and a weak
 * reference, so a subscription never keeps the state alive, and destroying it erases the entry.
 * cancel() sets the flag first and then empties the map in order of registration, so a callback
 * registered meanwhile runs at once.
 */
#include "platform/async/CancelToken.h"

#include "platform/async/Failure.h"

#include <QtGlobal>

#include <atomic>
#include <map>

struct CancelState {
    std::atomic<bool> cancelled{false};
    // Touched on the main thread only.
    std::map<quint64, std::function<void()>> callbacks;
    // Starts at 1 because id 0 marks a subscription that holds nothing.
    quint64 nextId = 1;
};

CancelToken::Subscription::Subscription(std::weak_ptr<CancelState> state, quint64 id)
    : m_state(std::move(state)), m_id(id) {}

CancelToken::Subscription::Subscription(Subscription &&other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}

CancelToken::Subscription &CancelToken::Subscription::operator=(Subscription &&other) noexcept {
    if (this != &other) {
        // Unregisters the callback held so far when this local leaves scope.
        Subscription dropped(std::move(*this));
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancelToken::Subscription::~Subscription() {
    if (m_id == 0)
        return;
    if (const auto state = m_state.lock())
        state->callbacks.erase(m_id);
}

CancelToken::CancelToken() : d(std::make_shared<CancelState>()) {}

void CancelToken::cancel() const {
    if (d->cancelled.exchange(true))
        return;
    // A callback may drop other subscriptions (or its own), so each one is
    // looked up again just before it runs.
    const auto state = d;
    while (!state->callbacks.empty()) {
        auto first = state->callbacks.begin();
        // Moved out and erased before the call, so a callback that destroys its own subscription
        // finds no entry left to erase.
        std::function<void()> callback = std::move(first->second);
        state->callbacks.erase(first);
        if (callback)
            callback();
    }
}

bool CancelToken::isCancelled() const {
    return d->cancelled.load();
}

void CancelToken::throwIfCancelled() const {
    if (isCancelled())
        throw Failure::cancellation();
}

CancelToken::Subscription CancelToken::onCancel(std::function<void()> callback) const {
    if (isCancelled()) {
        if (callback)
            callback();
        return {};
    }
    const quint64 id = d->nextId++;
    d->callbacks.emplace(id, std::move(callback));
    return Subscription(d, id);
}
