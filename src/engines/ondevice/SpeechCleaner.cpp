#include "engines/ondevice/SpeechCleaner.h"

#include "engines/ondevice/SpokenText.h"

#include <optional>

using namespace SpokenText;

namespace SpeechCleaner {

namespace {

enum class Kind {
    Restart, // "scratch that": everything before goes
    Strong,  // "no wait", "or rather": a correction even without an anchor
    Polite,  // "sorry": a correction only with an anchor, else ordinary words
    Soft,    // "I mean", "actually": a correction with an anchor, else filler
    Dash,    // a broken-off phrase
    Bare     // ", no, 11,000": a correction only of a number, date or name
};

struct Marker {
    QStringList words;
    Kind kind;
};

const QList<Marker> &markers() {
    // Longest first, so "no wait" wins over "no" inside it.
    static const QList<Marker> list = {
        {{QStringLiteral("let"), QStringLiteral("me"), QStringLiteral("rephrase")}, Kind::Restart},
        {{QStringLiteral("scratch"), QStringLiteral("that")}, Kind::Restart},
        {{QStringLiteral("no"), QStringLiteral("no"), QStringLiteral("wait")}, Kind::Strong},
        {{QStringLiteral("sorry"), QStringLiteral("i"), QStringLiteral("mean")}, Kind::Strong},
        {{QStringLiteral("no"), QStringLiteral("i"), QStringLiteral("mean")}, Kind::Strong},
        {{QStringLiteral("no"), QStringLiteral("wait")}, Kind::Strong},
        {{QStringLiteral("wait"), QStringLiteral("no")}, Kind::Strong},
        {{QStringLiteral("actually"), QStringLiteral("no")}, Kind::Strong},
        {{QStringLiteral("no"), QStringLiteral("actually")}, Kind::Strong},
        {{QStringLiteral("or"), QStringLiteral("rather")}, Kind::Strong},
        {{QStringLiteral("make"), QStringLiteral("that")}, Kind::Strong},
        {{QStringLiteral("i"), QStringLiteral("meant")}, Kind::Strong},
        {{QStringLiteral("correction")}, Kind::Strong},
        {{QStringLiteral("sorry")}, Kind::Polite},
        {{QStringLiteral("no")}, Kind::Bare},
        {{QStringLiteral("i"), QStringLiteral("mean")}, Kind::Soft},
        {{QStringLiteral("actually")}, Kind::Soft},
    };
    return list;
}

bool isHesitation(const QString &f) {
    static const QSet<QString> words = {
        QStringLiteral("um"),  QStringLiteral("umm"), QStringLiteral("uh"), QStringLiteral("uhh"),
        QStringLiteral("uhm"), QStringLiteral("erm"), QStringLiteral("er"), QStringLiteral("ah"),
        QStringLiteral("ahh"), QStringLiteral("hmm"), QStringLiteral("hm"), QStringLiteral("mm"),
        QStringLiteral("mhm"), QStringLiteral("eh"),  QStringLiteral("mmm")};
    return words.contains(f);
}

// The end of the phrase when tokens from i spell it (commas between its words
// allowed), else -1.
qsizetype matchPhrase(const QStringList &tokens, qsizetype i, const QStringList &words) {
    qsizetype at = i;
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (w > 0)
            while (at < tokens.size() && tokens[at] == QLatin1String(","))
                ++at;
        if (at >= tokens.size() || folded(tokens[at]) != words[w])
            return -1;
        ++at;
    }
    return at;
}

enum class Category { None, Weekday, Month, Number, Name };

Category categoryOf(const QString &token) {
    if (isWeekday(token))
        return Category::Weekday;
    if (isMonth(token))
        return Category::Month;
    if (isNumber(token))
        return Category::Number;
    if (isNameLike(token))
        return Category::Name;
    return Category::None;
}

// Words that introduce the corrected value without being part of it:
// "no wait, make it Thursday", "actually it's 45".
QStringList withoutLeadIn(const QStringList &after) {
    static const QList<QStringList> leadIns = {
        {QStringLiteral("make"), QStringLiteral("it")},
        {QStringLiteral("it's")},
        {QStringLiteral("it"), QStringLiteral("is")},
        {QStringLiteral("that's")},
        {QStringLiteral("it"), QStringLiteral("should"), QStringLiteral("be")},
        {QStringLiteral("i"), QStringLiteral("mean")}};
    for (const QStringList &lead : leadIns) {
        const qsizetype end = matchPhrase(after, 0, lead);
        if (end > 0 && end < after.size() && categoryOf(after[end]) != Category::None)
            return after.mid(end);
    }
    return after;
}

// The comma clauses of a sentence that hold a number or a name: what a
// restated sentence must not lose ("the floor alone is 3,500").
QStringList factClauses(const QStringList &tokens) {
    QStringList out, clause;
    auto flush = [&] {
        bool fact = false;
        for (const QString &t : clause)
            fact = fact || isFact(t);
        if (fact) {
            if (!out.isEmpty())
                out.append(QStringLiteral(","));
            out += clause;
        }
        clause.clear();
    };
    for (const QString &t : tokens) {
        if (t == QLatin1String(","))
            flush();
        else
            clause.append(t);
    }
    flush();
    return out;
}

QStringList restated(const QStringList &before, const QStringList &after) {
    const QStringList kept = factClauses(before);
    return kept.isEmpty() ? after : kept + QStringList{QStringLiteral(",")} + after;
}

// The corrected sentence, or nothing when the marker turns out not to be a
// correction.
std::optional<QStringList> applyCorrection(QStringList before, QStringList after, Kind kind) {
    before = trimmed(before);
    after = trimmed(withoutLeadIn(trimmed(after)));
    if (kind == Kind::Restart)
        return after;
    if (before.isEmpty() || after.isEmpty())
        return std::nullopt;
    if (kind == Kind::Bare && categoryOf(after.first()) == Category::None)
        return std::nullopt;

    static const QSet<QString> weakAnchors = {QStringLiteral("and"), QStringLiteral("so"),
                                              QStringLiteral("but"), QStringLiteral("then"),
                                              QStringLiteral("or"),  QStringLiteral("also")};
    // A name said again in full replaces the name it corrects, and the words
    // after that name stay: "have Jonah Reyes as a guest" + "Jonah Park".
    auto nameRun = [](const QStringList &t, qsizetype at) {
        qsizetype end = at;
        while (end < t.size() && isNameLike(t[end]))
            ++end;
        return end;
    };
    const QString anchor = folded(after.first());
    // A function word anchors only a short correction ("to Marta"); a
    // restated clause starting with "the" is not tied to the last "the".
    if (!weakAnchors.contains(anchor) && (!isStopword(anchor) || wordCount(after) <= 4)) {
        for (qsizetype i = before.size() - 1; i >= 0; --i)
            if (folded(before[i]) == anchor) {
                if (isNameLike(after.first()) && wordCount(after) <= 6)
                    return before.mid(0, i) + after + before.mid(nameRun(before, i));
                return before.mid(0, i) + after;
            }
    }
    // "on the 14th, no wait, the 21st": a small word, then the value.
    if (after.size() >= 2 && isStopword(anchor) && categoryOf(after[1]) != Category::None) {
        const Category valueKind = categoryOf(after[1]);
        for (qsizetype i = before.size() - 1; i >= 1; --i)
            if (categoryOf(before[i]) == valueKind && folded(before[i - 1]) == anchor)
                return before.mid(0, i - 1) + after;
    }
    const Category category = categoryOf(after.first());
    if (category != Category::None) {
        for (qsizetype i = before.size() - 1; i >= (category == Category::Name ? 1 : 0); --i) {
            if (categoryOf(before[i]) != category)
                continue;
            // "40 thousand": the whole number is corrected.
            while (i > 0 && category == Category::Number && isNumber(before[i - 1]))
                --i;
            if (after.size() == 1) {
                before[i] = after.first();
                return before;
            }
            if (category == Category::Name && wordCount(after) <= 6) {
                qsizetype start = i;
                while (start > 1 && isNameLike(before[start - 1]))
                    --start;
                return before.mid(0, start) + after + before.mid(i + 1);
            }
            return before.mid(0, i) + after;
        }
    }
    // "buy tomato seeds, no wait, pepper seeds": the second word of the
    // correction is found, and the word before it is the one corrected.
    if (after.size() >= 2 && !isStopword(folded(after[1])) && !isPunctuation(after[1])) {
        for (qsizetype i = before.size() - 1; i >= 1; --i)
            if (folded(before[i]) == folded(after[1]))
                return before.mid(0, i - 1) + after;
    }
    switch (kind) {
    case Kind::Strong: {
        // A new clause replaces the false start; a phrase replaces the
        // phrase of content words that ended the sentence.
        static const QSet<QString> subjects = {
            QStringLiteral("we"),    QStringLiteral("i"),    QStringLiteral("you"),
            QStringLiteral("they"),  QStringLiteral("it"),   QStringLiteral("let's"),
            QStringLiteral("we'll"), QStringLiteral("i'll"), QStringLiteral("it's"),
            QStringLiteral("there"), QStringLiteral("he"),   QStringLiteral("she"),
            QStringLiteral("we're"), QStringLiteral("i'm")};
        if (subjects.contains(folded(after.first())) || wordCount(after) >= 5)
            return restated(before, after);
        // "three of them, no wait, only two work": the new number replaces
        // the old one and what followed it.
        for (qsizetype k = 0; k < std::min<qsizetype>(2, after.size()); ++k) {
            if (categoryOf(after[k]) != Category::Number)
                continue;
            for (qsizetype i = before.size() - 1; i >= 0; --i)
                if (categoryOf(before[i]) == Category::Number)
                    return before.mid(0, i) + after;
        }
        qsizetype start = before.size();
        while (start > 1 && !isStopword(folded(before[start - 1])) &&
               !isPunctuation(before[start - 1]))
            --start;
        return before.mid(0, start) + after;
    }
    case Kind::Dash: {
        bool hasFact = false;
        for (const QString &t : before)
            hasFact = hasFact || isFact(t);
        if (wordCount(before) <= 3 && !hasFact && wordCount(after) >= 2)
            return after;
        return before + QStringList{QStringLiteral(",")} + after;
    }
    case Kind::Soft:
        return before + after;
    case Kind::Polite:
    case Kind::Restart:
    case Kind::Bare:
        break;
    }
    return std::nullopt;
}

struct Found {
    qsizetype start = -1;
    qsizetype end = -1;
    Kind kind = Kind::Soft;
};

// The first correction marker at or after from. Soft and polite markers
// count only at the start of a clause (after a comma or the sentence start),
// except "I mean", which recognisers write without commas.
Found findMarker(const QStringList &tokens, qsizetype from) {
    for (qsizetype i = from; i < tokens.size(); ++i) {
        if (isDash(tokens[i]) && i > 0 && i + 1 < tokens.size())
            return {i, i + 1, Kind::Dash};
        for (const Marker &m : markers()) {
            const qsizetype end = matchPhrase(tokens, i, m.words);
            if (end < 0)
                continue;
            const bool clauseStart = i == 0 || isPunctuation(tokens[i - 1]);
            const bool commaAfter = end < tokens.size() && tokens[end] == QLatin1String(",");
            if (m.kind == Kind::Bare &&
                (i == 0 || tokens[i - 1] != QLatin1String(",") || !commaAfter))
                continue;
            if ((m.kind == Kind::Polite ||
                 (m.kind == Kind::Soft && m.words.first() == QLatin1String("actually"))) &&
                !clauseStart)
                continue;
            return {i, end, m.kind};
        }
    }
    return {};
}

// Drops a filler of `length` tokens at i together with the commas around it,
// so "about, um, 1,500" reads "about 1,500". Returns where to go on.
qsizetype dropWrapped(const QStringList &tokens, qsizetype i, qsizetype length, QStringList &out) {
    qsizetype next = i + length;
    const bool commaAfter = next < tokens.size() && tokens[next] == QLatin1String(",");
    if (commaAfter && !out.isEmpty() && out.last() == QLatin1String(",")) {
        out.removeLast();
        ++next;
    } else if (commaAfter && (out.isEmpty() || next + 1 >= tokens.size())) {
        ++next;
    }
    return next;
}

QStringList withoutHesitations(const QStringList &tokens) {
    QStringList out;
    for (qsizetype i = 0; i < tokens.size();) {
        if (isHesitation(folded(tokens[i]))) {
            i = dropWrapped(tokens, i, 1, out);
            continue;
        }
        out.append(tokens[i]);
        ++i;
    }
    return out;
}

QStringList resolveInline(QStringList tokens, bool *corrected = nullptr) {
    qsizetype from = 0;
    for (int guard = 0; guard < 8; ++guard) {
        const Found f = findMarker(tokens, from);
        if (f.start < 0)
            break;
        if (f.start == 0) { // a leading marker with nothing to correct here
            if (f.kind == Kind::Polite || f.kind == Kind::Bare) {
                from = f.end;
                continue;
            }
            tokens = tokens.mid(f.end);
            continue;
        }
        const auto fixed = applyCorrection(tokens.mid(0, f.start), tokens.mid(f.end), f.kind);
        if (!fixed) {
            if (f.kind == Kind::Polite || f.kind == Kind::Bare) {
                from = f.end;
                continue;
            }
            tokens = tokens.mid(0, f.start) + tokens.mid(f.end);
            continue;
        }
        tokens = *fixed;
        from = 0;
        if (corrected)
            *corrected = true;
    }
    return tokens;
}

bool isSentenceEdge(const QStringList &tokens, qsizetype start, qsizetype end) {
    const bool before = start == 0 || isPunctuation(tokens[start - 1]);
    const bool after = end >= tokens.size() || isPunctuation(tokens[end]);
    return before || after;
}

QStringList withoutFillerPhrases(const QStringList &tokens) {
    static const QSet<QString> knowKeepers = {QStringLiteral("do"),    QStringLiteral("did"),
                                              QStringLiteral("don't"), QStringLiteral("didn't"),
                                              QStringLiteral("if"),    QStringLiteral("as"),
                                              QStringLiteral("would"), QStringLiteral("you'd"),
                                              QStringLiteral("to"),    QStringLiteral("let")};
    static const QSet<QString> kindKeepers = {
        QStringLiteral("what"),  QStringLiteral("a"),     QStringLiteral("this"),
        QStringLiteral("that"),  QStringLiteral("the"),   QStringLiteral("some"),
        QStringLiteral("any"),   QStringLiteral("which"), QStringLiteral("every"),
        QStringLiteral("same"),  QStringLiteral("one"),   QStringLiteral("these"),
        QStringLiteral("those"), QStringLiteral("no"),    QStringLiteral("different")};
    static const QSet<QString> likeKeepers = {
        QStringLiteral("look"),    QStringLiteral("looks"),    QStringLiteral("looked"),
        QStringLiteral("feel"),    QStringLiteral("feels"),    QStringLiteral("felt"),
        QStringLiteral("would"),   QStringLiteral("i'd"),      QStringLiteral("we'd"),
        QStringLiteral("you'd"),   QStringLiteral("i"),        QStringLiteral("we"),
        QStringLiteral("they"),    QStringLiteral("you"),      QStringLiteral("something"),
        QStringLiteral("things"),  QStringLiteral("stuff"),    QStringLiteral("seems"),
        QStringLiteral("seem"),    QStringLiteral("sound"),    QStringLiteral("sounds"),
        QStringLiteral("don't"),   QStringLiteral("didn't"),   QStringLiteral("really"),
        QStringLiteral("just"),    QStringLiteral("much"),     QStringLiteral("more"),
        QStringLiteral("exactly"), QStringLiteral("anything"), QStringLiteral("nothing"),
        QStringLiteral("people"),  QStringLiteral("he"),       QStringLiteral("she"),
        QStringLiteral("also"),    QStringLiteral("who"),      QStringLiteral("not")};
    static const QSet<QString> likeDroppers = {
        QStringLiteral("was"),  QStringLiteral("is"),     QStringLiteral("it's"),
        QStringLiteral("were"), QStringLiteral("that's"), QStringLiteral("and"),
        QStringLiteral("but"),  QStringLiteral("so"),     QStringLiteral("like"),
        QStringLiteral("um"),   QStringLiteral("there's")};
    static const QList<QStringList> always = {
        {QStringLiteral("you"), QStringLiteral("know"), QStringLiteral("what"), QStringLiteral("i"),
         QStringLiteral("mean")},
        {QStringLiteral("if"), QStringLiteral("that"), QStringLiteral("makes"),
         QStringLiteral("sense")},
        {QStringLiteral("you"), QStringLiteral("know"), QStringLiteral("what")},
        {QStringLiteral("and"), QStringLiteral("stuff"), QStringLiteral("like"),
         QStringLiteral("that")},
        {QStringLiteral("and"), QStringLiteral("all"), QStringLiteral("that")},
        {QStringLiteral("and"), QStringLiteral("stuff")},
        {QStringLiteral("or"), QStringLiteral("something"), QStringLiteral("like"),
         QStringLiteral("that")},
        {QStringLiteral("or"), QStringLiteral("something")},
        {QStringLiteral("or"), QStringLiteral("whatever")},
        {QStringLiteral("i"), QStringLiteral("guess")},
        {QStringLiteral("you"), QStringLiteral("see")},
        {QStringLiteral("so"), QStringLiteral("yeah")},
        {QStringLiteral("i"), QStringLiteral("mean")},
        {QStringLiteral("basically")},
        {QStringLiteral("literally")},
        {QStringLiteral("kinda")},
        {QStringLiteral("sorta")},
        {QStringLiteral("yeah")},
        {QStringLiteral("yep")},
        {QStringLiteral("anyway")},
        {QStringLiteral("anyways")}};
    static const QList<QStringList> atEdges = {{QStringLiteral("okay"), QStringLiteral("so")},
                                               {QStringLiteral("ok"), QStringLiteral("so")},
                                               {QStringLiteral("okay")},
                                               {QStringLiteral("ok")},
                                               {QStringLiteral("alright")},
                                               {QStringLiteral("right")},
                                               {QStringLiteral("well")},
                                               {QStringLiteral("so")},
                                               {QStringLiteral("oh")},
                                               {QStringLiteral("like")}};

    QStringList out;
    for (qsizetype i = 0; i < tokens.size();) {
        const QString f = folded(tokens[i]);
        const QString prev = out.isEmpty() ? QString() : folded(out.last());
        const QString next = i + 1 < tokens.size() ? folded(tokens[i + 1]) : QString();
        qsizetype skip = 0;
        // "you know the content side" is meant.
        static const QSet<QString> knownThings = {
            QStringLiteral("the"),  QStringLiteral("a"),     QStringLiteral("an"),
            QStringLiteral("this"), QStringLiteral("that"),  QStringLiteral("how"),
            QStringLiteral("what"), QStringLiteral("about"), QStringLiteral("where"),
            QStringLiteral("why"),  QStringLiteral("who"),   QStringLiteral("him"),
            QStringLiteral("her"),  QStringLiteral("them")};
        const QString afterKnow = i + 2 < tokens.size() ? folded(tokens[i + 2]) : QString();
        if (f == QLatin1String("you") && next == QLatin1String("know") &&
            !knowKeepers.contains(prev) && !knownThings.contains(afterKnow))
            skip = matchPhrase(tokens, i, {QStringLiteral("you"), QStringLiteral("know")}) - i;
        else if ((f == QLatin1String("sort") || f == QLatin1String("kind")) &&
                 next == QLatin1String("of") && !kindKeepers.contains(prev))
            skip = 2;
        else if (f == QLatin1String("like")) {
            const bool nextBreaks = next.isEmpty() || next == QLatin1String(",") ||
                                    (i + 1 < tokens.size() && isNumber(tokens[i + 1]));
            const bool prevBreaks = out.isEmpty() || prev == QLatin1String(",");
            if ((prevBreaks || nextBreaks || likeDroppers.contains(prev)) &&
                !likeKeepers.contains(prev))
                skip = 1;
        }
        if (!skip) {
            for (const QStringList &p : always) {
                const qsizetype end = matchPhrase(tokens, i, p);
                if (end > 0) {
                    skip = end - i;
                    break;
                }
            }
        }
        if (!skip) {
            for (const QStringList &p : atEdges) {
                const qsizetype end = matchPhrase(tokens, i, p);
                // "small but okay" is a judgement, not filler.
                static const QSet<QString> judged = {
                    QStringLiteral("but"), QStringLiteral("is"),    QStringLiteral("was"),
                    QStringLiteral("be"),  QStringLiteral("seems"), QStringLiteral("looks"),
                    QStringLiteral("and"), QStringLiteral("it's"),  QStringLiteral("that's"),
                    QStringLiteral("are"), QStringLiteral("were")};
                if (end > 0 && !(end >= tokens.size() && judged.contains(prev)) &&
                    (out.isEmpty() || prev == QLatin1String(",") || end >= tokens.size() ||
                     tokens[end] == QLatin1String(",")) &&
                    isSentenceEdge(tokens, i, end)) {
                    // "so" and "well" go only when they open the sentence.
                    if ((p.first() == QLatin1String("so") || p.first() == QLatin1String("well")) &&
                        !out.isEmpty())
                        break;
                    skip = end - i;
                    break;
                }
            }
        }
        if (skip) {
            i = dropWrapped(tokens, i, skip, out);
            continue;
        }
        out.append(tokens[i]);
        ++i;
    }
    return out;
}

// "Jonah Park, not Reyes": the rejected name goes with its "not".
QStringList withoutRejected(const QStringList &tokens) {
    QStringList out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == QLatin1String(",") && i + 2 < tokens.size() &&
            folded(tokens[i + 1]) == QLatin1String("not") && isFact(tokens[i + 2]) &&
            (i + 3 >= tokens.size() || tokens[i + 3] == QLatin1String(","))) {
            i += 2;
            continue;
        }
        out.append(tokens[i]);
    }
    return out;
}

QStringList withoutRepeats(QStringList tokens) {
    auto same = [&](qsizetype a, qsizetype b, qsizetype n) {
        for (qsizetype k = 0; k < n; ++k)
            if (folded(tokens[a + k]) != folded(tokens[b + k]) || isPunctuation(tokens[a + k]))
                return false;
        return true;
    };
    for (qsizetype n = 3; n >= 1; --n) {
        for (qsizetype i = 0; i + n <= tokens.size(); ++i) {
            qsizetype j = i + n;
            if (j < tokens.size() && tokens[j] == QLatin1String(","))
                ++j;
            // "sixty seconds, sixty seconds is fine": the restatement adds no idea.
            // A phrase said again after a comma and carried on ("the
            // newsletter, the newsletter has 2,400 subscribers") is a new
            // clause, not a stutter, unless it restarts the sentence.
            if (n >= 2 && j > i + n && j + n <= tokens.size() && same(i, j, n)) {
                const QStringList rest = trimmed(tokens.mid(j + n));
                bool fact = false;
                for (const QString &t : rest)
                    fact = fact || isFact(t);
                if (wordCount(rest) >= 2 && !fact && !rest.contains(QLatin1String(","))) {
                    tokens = tokens.mid(0, i + n);
                    continue;
                }
                if (wordCount(rest) >= 2 && i > 0)
                    continue;
            }
            while (j + n <= tokens.size() && same(i, j, n)) {
                tokens.remove(i + n, j + n - (i + n));
                j = i + n;
                if (j < tokens.size() && tokens[j] == QLatin1String(","))
                    ++j;
            }
        }
    }
    return tokens;
}

QStringList tidy(const QStringList &tokens) {
    QStringList out;
    for (const QString &t : tokens) {
        if (isPunctuation(t) && !out.isEmpty() && isPunctuation(out.last()) && !isDash(t)) {
            if (t != QLatin1String(","))
                out.last() = t;
            continue;
        }
        if (isPunctuation(t) && out.isEmpty())
            continue;
        out.append(t);
    }
    return trimmed(out);
}

// The marker that opens a sentence, when the sentence is a correction of the
// one before ("No wait, Thursday.").
Found leadingMarker(const QStringList &tokens) {
    const Found f = findMarker(tokens, 0);
    if (f.start == 0 && f.kind != Kind::Dash)
        return f;
    return {};
}

// A corrected sentence that opens with a full name ("Jonah, sorry, Jonah
// Park") also corrects that name in the sentence before it.
void renameInPrevious(QStringList &previous, const QStringList &corrected) {
    qsizetype runEnd = 0;
    while (runEnd < corrected.size() && isNameLike(corrected[runEnd]))
        ++runEnd;
    if (runEnd < 2)
        return;
    for (qsizetype i = 0; i < previous.size(); ++i) {
        if (previous[i] != corrected.first())
            continue;
        qsizetype end = i;
        while (end < previous.size() && isNameLike(previous[end]))
            ++end;
        if (previous.mid(i, end - i) != corrected.mid(0, runEnd))
            previous = previous.mid(0, i) + corrected.mid(0, runEnd) + previous.mid(end);
        return;
    }
}

} // namespace

QStringList cleanTokens(const QStringList &tokens) {
    return tidy(withoutRepeats(
        tidy(withoutRejected(withoutFillerPhrases(resolveInline(withoutHesitations(tokens)))))));
}

QList<Utterance> clean(const QList<Utterance> &utterances) {
    QList<Utterance> out;
    // A bare "No, wait." waiting for its correction. A flag beside the kind
    // rather than an optional: GCC 12 misreads the optional's engaged state
    // here and warns of an uninitialized read.
    bool pending = false;
    Kind pendingKind = Kind::Strong;
    for (const Utterance &u : utterances) {
        QStringList tokens = withoutHesitations(u.tokens);
        const bool sameSpeaker = !out.isEmpty() && out.last().speaker == u.speaker;
        if (pending && sameSpeaker && !tokens.isEmpty()) {
            const auto fixed = applyCorrection(out.last().tokens, tokens, pendingKind);
            pending = false;
            if (fixed) {
                out.last().tokens = cleanTokens(*fixed);
                continue;
            }
        }
        pending = false;
        const Found lead = leadingMarker(tokens);
        if (lead.start == 0 && sameSpeaker) {
            const QStringList rest = trimmed(tokens.mid(lead.end));
            if (rest.isEmpty() && lead.kind != Kind::Soft && lead.kind != Kind::Polite) {
                pending = true;
                pendingKind = lead.kind;
                continue;
            }
            // Across sentences a soft or polite marker needs an anchor, so
            // "Actually, the demo went well." stays a sentence of its own.
            const bool strong = lead.kind == Kind::Strong || lead.kind == Kind::Restart;
            const Kind kind = strong ? lead.kind : Kind::Polite;
            const bool factLed = !rest.isEmpty() && categoryOf(rest.first()) != Category::None;
            const auto fixed = strong || wordCount(rest) <= 4 || factLed
                                   ? applyCorrection(out.last().tokens, rest, kind)
                                   : std::nullopt;
            if (fixed) {
                out.last().tokens = cleanTokens(*fixed);
                continue;
            }
        }
        Utterance cleaned = u;
        bool corrected = false;
        cleaned.tokens = tidy(withoutRepeats(
            tidy(withoutRejected(withoutFillerPhrases(resolveInline(tokens, &corrected))))));
        if (corrected && sameSpeaker)
            renameInPrevious(out.last().tokens, cleaned.tokens);
        if (!cleaned.tokens.isEmpty())
            out.append(cleaned);
    }
    return out;
}

} // namespace SpeechCleaner
