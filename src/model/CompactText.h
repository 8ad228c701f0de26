#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

// A text held in one byte a character when every character is Latin-1, as
// nearly every transcript is, and as UTF-16 otherwise. Transcripts are the
// largest part of what a library's documents hold, and only processing and
// the notes page read them. It converts to and from QString, so it stands where one did;
// two texts are equal when their characters are.
class CompactText {
public:
    CompactText() = default;
    CompactText(const QString &text);

    QString toString() const;
    operator QString() const { return toString(); }
    bool isEmpty() const { return m_latin1.isEmpty() && m_wide.isEmpty(); }

    friend bool operator==(const CompactText &, const CompactText &) = default;
    friend bool operator==(const CompactText &a, const QString &b) {
        return a.m_wide.isEmpty() ? QLatin1String(a.m_latin1) == b : a.m_wide == b;
    }
    friend size_t qHash(const CompactText &text, size_t seed = 0) {
        return qHashMulti(seed, text.m_latin1, text.m_wide);
    }

private:
    // One of the two holds the text: m_wide only when a character is
    // beyond Latin-1, so that each text has one form.
    QByteArray m_latin1;
    QString m_wide;
};
