/*
 * Derives from a point's text the stems and facts it is compared by, then judges whether two
 * points repeat each other and which one to keep. The derived fields must match the text, so build
 * points with fromText.
 */
#include "engines/ondevice/NotePoint.h"

#include "engines/ondevice/SpokenText.h"

NotePoint NotePoint::fromText(const QString &text, int order) {
    NotePoint p;
    p.text = text;
    p.tokens = SpokenText::tokenize(text);
    p.stems = SpokenText::contentStems(p.tokens);
    p.stemSet = QSet<QString>(p.stems.begin(), p.stems.end());
    for (const QString &t : p.tokens)
        if (SpokenText::isFact(t))
            p.facts.insert(SpokenText::folded(t));
    p.order = order;
    return p;
}

bool NotePoint::repeats(const NotePoint &other) const {
    // Without this, two points with no stems would pass the ratio test as 0 >= 0.
    if (stems.isEmpty() || other.stems.isEmpty())
        return text.compare(other.text, Qt::CaseInsensitive) == 0;
    qsizetype shared = 0;
    for (const QString &s : stems)
        shared += other.stemSet.contains(s) ? 1 : 0;
    const qsizetype smaller = std::min(stems.size(), other.stems.size());
    const qsizetype all = stems.size() + other.stems.size() - shared;
    // Four fifths of the shorter point or three fifths of all stems. With 5 and 8 stems, 4 shared,
    // the first holds: 20 >= 20.
    const bool same = (smaller >= 2 && shared * 5 >= smaller * 4) || shared * 5 >= all * 3;
    if (!same)
        return false;
    const NotePoint &kept = richer(other);
    const NotePoint &dropped = &kept == this ? other : *this;
    return kept.facts.contains(dropped.facts);
}

// More stems win, then more facts, then longer text; a full tie keeps this point.
const NotePoint &NotePoint::richer(const NotePoint &other) const {
    if (other.stems.size() != stems.size())
        return other.stems.size() > stems.size() ? other : *this;
    if (other.facts.size() != facts.size())
        return other.facts.size() > facts.size() ? other : *this;
    return other.text.size() > text.size() ? other : *this;
}
