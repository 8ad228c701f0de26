#pragma once

#include "platform/async/Failure.h"

// A failure of the on-device note writer, with its user-facing description.
class OnDeviceModelError : public Failure {
public:
    static constexpr QLatin1String Domain{"OnDeviceModelError"};
    enum class Case { unavailable, tooLong, failed };

    static OnDeviceModelError unavailable(const QString &reason);
    static OnDeviceModelError tooLong();
    static OnDeviceModelError failed();

    Case errorCase() const { return m_case; }
    // The reason that unavailable carries; empty for the other cases.
    const QString &reason() const { return m_reason; }

private:
    OnDeviceModelError(Case c, QString reason, QString description);
    Case m_case;
    QString m_reason;
};
