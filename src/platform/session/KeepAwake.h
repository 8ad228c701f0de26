#pragma once

#include "platform/session/DesktopBuses.h"

#include <QString>

#include <memory>

// Keeps the computer and its display from sleeping for idleness while held:
// an org.freedesktop.ScreenSaver inhibition on the session bus and a logind
// "idle" inhibitor on the system bus. Both are asked for asynchronously;
// releasing (dropping the object) undoes whichever was granted, including a
// grant that only arrives afterwards. Missing services are passed over.
// Main thread only.
class KeepAwake {
public:
    static std::unique_ptr<KeepAwake> begin(const DesktopBuses &buses, const QString &reason);
    ~KeepAwake();
    KeepAwake(const KeepAwake &) = delete;
    KeepAwake &operator=(const KeepAwake &) = delete;

    struct State;

private:
    KeepAwake() = default;
    std::shared_ptr<State> m_state;
};
