#pragma once

#include "platform/async/Failure.h"

// A failure of the on-device note writer, with its user-facing description.
class AppleModelError : public Failure {
public:
    static constexpr QLatin1String Domain{"AppleModelError"};
    enum class Case { unavailable, tooLong, failed };

    static AppleModelError unavailable(const QString &reason);
    static AppleModelError tooLong();
    static AppleModelError failed();

    Case errorCase() const { return m_case; }
    // The reason that unavailable carries; empty for the other cases.
    const QString &reason() const { return m_reason; }

private:
    AppleModelError(Case c, QString reason, QString description);
    Case m_case;
    QString m_reason;
};
