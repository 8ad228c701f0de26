#pragma once

#include "platform/async/Failure.h"

#include <QString>

// The failures of the Claude note writer. The description is the text the
// store shows as the document's failure message.
class ClaudeError : public Failure {
public:
    static constexpr QLatin1String Domain{"ClaudeError"};
    enum class Case { Http, BadResponse, MissingKey, Refused, Truncated };

    static ClaudeError http(int statusCode, const QString &message) {
        return ClaudeError(Case::Http, statusCode, message);
    }
    static ClaudeError badResponse(const QString &detail) {
        return ClaudeError(Case::BadResponse, 0, detail);
    }
    static ClaudeError missingKey() { return ClaudeError(Case::MissingKey, 0, {}); }
    static ClaudeError refused() { return ClaudeError(Case::Refused, 0, {}); }
    static ClaudeError truncated() { return ClaudeError(Case::Truncated, 0, {}); }

    Case kind() const { return m_case; }
    // The HTTP status of an http error; 0 for the other cases.
    int statusCode() const { return m_statusCode; }
    // The message of an http error or the detail of a badResponse.
    QString text() const { return m_text; }

    friend bool operator==(const ClaudeError &a, const ClaudeError &b) {
        return a.m_case == b.m_case && a.m_statusCode == b.m_statusCode && a.m_text == b.m_text;
    }

private:
    ClaudeError(Case c, int statusCode, const QString &text)
        : Failure(Domain, int(c), describe(c, statusCode, text)), m_case(c),
          m_statusCode(statusCode), m_text(text) {}
    static QString describe(Case c, int statusCode, const QString &text);
    Case m_case;
    int m_statusCode;
    QString m_text;
};
