#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>

// A text held in fewer bytes than a QString holds it: compressed when it is
// long, as nearly every transcript is, else in one byte a character when
// every character is Latin-1, and as UTF-16 otherwise. Transcripts are the
// largest part of what a library's documents hold, and only processing,
// saving and the notes page read them; a read expands a few kilobytes, which
// takes microseconds. It converts to and from QString, so it stands where one
// did; two texts are equal when their characters are.
class CompactText {
public:
    CompactText() = default;
    CompactText(const QString &text);
    // The same text as from a QString of these characters, made without one.
    static CompactText fromAscii(QByteArrayView ascii);

    QString toString() const;
    operator QString() const { return toString(); }
    bool isEmpty() const {
        return m_latin1.isEmpty() && m_wide.isEmpty() && m_compressed.isEmpty();
    }

    friend bool operator==(const CompactText &, const CompactText &) = default;
    friend bool operator==(const CompactText &a, const QString &b) {
        if (!a.m_compressed.isEmpty())
            return a.toString() == b;
        return a.m_wide.isEmpty() ? QLatin1String(a.m_latin1) == b : a.m_wide == b;
    }
    friend size_t qHash(const CompactText &text, size_t seed = 0) {
        return qHashMulti(seed, text.m_latin1, text.m_wide, text.m_compressed);
    }

private:
    // One of the three holds the text, chosen by the text alone, so that
    // each text has one form: m_compressed when the text is long and shrinks
    // enough, else m_wide only when a character is beyond Latin-1.
    QByteArray m_latin1;
    QString m_wide;
    // The text's UTF-8, compressed (a Zstandard frame), and that UTF-8's length.
    QByteArray m_compressed;
    qsizetype m_utf8Size = 0;
};
