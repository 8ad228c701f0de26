/*
 * Works out what a text is about and turns that into a title, a phrase and a point. find takes the
 * kind of text from cue words in `all`, then looks for an announced subject or conversation
 * partner in the opening sentences of `content`. The words found are cut to a clause, split at
 * prepositions and reordered into title words; when nothing was announced, the most repeated word
 * stands in. With `heard` set, only words repeated often enough survive, and a fixed title is the
 * last resort. Casing comes last, because the earlier steps compare lower-case words.
 */
#include "engines/ondevice/SubjectFinder.h"

#include "engines/ondevice/SpokenText.h"

#include <QHash>
#include <QSet>

using namespace SpokenText;

namespace SubjectFinder {

namespace {

// The text must be lower case, with plain apostrophes and single spaces: matchAt folds only the
// spoken tokens and compares them with these words as they stand.
QStringList phrase(const char *text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// The index just past `p` when the folded words from i spell it, else -1.
qsizetype matchAt(const QStringList &tokens, qsizetype i, const QStringList &p) {
    // This check makes the indexing below valid. For a phrase of at least one word a match returns
    // 1 or more, so callers may test for "> 0" as well as "< 0".
    if (i < 0 || i + p.size() > tokens.size())
        return -1;
    for (qsizetype k = 0; k < p.size(); ++k)
        if (folded(tokens[i + k]) != p[k])
            return -1;
    return i + p.size();
}

// The place in the text decides, not the order of the list: in "On the call we set the agenda",
// "the call" matches at index 1, ahead of "agenda", and gives Call. The list order matters only
// for cues that match at the same word.
Kind kindOf(const QList<Utterance> &all) {
    struct Cue {
        QStringList words;
        Kind kind;
    };
    // tokenize keeps hyphenated and contracted words whole, so "to-do" is a cue of one word and
    // "that's the list" a cue of three.
    static const QList<Cue> cues = {{phrase("lecture"), Kind::Lecture},
                                    {phrase("textbook"), Kind::Lecture},
                                    {phrase("handout"), Kind::Lecture},
                                    {phrase("office hours"), Kind::Lecture},
                                    {phrase("lab"), Kind::Lecture},
                                    {phrase("homework"), Kind::Lecture},
                                    {phrase("interview"), Kind::Interview},
                                    {phrase("talking with"), Kind::Interview},
                                    {phrase("talking to"), Kind::Interview},
                                    {phrase("to the show"), Kind::Interview},
                                    {phrase("on the show"), Kind::Interview},
                                    {phrase("listeners"), Kind::Interview},
                                    {phrase("telling me about"), Kind::Interview},
                                    {phrase("tell me about"), Kind::Interview},
                                    {phrase("this meeting"), Kind::Meeting},
                                    {phrase("the meeting"), Kind::Meeting},
                                    {phrase("next meeting"), Kind::Meeting},
                                    {phrase("our meeting"), Kind::Meeting},
                                    {phrase("agenda"), Kind::Meeting},
                                    {phrase("this call"), Kind::Call},
                                    {phrase("the call"), Kind::Call},
                                    {phrase("dialing in"), Kind::Call},
                                    {phrase("dialling in"), Kind::Call},
                                    {phrase("ideas"), Kind::Ideas},
                                    {phrase("thoughts"), Kind::Ideas},
                                    {phrase("brain dump"), Kind::Ideas},
                                    {phrase("brainstorm"), Kind::Ideas},
                                    {phrase("to-do"), Kind::ToDo},
                                    {phrase("todo"), Kind::ToDo},
                                    {phrase("list of things"), Kind::ToDo},
                                    {phrase("things to sort"), Kind::ToDo},
                                    {phrase("things to do"), Kind::ToDo},
                                    {phrase("errands"), Kind::ToDo},
                                    {phrase("chores"), Kind::ToDo},
                                    {phrase("that's the list"), Kind::ToDo}};
    // The first cue said wins: a text names its kind early.
    for (const Utterance &u : all)
        for (qsizetype i = 0; i < u.tokens.size(); ++i)
            for (const Cue &c : cues)
                if (matchAt(u.tokens, i, c.words) > 0)
                    return c.kind;
    return Kind::Unknown;
}

// Expects a folded word. The set goes beyond articles and possessives: "next", "upcoming", "new"
// and "today's" are dropped from titles in the same way, so "the new app" is titled by "app"
// alone.
bool isDeterminer(const QString &f) {
    static const QSet<QString> words = {
        QStringLiteral("the"),      QStringLiteral("a"),         QStringLiteral("an"),
        QStringLiteral("this"),     QStringLiteral("that"),      QStringLiteral("these"),
        QStringLiteral("those"),    QStringLiteral("our"),       QStringLiteral("my"),
        QStringLiteral("your"),     QStringLiteral("their"),     QStringLiteral("his"),
        QStringLiteral("her"),      QStringLiteral("its"),       QStringLiteral("some"),
        QStringLiteral("today's"),  QStringLiteral("tonight's"), QStringLiteral("next"),
        QStringLiteral("upcoming"), QStringLiteral("new")};
    return words.contains(f);
}

// Takes the token as said and folds it itself. Any number counts, quantities included, so
// withoutTime cuts at "twenty" just as it does at "Friday".
bool isTimeWord(const QString &token) {
    static const QSet<QString> words = {
        QStringLiteral("next"),     QStringLiteral("this"),     QStringLiteral("today"),
        QStringLiteral("tomorrow"), QStringLiteral("tonight"),  QStringLiteral("week"),
        QStringLiteral("month"),    QStringLiteral("year"),     QStringLiteral("morning"),
        QStringLiteral("evening"),  QStringLiteral("afternoon")};
    return isWeekday(token) || isMonth(token) || isNumber(token) || words.contains(folded(token));
}

// Where the announced phrase ends: its comma, or a word that opens a clause
// of its own ("glacial valleys and how ice shapes them", "the café while I
// walk home").
QStringList clauseOf(const QStringList &tokens) {
    static const QSet<QString> openers = {
        QStringLiteral("while"),   QStringLiteral("because"), QStringLiteral("since"),
        QStringLiteral("so"),      QStringLiteral("which"),   QStringLiteral("who"),
        QStringLiteral("when"),    QStringLiteral("where"),   QStringLiteral("if"),
        QStringLiteral("whether"), QStringLiteral("that"),    QStringLiteral("as"),
        QStringLiteral("until"),   QStringLiteral("though"),  QStringLiteral("although")};
    QStringList out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString f = folded(tokens[i]);
        // A dash does not end the phrase. Other punctuation does, even as the first token, and
        // then the result is empty.
        if (isPunctuation(tokens[i]) && !isDash(tokens[i]))
            break;
        // The first word is exempt, so a phrase may begin with an opener, as in "that garden
        // project".
        if (!out.isEmpty() && openers.contains(f))
            break;
        // "and" or "but" ends the phrase only before a function word that is no determiner:
        // "valleys and how ice moves" stops after "valleys", while "valleys and rivers" and
        // "valleys and the rivers" run on.
        if (!out.isEmpty() && (f == QLatin1String("and") || f == QLatin1String("but")) &&
            i + 1 < tokens.size() && isStopword(folded(tokens[i + 1])) &&
            !isDeterminer(folded(tokens[i + 1])))
            break;
        // "before I forget them": a clause, not a place in time.
        if (!out.isEmpty() && (f == QLatin1String("before") || f == QLatin1String("after")) &&
            i + 1 < tokens.size() &&
            QSet<QString>{QStringLiteral("i"), QStringLiteral("we"), QStringLiteral("you"),
                          QStringLiteral("it"), QStringLiteral("they")}
                .contains(folded(tokens[i + 1])))
            break;
        out.append(tokens[i]);
    }
    return out;
}

// What the speaker announces as the subject, the words after the cue.
struct Announced {
    // Already cut by clauseOf, but with the determiners still in. Empty when a person was found
    // instead.
    QStringList words;
    QString person;         // "talking with Ruth Ellis"
    QStringList personDoes; // ", who grows apples on a farm"
    // The `order` of the sentence that made the announcement; -1 when there was none.
    int order = -1;
};

// Scans from left to right and returns at the first usable match, so an earlier sentence beats a
// later one, and an earlier word beats a later one in the same sentence. At the same word the
// conversation cues are tried before the subject cues. The result holds a person or subject words,
// never both.
Announced announced(const QList<Utterance> &content) {
    static const QList<QStringList> cues = {phrase("main topic today is"),
                                            phrase("main topic is"),
                                            phrase("topic today is"),
                                            phrase("topic is"),
                                            phrase("subject is"),
                                            phrase("focus is"),
                                            phrase("lecture is about"),
                                            phrase("talk is about"),
                                            phrase("session is about"),
                                            phrase("meeting is about"),
                                            phrase("call is about"),
                                            phrase("episode is about"),
                                            phrase("is about"),
                                            phrase("is to plan"),
                                            phrase("is to discuss"),
                                            phrase("is to settle"),
                                            phrase("is to review"),
                                            phrase("is to decide"),
                                            phrase("need to plan"),
                                            phrase("need to settle"),
                                            phrase("need to pin down"),
                                            phrase("need to sort out"),
                                            phrase("need to discuss"),
                                            phrase("need to finalise"),
                                            phrase("need to finalize"),
                                            phrase("need to decide"),
                                            phrase("need to review"),
                                            phrase("want to plan"),
                                            phrase("going to plan"),
                                            phrase("going to talk about"),
                                            phrase("move on to"),
                                            phrase("moving on to"),
                                            phrase("turn to"),
                                            phrase("we're looking at"),
                                            phrase("we look at"),
                                            phrase("we'll look at"),
                                            phrase("we talk about"),
                                            phrase("we'll talk about"),
                                            phrase("we're covering"),
                                            phrase("ideas for"),
                                            phrase("ideas about"),
                                            phrase("ideas on"),
                                            phrase("thoughts about"),
                                            phrase("thoughts on"),
                                            phrase("thoughts for"),
                                            phrase("notes on"),
                                            phrase("notes about"),
                                            phrase("list of things for"),
                                            phrase("things for"),
                                            phrase("things to sort out before"),
                                            phrase("things to sort out for"),
                                            phrase("things to do before"),
                                            phrase("things to do for"),
                                            phrase("to-do list for")};
    // Too empty to be a subject on their own: "is about work" is passed over and the search goes
    // on, while "is about work clothes" is taken.
    static const QSet<QString> vague = {
        QStringLiteral("work"), QStringLiteral("it"),         QStringLiteral("this"),
        QStringLiteral("that"), QStringLiteral("things"),     QStringLiteral("stuff"),
        QStringLiteral("you"),  QStringLiteral("yourself"),   QStringLiteral("them"),
        QStringLiteral("me"),   QStringLiteral("everything"), QStringLiteral("today")};
    Announced out;
    // The subject is announced early: the first few sentences only.
    for (qsizetype s = 0; s < std::min<qsizetype>(content.size(), 4); ++s) {
        const QStringList &t = content[s].tokens;
        for (qsizetype i = 0; i < t.size(); ++i) {
            for (const QStringList &p : {phrase("talking with"), phrase("talking to"),
                                         phrase("speaking with"), phrase("interviewing")}) {
                qsizetype end = matchAt(t, i, p);
                if (end < 0)
                    continue;
                qsizetype nameEnd = end;
                // The name is the unbroken run of name-like words after the cue: "talking to Ruth
                // Ellis about farming" gives "Ruth Ellis". "talking to the team" gives no name, so
                // the cue is passed over.
                while (nameEnd < t.size() && isNameLike(t[nameEnd]))
                    ++nameEnd;
                if (nameEnd == end)
                    continue;
                out.person = QStringList(t.mid(end, nameEnd - end)).join(QLatin1Char(' '));
                // The bound demands at least one word after ", who". Everything up to the end of
                // the sentence is stored; find cuts it down with clauseOf.
                if (nameEnd + 2 < t.size() && t[nameEnd] == QLatin1String(",") &&
                    folded(t[nameEnd + 1]) == QLatin1String("who"))
                    out.personDoes = t.mid(nameEnd + 2);
                out.order = content[s].order;
                return out;
            }
            for (const QStringList &p : cues) {
                const qsizetype end = matchAt(t, i, p);
                if (end < 0)
                    continue;
                QStringList words = clauseOf(t.mid(end));
                // Serves only the test for an empty or vague subject. The result keeps its
                // determiners, because find still has to recognise "the plan for" at its start.
                QStringList kept;
                for (const QString &w : words)
                    if (!isDeterminer(folded(w)))
                        kept.append(w);
                if (kept.isEmpty() || (kept.size() == 1 && vague.contains(folded(kept[0]))))
                    continue;
                out.words = words;
                out.order = content[s].order;
                return out;
            }
        }
    }
    return out;
}

QString titleCase(const QStringList &words) {
    static const QSet<QString> small = {
        QStringLiteral("of"),   QStringLiteral("the"), QStringLiteral("and"), QStringLiteral("on"),
        QStringLiteral("for"),  QStringLiteral("to"),  QStringLiteral("a"),   QStringLiteral("in"),
        QStringLiteral("with"), QStringLiteral("at")};
    QStringList out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        // Small words are left alone except in first place: "the", "history", "of", "bread"
        // becomes "The History of Bread".
        if (i > 0 && small.contains(w))
            out.append(w);
        else
            out.append(capitalizedFirst(w));
    }
    return out.join(QLatin1Char(' '));
}

// A word as a title shows it: names keep their capitals, others are lower
// case until the title is cased.
QString titleWord(const QString &token) {
    return isNameLike(token) ? token : folded(token);
}

// Expects a folded word. The listed nouns end in "ing" without naming an act, so "wedding budget"
// is handled as a noun phrase by compound and not as something being done.
bool isGerund(const QString &f) {
    static const QSet<QString> nouns = {
        QStringLiteral("morning"),   QStringLiteral("evening"),    QStringLiteral("building"),
        QStringLiteral("spring"),    QStringLiteral("wedding"),    QStringLiteral("meeting"),
        QStringLiteral("thing"),     QStringLiteral("ceiling"),    QStringLiteral("king"),
        QStringLiteral("ring"),      QStringLiteral("string"),     QStringLiteral("nothing"),
        QStringLiteral("something"), QStringLiteral("everything"), QStringLiteral("clothing"),
        QStringLiteral("painting"),  QStringLiteral("housing"),    QStringLiteral("funding"),
        QStringLiteral("training"),  QStringLiteral("parking"),    QStringLiteral("marketing"),
        QStringLiteral("pricing"),   QStringLiteral("camping"),    QStringLiteral("shopping"),
        QStringLiteral("planning"),  QStringLiteral("booking"),    QStringLiteral("hiring"),
        QStringLiteral("offering"),  QStringLiteral("setting"),    QStringLiteral("reading")};
    return f.size() > 4 && f.endsWith(QLatin1String("ing")) && !nouns.contains(f);
}

// "grows" -> "growing", "makes" -> "making", "runs" -> "running".
QString gerundOf(const QString &verb) {
    QString v = folded(verb);
    if (v.endsWith(QLatin1String("ies")))
        return v.left(v.size() - 3) + QStringLiteral("ying");
    // Only after these endings does "es" come off as a whole: "teaches" gives "teach". In "makes"
    // the "e" belongs to the verb, so the "s" goes here and the "e" in the next step.
    if (v.endsWith(QLatin1String("es")) &&
        (v.endsWith(QLatin1String("shes")) || v.endsWith(QLatin1String("ches")) ||
         v.endsWith(QLatin1String("sses")) || v.endsWith(QLatin1String("xes"))))
        v.chop(2);
    else if (v.endsWith(QLatin1Char('s')))
        v.chop(1);
    // A single final "e" goes ("make", "making"), a double one stays ("see", "seeing"). A
    // three-letter verb of consonant, vowel, consonant doubles its last letter, so "run" gives
    // "running"; "w", "x" and "y" are not doubled, as in "fixing".
    if (v.endsWith(QLatin1Char('e')) && !v.endsWith(QLatin1String("ee")))
        v.chop(1);
    else if (v.size() == 3 && !QStringLiteral("aeiou").contains(v.at(2)) &&
             QStringLiteral("aeiou").contains(v.at(1)) &&
             !QStringLiteral("aeiou").contains(v.at(0)) && v.at(2) != QLatin1Char('w') &&
             v.at(2) != QLatin1Char('x') && v.at(2) != QLatin1Char('y'))
        v += v.at(2);
    return v + QStringLiteral("ing");
}

// The noun phrases of an announced subject, split at its prepositions; each
// part keeps its own words, without determiners and without time words.
struct Part {
    QString joiner; // the preposition before it, folded; empty for the first
    QStringList words;
};

// "launch of the app for the bakery" becomes three parts: "launch" without a joiner, "app" joined
// by "of", and "bakery" joined by "for". The words keep the capitals they came with.
QList<Part> partsOf(const QStringList &words) {
    static const QSet<QString> prepositions = {
        QStringLiteral("of"),    QStringLiteral("for"),    QStringLiteral("to"),
        QStringLiteral("on"),    QStringLiteral("in"),     QStringLiteral("at"),
        QStringLiteral("with"),  QStringLiteral("from"),   QStringLiteral("by"),
        QStringLiteral("about"), QStringLiteral("near"),   QStringLiteral("before"),
        QStringLiteral("after"), QStringLiteral("over"),   QStringLiteral("during"),
        QStringLiteral("into"),  QStringLiteral("around"), QStringLiteral("along")};
    // There is one part from the start, so first() and last() are valid even for an empty list. A
    // subject that opens with a preposition leaves this first part without words.
    QList<Part> parts{{QString(), {}}};
    for (const QString &w : words) {
        const QString f = folded(w);
        if (prepositions.contains(f)) {
            parts.append({f, {}});
            continue;
        }
        // Dropping "and" merges what it links: "valleys and rivers" is one part of two words.
        if (isDeterminer(f) || f == QLatin1String("and"))
            continue;
        parts.last().words.append(w);
    }
    return parts;
}

QStringList withoutTime(const QStringList &words) {
    QStringList out;
    for (const QString &w : words) {
        // Stops at the first time word instead of skipping it, so what follows is lost too:
        // "dinner Friday downtown" gives "dinner".
        if (isTimeWord(w))
            break;
        out.append(w);
    }
    return out;
}

QStringList titleWords(const QStringList &words) {
    QStringList out;
    for (const QString &w : words)
        out.append(titleWord(w));
    return out;
}

// The title words of an announced subject.
QStringList compound(const QStringList &said) {
    QStringList words = said;
    // Leading determiners must go before the gerund test, which looks at the first word only.
    while (!words.isEmpty() && isDeterminer(folded(words.first())))
        words.removeFirst();
    if (words.isEmpty())
        return {};
    // "moving the office to the new building": the act and what it acts on.
    if (isGerund(folded(words.first()))) {
        // The walk ends at the first preposition or time word, so the example gives "moving the
        // office". "the" stays because the words keep their spoken order here; other determiners
        // are dropped.
        QStringList out{folded(words.first())};
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString f = folded(words[i]);
            // partsOf returns a second part for a single word only if that word is a preposition,
            // which keeps the list of prepositions in one place.
            const bool prep = partsOf({words[i]}).size() > 1;
            if (prep || isTimeWord(words[i]))
                break;
            if (f == QLatin1String("the"))
                out.append(f);
            else if (!isDeterminer(f))
                out.append(titleWord(words[i]));
        }
        return out;
    }
    const QList<Part> parts = partsOf(words);
    // Empty when the subject opens with a preposition or a time word. There is then no noun to
    // build on, and find goes on to its fallbacks.
    QStringList head = withoutTime(parts.first().words);
    if (head.isEmpty())
        return {};
    // "launch of the app for the bakery" reads "Bakery App Launch"; places
    // ("on Elm Street") and dates stay out.
    QList<QStringList> chain{head};
    // Stops at the first joiner other than these three, even if a fitting one comes later: in
    // "launch of the app in the park for the bakery", "in" ends the chain and "bakery" is not
    // reached.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &j = parts[i].joiner;
        if (j != QLatin1String("of") && j != QLatin1String("for") && j != QLatin1String("to"))
            break;
        const QStringList w = withoutTime(parts[i].words);
        if (w.isEmpty() || isNumber(w.first()))
            break;
        chain.append(w);
        // The part was cut at a time word, so it is the last one taken: "launch of the app Friday
        // for the bakery" gives "app launch".
        if (w.size() < parts[i].words.size())
            break;
    }
    // Drops whole parts, the last said first, until at most five words remain. With "launch",
    // "mobile banking app" and "small business owners" the count is 1 + 3 + 3 = 7, so the owners
    // go and four words are left. The head is never dropped, however long it is.
    while (chain.size() > 1) {
        int n = 0;
        for (const QStringList &c : chain)
            n += int(c.size());
        if (n <= 5)
            break;
        chain.removeLast();
    }
    QStringList out;
    // Read backwards, the chain puts what was said last in front, which is how an English compound
    // reads without its prepositions.
    for (qsizetype i = chain.size() - 1; i >= 0; --i)
        out += titleWords(chain[i]);
    return out;
}

// Counts of content stems over the sentences.
QHash<QString, int> stemCounts(const QList<Utterance> &sentences) {
    // The keys are stems of folded words, so a lookup has to go through stem(folded(w)). Words
    // left out below read as 0.
    QHash<QString, int> counts;
    for (const Utterance &u : sentences)
        for (const QString &t : u.tokens) {
            if (isPunctuation(t))
                continue;
            const QString f = folded(t);
            if (isStopword(f) || f.size() < 3 || isNumber(t))
                continue;
            ++counts[stem(f)];
        }
    return counts;
}

bool isThemeWord(const QString &token) {
    const QString f = folded(token);
    // Compared as whole words and not as stems, which is why singular and plural are listed
    // separately.
    static const QSet<QString> plain = {
        QStringLiteral("people"),   QStringLiteral("person"),    QStringLiteral("everyone"),
        QStringLiteral("minute"),   QStringLiteral("minutes"),   QStringLiteral("hour"),
        QStringLiteral("hours"),    QStringLiteral("year"),      QStringLiteral("years"),
        QStringLiteral("month"),    QStringLiteral("months"),    QStringLiteral("pounds"),
        QStringLiteral("dollars"),  QStringLiteral("euros"),     QStringLiteral("percent"),
        QStringLiteral("idea"),     QStringLiteral("ideas"),     QStringLiteral("plan"),
        QStringLiteral("part"),     QStringLiteral("lot"),       QStringLiteral("thank"),
        QStringLiteral("night"),    QStringLiteral("morning"),   QStringLiteral("evening"),
        QStringLiteral("question"), QStringLiteral("questions"), QStringLiteral("list")};
    return f.size() >= 3 && !isStopword(f) && !isNumber(token) && !isWeekday(token) &&
           !isMonth(token) && !plain.contains(f) && !isPunctuation(token);
}

// The word said most often, and the word it is most often said beside.
QStringList recurring(const QList<Utterance> &content, int atLeast) {
    const QHash<QString, int> counts = stemCounts(content);
    QString best;
    QString bestToken;
    int bestCount = 0;
    for (const Utterance &u : content)
        for (const QString &t : u.tokens) {
            if (!isThemeWord(t))
                continue;
            const QString s = stem(folded(t));
            // Strictly greater, so on equal counts the word said first stays, in the form in which
            // it was first said.
            if (counts.value(s) > bestCount) {
                best = s;
                bestToken = t;
                bestCount = counts.value(s);
            }
        }
    // With the 2 that find passes, this also catches empty content, where the count is still 0.
    if (bestCount < atLeast)
        return {};
    // The word it is said beside, when most of the times it is said are
    // with that word ("top post", not "garden fence" said once or twice).
    QHash<QString, int> pairs;
    QHash<QString, QStringList> pairWords;
    for (const Utterance &u : content)
        for (qsizetype i = 0; i + 1 < u.tokens.size(); ++i) {
            // Neighbours are compared by stem, so "top post" and "top posts" count as one pair.
            // Punctuation is no theme word, so words on either side of a comma do not pair. The
            // order is part of the key.
            const QString a = stem(folded(u.tokens[i])), b = stem(folded(u.tokens[i + 1]));
            if ((a != best && b != best) || a == b || !isThemeWord(u.tokens[i]) ||
                !isThemeWord(u.tokens[i + 1]))
                continue;
            const QString key = a + QLatin1Char(' ') + b;
            ++pairs[key];
            pairWords[key] = {u.tokens[i], u.tokens[i + 1]};
        }
    QStringList pair{bestToken};
    int pairCount = 0;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        if (it.value() > pairCount ||
            (it.value() == pairCount && it.key() < pairs.key(pairCount))) {
            pairCount = it.value();
            pair = pairWords.value(it.key());
        }
    // The pair must cover more than half of the uses. For a word said four times, a pair heard
    // twice is dropped (2 * 2 <= 4) and one heard three times is kept (3 * 2 > 4). Without any
    // pair the count is 0 and the single word stays.
    if (pairCount * 2 <= bestCount)
        pair = {bestToken};
    return titleWords(pair);
}

// There is no default label, so a compiler can warn when a Kind is added without a word here.
QString kindWord(Kind kind) {
    switch (kind) {
    case Kind::Lecture:
        return QStringLiteral("Lecture");
    case Kind::Interview:
        return QStringLiteral("Interview");
    case Kind::Meeting:
        return QStringLiteral("Meeting");
    case Kind::Call:
        return QStringLiteral("Call");
    case Kind::Ideas:
        return QStringLiteral("Ideas");
    case Kind::ToDo:
        return QStringLiteral("To-Do List");
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("Notes");
}

} // namespace

// A single question, comma, exclamation mark, digit or name inside a sentence settles it as false.
// Full stops, weekdays and numbers spelled out as words do not count against it. An empty list
// gives false, as it has no words.
bool looksHeard(const QList<Utterance> &sentences) {
    int words = 0;
    for (const Utterance &u : sentences) {
        if (u.question)
            return false;
        for (qsizetype i = 0; i < u.tokens.size(); ++i) {
            const QString &t = u.tokens[i];
            // The first token is exempt from the name test, since a sentence start may be
            // capitalised whatever the word is.
            if (t == QLatin1String(",") || t == QLatin1String("!") || (i > 0 && isNameLike(t)))
                return false;
            for (const QChar c : t)
                if (c.isDigit())
                    return false;
            words += isPunctuation(t) ? 0 : 1;
        }
    }
    // A few typed words may well go without commas or names.
    return words >= 40;
}

// `all` serves only to find the kind; everything else is drawn from `content`. With `heard` set
// the title is always filled. Without it the title stays empty when nothing usable was announced
// and no theme word is said twice, so callers must allow for that.
Subject find(const QList<Utterance> &all, const QList<Utterance> &content, bool heard) {
    Subject s;
    s.kind = kindOf(all);
    const Announced a = announced(content);
    // Is -1 when nothing was announced. It keeps its value even if the announced words are
    // rejected further down.
    s.announcedIn = a.order;
    QStringList title;
    if (!a.person.isEmpty()) {
        s.phrase = a.person;
        title = a.person.split(QLatin1Char(' '));
        // "Ruth Ellis, who grows apples on a farm": "Ruth Ellis on Growing Apples".
        const QStringList does = clauseOf(a.personDoes);
        s.point = s.phrase;
        // Needs a verb and at least one more word; with less, phrase and point stay the bare name.
        if (does.size() >= 2) {
            s.phrase += QStringLiteral(", who ") + render(does);
            s.point += QLatin1Char(' ') + render(does);
            // The first word of the clause is taken as the verb, and compound reduces the rest:
            // "apples on a farm" gives "apples". If nothing or more than three words remain, the
            // title is the name alone.
            const QStringList what = compound(does.mid(1));
            if (!what.isEmpty() && what.size() <= 3)
                title += QStringList{QStringLiteral("on"), gerundOf(does.first())} + what;
        }
    } else if (!a.words.isEmpty()) {
        QStringList words = a.words;
        // These openings are stripped and remembered as a flag, so that "plan" can go to the end
        // of the title. This has to come before compound, which would read "the plan for the
        // picnic" as a chain and give "picnic plan" without setting the flag.
        qsizetype end = matchAt(words, 0, phrase("the plan for"));
        if (end < 0)
            end = matchAt(words, 0, phrase("plans for"));
        if (end < 0)
            end = matchAt(words, 0, phrase("the plans for"));
        if (end > 0) {
            s.plan = true;
            words = words.mid(end);
        }
        s.phrase = render(words);
        bool facts = false;
        for (const QString &w : words)
            facts = facts || isFact(w);
        // Only a subject with a number, name, weekday or month yields a point: "the launch on
        // Friday" gives "Launch on Friday", while "the launch" leaves it empty.
        if (facts) {
            QStringList kept = words;
            while (!kept.isEmpty() && isDeterminer(folded(kept.first())))
                kept.removeFirst();
            s.point = capitalizedFirst(render(kept));
        }
        title = compound(words);
        // "the plan for the product launch" ends as "Product Launch Plan". The limit of five
        // leaves room for the added word under the cap of six below.
        if (s.plan && !title.isEmpty() && !isGerund(folded(title.first())) && title.size() <= 5)
            title.append(QStringLiteral("plan"));
    }
    if (heard) {
        // A recognizer writes a word it is unsure of as some short common
        // word, and often the same one: only a long word heard three times
        // or more, or a word of the announced subject heard as often, may
        // name the subject.
        const QHash<QString, int> counts = stemCounts(content);
        auto trusted = [&](const QString &w) {
            return counts.value(stem(folded(w))) >= 3 && folded(w).size() >= 5 && isThemeWord(w);
        };
        // Filters the announced title word by word. Linking words such as "on" and "the" are
        // stopwords and go as well. If only "product" was heard three times, "product launch plan"
        // shrinks to "product".
        QStringList kept;
        for (const QString &w : title)
            if (trusted(w))
                kept.append(w);
        title = kept;
        // phrase and point are built from the words just rejected, so they are cleared with them.
        // If at least one title word passes, both stay as announced. On equal counts the
        // replacement is the word heard first.
        if (title.isEmpty()) {
            s.phrase.clear();
            s.point.clear();
            QString best;
            int bestCount = 0;
            for (const Utterance &u : content)
                for (const QString &t : u.tokens)
                    if (trusted(t) && counts.value(stem(folded(t))) > bestCount) {
                        best = folded(t);
                        bestCount = counts.value(stem(folded(t)));
                    }
            if (!best.isEmpty())
                title = {best};
        }
        if (title.isEmpty()) {
            // Nothing heard for sure: the kind of text, in words of our own.
            switch (s.kind) {
            case Kind::Unknown:
                s.title = QStringLiteral("Voice Note");
                break;
            case Kind::ToDo:
                s.title = QStringLiteral("To-Do List");
                break;
            case Kind::Ideas:
                s.title = QStringLiteral("Idea Notes");
                break;
            default:
                s.title = kindWord(s.kind) + QStringLiteral(" Notes");
            }
            return s;
        }
        while (title.size() > 6)
            title.removeLast();
        // A single word is completed by the kind: "product" in a meeting becomes "Product
        // Meeting".
        if (title.size() < 2)
            title.append(kindWord(s.kind));
        s.title = titleCase(title);
        return s;
    }
    // Two uses are enough here, against three for heard text. This also catches announced subjects
    // that compound reduced to nothing.
    if (title.isEmpty())
        title = recurring(content, 2);
    if (title.isEmpty())
        return s;
    while (title.size() > 6)
        title.removeLast();
    // A lone word gets the kind added, as in "Garden Notes". Ideas and to-do lists also get it
    // with two or three words, so "ideas for the garden party" becomes "Garden Party Ideas". A
    // plan is left out of that second rule, as its title can already end in "plan".
    if (title.size() < 2 ||
        (title.size() < 4 && (s.kind == Kind::Ideas || s.kind == Kind::ToDo) && !s.plan))
        title.append(kindWord(s.kind));
    s.title = titleCase(title);
    return s;
}

} // namespace SubjectFinder
