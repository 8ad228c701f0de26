#include "engines/OnDeviceModelError.h"

namespace {

// "Settings (⌘,)" with the settings shortcut in the platform's own form
// (Qt's native text for it on Linux; Qt GUI is not this library's to load).
QString settingsPiece() {
    return QStringLiteral("Settings (Ctrl+,)");
}

} // namespace

OnDeviceModelError::OnDeviceModelError(Case c, QString reason, QString description)
    : Failure(QString(Domain), int(c), std::move(description)), m_case(c),
      m_reason(std::move(reason)) {}

OnDeviceModelError OnDeviceModelError::unavailable(const QString &reason) {
    return OnDeviceModelError(Case::unavailable, reason,
                              QStringLiteral("The on-device writer isn't available: ") + reason +
                                  QStringLiteral(" You can switch to Claude in ") +
                                  settingsPiece() + QLatin1Char('.'));
}

OnDeviceModelError OnDeviceModelError::tooLong() {
    return OnDeviceModelError(
        Case::tooLong, {},
        QStringLiteral(
            "This recording is too long for the on-device writer. Switch to Claude in ") +
            settingsPiece() + QStringLiteral(" and retry."));
}

OnDeviceModelError OnDeviceModelError::failed() {
    return OnDeviceModelError(
        Case::failed, {},
        QStringLiteral(
            "The on-device writer couldn't write this note. Retry, or switch to Claude in ") +
            settingsPiece() + QLatin1Char('.'));
}
