#include "engines/ClaudeError.h"

QString ClaudeError::describe(Case c, int statusCode, const QString &text) {
    switch (c) {
    case Case::Http:
        return QStringLiteral("Claude API error ") + QString::number(statusCode) +
               QStringLiteral(": ") + text;
    case Case::BadResponse:
        return QStringLiteral("Unexpected response from Claude: ") + text;
    case Case::MissingKey:
        // The shortcut to Settings the way this platform writes it (Qt's
        // native text for it on Linux; Qt GUI is not this library's to load).
        return QStringLiteral("Claude is selected but no API key is saved. Add one in Settings "
                              "(Ctrl+,), or switch back to the on-device writer.");
    case Case::Refused:
        return QStringLiteral("Claude declined to process this recording.");
    case Case::Truncated:
        return QStringLiteral("The response was cut off. Try again.");
    }
    return {};
}
