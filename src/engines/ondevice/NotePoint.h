#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// A written point with what the writer compares it by.
struct NotePoint {
    QString text;
    QStringList tokens; // the point's words, for headings
    QStringList stems;  // content stems, no repeats
    QSet<QString> stemSet;
    QSet<QString> facts; // numbers and names, lower-cased
    int order = 0;       // spoken order

    static NotePoint fromText(const QString &text, int order);
    // The same idea said twice: most content words shared, and the one
    // dropped holds no number or name that the kept one lacks.
    bool repeats(const NotePoint &other) const;
    // Of two repeats, the one to keep.
    const NotePoint &richer(const NotePoint &other) const;
};
