/*
 * Turns the tokens of one spoken sentence into short written points. points() strips spoken
 * filler, then splits the sentence as a list of items or, when it is long, at its clause joints,
 * and finally cuts whatever still exceeds the limit near its middle. The stages pass token lists
 * in which a comma is a token of its own, and text is rendered only at the end. An empty result
 * from points() means that the sentence holds no idea worth a line. The filler tables are
 * constants built on first use, so calls share no changing state.
 */
#include "engines/ondevice/PointWriter.h"

#include "engines/ondevice/SpokenText.h"

#include <cmath>

using namespace SpokenText;

namespace PointWriter {

namespace {

// A sentence of up to this many words stays whole unless it is a list; a longer one is split into
// clauses.
const int kLongPoint = 10;

// Returns the index just after the phrase, or -1 if it does not stand at `i`. The length test
// comes first, so callers may pass an `i` at the end of the tokens.
qsizetype matchAt(const QStringList &tokens, qsizetype i, const QStringList &phrase) {
    if (i + phrase.size() > tokens.size())
        return -1;
    for (qsizetype k = 0; k < phrase.size(); ++k)
        if (folded(tokens[i + k]) != phrase[k])
            return -1;
    return i + phrase.size();
}

// Phrases must be written in lower case with single spaces, because matchAt() compares their words
// with folded tokens exactly.
QStringList words(const char *text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// Words that tie a sentence to the one before it and mean nothing once the point stands alone.
const QList<QStringList> &openers() {
    static const QList<QStringList> list = {
        words("and then"),    words("and also"),     words("so basically"), words("and so"),
        words("but also"),    words("so"),           words("and"),          words("but"),
        words("also"),        words("then"),         words("well"),         words("okay"),
        words("oh"),          words("now"),          words("plus"),         words("anyway"),
        words("like"),        words("right"),        words("yeah"),         words("ok"),
        words("because"),     words("since"),        words("maybe"),        words("perhaps"),
        words("for example"), words("for instance"), words("which"),        words("whereas")};
    return list;
}

// The first match wins, so a longer phrase must come before the one it starts with. If "the thing
// is" were tried before "the thing is that", a stray "that" would be left at the front.
const QList<QStringList> &frames() {
    static const QList<QStringList> list = {words("what i'm saying is"),
                                            words("what i mean is"),
                                            words("the thing is that"),
                                            words("the thing is"),
                                            words("i'm pretty sure that"),
                                            words("i'm pretty sure"),
                                            words("i think that"),
                                            words("i think"),
                                            words("i feel like"),
                                            words("i believe that"),
                                            words("i believe"),
                                            words("i guess"),
                                            words("i would say"),
                                            words("i'd say"),
                                            words("i want to say"),
                                            words("to be honest"),
                                            words("in my opinion"),
                                            words("honestly"),
                                            words("obviously"),
                                            words("of course"),
                                            words("it seems like"),
                                            words("i was thinking that"),
                                            words("i was thinking"),
                                            words("i'm thinking that"),
                                            words("i'm thinking"),
                                            words("as i said"),
                                            words("like i said"),
                                            words("at the end of the day"),
                                            words("you see"),
                                            words("in any case")};
    return list;
}

// Phrases removed only at the end of a sentence; some, like "right" or "for now", can carry
// meaning elsewhere.
const QList<QStringList> &tails() {
    static const QList<QStringList> list = {words("i think"),
                                            words("and so on"),
                                            words("and stuff"),
                                            words("you know"),
                                            words("right"),
                                            words("for sure"),
                                            words("anyway"),
                                            words("though"),
                                            words("and everything"),
                                            words("i guess"),
                                            words("to be honest"),
                                            words("basically"),
                                            words("obviously"),
                                            words("as well"),
                                            words("if that's alright"),
                                            words("if that's all right"),
                                            words("if that's okay"),
                                            words("if that's ok"),
                                            words("if that's fine"),
                                            words("if you don't mind"),
                                            words("for now")};
    return list;
}

bool isPadding(const QString &f) {
    static const QSet<QString> words = {
        QStringLiteral("really"),   QStringLiteral("very"),      QStringLiteral("just"),
        QStringLiteral("actually"), QStringLiteral("basically"), QStringLiteral("definitely"),
        QStringLiteral("totally"),  QStringLiteral("quite"),     QStringLiteral("super"),
        QStringLiteral("truly"),    QStringLiteral("certainly"), QStringLiteral("literally")};
    return words.contains(f);
}

bool holdsFact(const QStringList &tokens) {
    for (const QString &t : tokens)
        if (isFact(t))
            return true;
    return false;
}

QStringList withoutLead(QStringList tokens) {
    for (bool changed = true; changed && !tokens.isEmpty();) {
        changed = false;
        tokens = trimmed(tokens);
        for (const auto *list : {&openers(), &frames()}) {
            for (const QStringList &p : *list) {
                const qsizetype end = matchAt(tokens, 0, p);
                // A phrase that makes up the whole sentence is left in place, so stripping never
                // empties the list.
                if (end > 0 && end < tokens.size()) {
                    tokens = tokens.mid(end);
                    changed = true;
                    break;
                }
            }
            if (changed)
                break;
        }
    }
    return tokens;
}

QStringList withoutTail(QStringList tokens) {
    for (bool changed = true; changed && !tokens.isEmpty();) {
        changed = false;
        tokens = trimmed(tokens);
        for (const QStringList &p : tails()) {
            const qsizetype start = tokens.size() - p.size();
            // At least two tokens must remain in front of the tail, so "sounds right" keeps its
            // last word.
            if (start > 1 && matchAt(tokens, start, p) > 0) {
                tokens = tokens.mid(0, start);
                changed = true;
                break;
            }
        }
    }
    // ", which is great": praise that adds no idea.
    static const QSet<QString> praise = {
        QStringLiteral("great"),       QStringLiteral("nice"),     QStringLiteral("cool"),
        QStringLiteral("good"),        QStringLiteral("awesome"),  QStringLiteral("important"),
        QStringLiteral("interesting"), QStringLiteral("exciting"), QStringLiteral("amazing"),
        QStringLiteral("fine"),        QStringLiteral("fun"),      QStringLiteral("helpful"),
        QStringLiteral("useful"),      QStringLiteral("neat")};
    // The bound leaves at least two tokens after the comma, so both tokens[i + 1] and rest.last()
    // exist.
    for (qsizetype i = 1; i + 2 < tokens.size(); ++i) {
        if (tokens[i] != QLatin1String(",") || (folded(tokens[i + 1]) != QLatin1String("which") &&
                                                folded(tokens[i + 1]) != QLatin1String("that's") &&
                                                folded(tokens[i + 1]) != QLatin1String("it's")))
            continue;
        const QStringList rest = tokens.mid(i + 1);
        // Only a short aside that ends in praise and holds no fact is cut: "it cuts the cost,
        // which is great" becomes "it cuts the cost". A longer or factual one stays and may become
        // a part of its own in clauses().
        if (wordCount(rest) <= 5 && !holdsFact(rest) && praise.contains(folded(rest.last()))) {
            tokens = tokens.mid(0, i);
            break;
        }
    }
    return trimmed(tokens);
}

// "we're going to launch" -> "we'll launch"; "in order to" -> "to".
QStringList withPlainPhrases(const QStringList &tokens) {
    static const QHash<QString, QString> future = {
        {QStringLiteral("i'm"), QStringLiteral("I'll")},
        {QStringLiteral("we're"), QStringLiteral("we'll")},
        {QStringLiteral("you're"), QStringLiteral("you'll")},
        {QStringLiteral("they're"), QStringLiteral("they'll")},
        {QStringLiteral("it's"), QStringLiteral("it'll")},
        {QStringLiteral("he's"), QStringLiteral("he'll")},
        {QStringLiteral("she's"), QStringLiteral("she'll")},
        {QStringLiteral("that's"), QStringLiteral("that'll")}};
    static const QSet<QString> determiners = {
        QStringLiteral("the"),   QStringLiteral("a"),    QStringLiteral("an"),
        QStringLiteral("my"),    QStringLiteral("our"),  QStringLiteral("your"),
        QStringLiteral("their"), QStringLiteral("this"), QStringLiteral("that"),
        QStringLiteral("his"),   QStringLiteral("her"),  QStringLiteral("be")};
    QStringList out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString f = folded(tokens[i]);
        if (future.contains(f)) {
            static const QStringList goingTo = words("going to");
            static const QStringList gonna = words("gonna");
            qsizetype end = matchAt(tokens, i + 1, goingTo);
            if (end < 0)
                end = matchAt(tokens, i + 1, gonna);
            // A determiner after "going to" means a place, so "we're going to the market" keeps
            // its words. "be" is in the same set, which leaves "it's going to be cold" unchanged
            // too. If nothing follows the phrase there is no verb to carry the future, and it
            // stays.
            if (end > 0 && end < tokens.size() && !determiners.contains(folded(tokens[end]))) {
                QString w = future.value(f);
                if (tokens[i].at(0).isUpper())
                    w = capitalizedFirst(w);
                out << w;
                // One less than the end, because the loop adds one. For "we're going to launch"
                // the end is 3, `i` becomes 2, and the next token read is "launch".
                i = end - 1;
                continue;
            }
        }
        static const QStringList inOrderTo = words("in order to");
        static const QStringList atThisPoint = words("at this point in time");
        static const QStringList dueTo = words("due to the fact that");
        if (matchAt(tokens, i, inOrderTo) > 0) {
            // Keeps the speaker's own "to" and steps over the two words before it. The two cases
            // below step over five words in the same way and write one new word for them.
            out << tokens[i + 2];
            i += 2;
            continue;
        }
        if (matchAt(tokens, i, atThisPoint) > 0) {
            out << QStringLiteral("now");
            i += 4;
            continue;
        }
        if (matchAt(tokens, i, dueTo) > 0) {
            out << QStringLiteral("because");
            i += 4;
            continue;
        }
        out << tokens[i];
    }
    return out;
}

// Splits a long sentence at its clause joints into parts of at least three
// words each.
QList<QStringList> clauses(const QStringList &tokens) {
    static const QSet<QString> subjects = {
        QStringLiteral("we"),      QStringLiteral("i"),     QStringLiteral("it"),
        QStringLiteral("they"),    QStringLiteral("you"),   QStringLiteral("he"),
        QStringLiteral("she"),     QStringLiteral("that"),  QStringLiteral("we'll"),
        QStringLiteral("i'll"),    QStringLiteral("it'll"), QStringLiteral("they'll"),
        QStringLiteral("we're"),   QStringLiteral("i'm"),   QStringLiteral("it's"),
        QStringLiteral("there's"), QStringLiteral("we've"), QStringLiteral("i've"),
        QStringLiteral("this")};
    QList<QStringList> parts;
    QStringList current;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString f = folded(tokens[i]);
        const QString next = i + 1 < tokens.size() ? folded(tokens[i + 1]) : QString();
        // The number of tokens dropped at a joint, or -1 where there is none. ", and" loses both
        // tokens, while ", because" loses only the comma and the next part starts with "because".
        // For "and we" the "and" goes and the subject opens the next part.
        qsizetype skip = -1;
        if (f == QLatin1String(";"))
            skip = 1;
        else if (f == QLatin1String(",") &&
                 (next == QLatin1String("and") || next == QLatin1String("but") ||
                  next == QLatin1String("so") || next == QLatin1String("plus")))
            skip = 2;
        // ", because the old one failed", ", which cut our water use": a
        // reason or an aside of its own.
        else if (f == QLatin1String(",") &&
                 (next == QLatin1String("because") || next == QLatin1String("since") ||
                  next == QLatin1String("which") || next == QLatin1String("while") ||
                  next == QLatin1String("whereas") || next == QLatin1String("although")))
            skip = 1;
        else if (f == QLatin1String(",") && next == QLatin1String("for") && i + 2 < tokens.size() &&
                 (folded(tokens[i + 2]) == QLatin1String("example") ||
                  folded(tokens[i + 2]) == QLatin1String("instance")))
            skip = 1;
        else if ((f == QLatin1String("and") || f == QLatin1String("but")) &&
                 subjects.contains(next))
            skip = 1;
        else if (f == QLatin1String(",") && subjects.contains(next) &&
                 next != QLatin1String("that"))
            skip = 1; // a comma splice: ", it's about 160 euros a night"
        // Everything after the joint, not just the next clause. If a later joint splits it again,
        // the same test applies there.
        const QStringList rest = tokens.mid(i + std::max<qsizetype>(skip, 0));
        // "Using the energy of sunlight, it makes glucose": an opening
        // phrase stays with the clause it leads into.
        static const QSet<QString> leading = {
            QStringLiteral("if"),     QStringLiteral("when"),  QStringLiteral("because"),
            QStringLiteral("using"),  QStringLiteral("in"),    QStringLiteral("after"),
            QStringLiteral("before"), QStringLiteral("while"), QStringLiteral("although"),
            QStringLiteral("as"),     QStringLiteral("since"), QStringLiteral("once"),
            QStringLiteral("unless"), QStringLiteral("until"), QStringLiteral("for")};
        // Applies only to the first clause. In "if it rains hard, we'll move the tables inside"
        // the comma before "we'll" looks like a splice, but cutting there would strand the
        // condition.
        const bool opening = parts.isEmpty() && !current.isEmpty() &&
                             leading.contains(folded(current.first())) && f == QLatin1String(",") &&
                             subjects.contains(next);
        // Both sides need three words. "we fixed the old pump and we need new seeds for spring"
        // has 5 before "and" and 6 after it, so it becomes two parts. With "we came and it rained"
        // there are only two on the left, and the sentence stays whole.
        if (skip > 0 && !opening && wordCount(current) >= 3 && wordCount(rest) >= 3) {
            parts.append(current);
            current.clear();
            i += skip - 1;
            continue;
        }
        // A joint that was refused stays in the text as it was spoken.
        current.append(tokens[i]);
    }
    if (!current.isEmpty())
        parts.append(current);
    return parts;
}

// "we'll launch on iOS, Android and the web" -> one point per platform.
QList<QStringList> enumeration(const QStringList &tokens) {
    // Segments between commas.
    QList<QStringList> segments{{}};
    // Without a comma there is one segment and the sentence is not treated as a list, so "salt and
    // pepper" stays together.
    for (const QString &t : tokens) {
        if (t == QLatin1String(","))
            segments.append(QStringList());
        else
            segments.last().append(t);
    }
    if (segments.size() < 2)
        return {};
    const QStringList &last = segments.last();
    // The last segment: "and the web" or "Android and the web".
    QList<QStringList> tailItems;
    // The first "and" or "or" in the last segment must introduce the final item; without one the
    // commas do not form a list.
    qsizetype join = -1;
    for (qsizetype k = 0; k < last.size(); ++k)
        if (folded(last[k]) == QLatin1String("and") || folded(last[k]) == QLatin1String("or")) {
            join = k;
            break;
        }
    if (join < 0)
        return {};
    // With a comma before "and" the conjunction comes first and the segment holds one item.
    // Without that comma the words before it are an item too.
    if (join > 0)
        tailItems.append(last.mid(0, join));
    tailItems.append(last.mid(join + 1));
    // "... and the web in March": a closing phrase that belongs to every item.
    static const QSet<QString> closers = {
        QStringLiteral("in"),   QStringLiteral("on"),     QStringLiteral("by"),
        QStringLiteral("at"),   QStringLiteral("before"), QStringLiteral("after"),
        QStringLiteral("next"), QStringLiteral("this"),   QStringLiteral("from"),
        QStringLiteral("for"),  QStringLiteral("until")};
    QStringList suffix;
    // A reference, so that cutting off the closing phrase below changes the entry in tailItems
    // itself.
    QStringList &lastItem = tailItems.last();
    // A closing word that other items use as well belongs to the pattern of the items, like "on"
    // in "one on pricing, one on hiring", and must not be taken for the start of a shared ending.
    auto inOtherItems = [&](const QString &word) {
        for (qsizetype s = 1; s + 1 < segments.size(); ++s)
            for (const QString &t : segments[s])
                if (folded(t) == word)
                    return true;
        return tailItems.size() > 1 && tailItems.first().contains(word, Qt::CaseInsensitive);
    };
    // Only a time belongs to every item: "a poster at the market" keeps its
    // place to itself.
    auto saysWhen = [](const QStringList &words) {
        for (const QString &w : words)
            if (isWeekday(w) || isMonth(w) || isNumber(w) ||
                QSet<QString>{QStringLiteral("week"), QStringLiteral("month"),
                              QStringLiteral("year"), QStringLiteral("weekend"),
                              QStringLiteral("spring"), QStringLiteral("summer"),
                              QStringLiteral("autumn"), QStringLiteral("winter")}
                    .contains(folded(w)))
                return true;
        return false;
    };
    // Starts at 1 so that the item keeps at least one word. "the web in March" splits at "in": the
    // item is "the web", and "in March" is added to every point.
    for (qsizetype k = 1; k < lastItem.size(); ++k)
        if (closers.contains(folded(lastItem[k])) && !inOtherItems(folded(lastItem[k])) &&
            saysWhen(lastItem.mid(k))) {
            suffix = lastItem.mid(k);
            lastItem = lastItem.mid(0, k);
            break;
        }
    // Checked after the closing phrase is gone, so its words do not count. An empty item or one of
    // more than four tokens points to a clause, and the caller then splits the sentence in another
    // way.
    for (const QStringList &item : tailItems)
        if (item.isEmpty() || item.size() > 4)
            return {};
    QList<QStringList> middle;
    for (qsizetype s = 1; s + 1 < segments.size(); ++s) {
        if (segments[s].isEmpty() || segments[s].size() > 4)
            return {};
        middle.append(segments[s]);
    }
    if (middle.size() + tailItems.size() < 2)
        return {};
    // Items of a list are short noun phrases of about the same length.
    static const QSet<QString> allowed = {
        QStringLiteral("the"),   QStringLiteral("a"),     QStringLiteral("an"),
        QStringLiteral("one"),   QStringLiteral("of"),    QStringLiteral("on"),
        QStringLiteral("for"),   QStringLiteral("in"),    QStringLiteral("to"),
        QStringLiteral("with"),  QStringLiteral("my"),    QStringLiteral("our"),
        QStringLiteral("their"), QStringLiteral("your"),  QStringLiteral("new"),
        QStringLiteral("more"),  QStringLiteral("other"), QStringLiteral("some"),
        QStringLiteral("two"),   QStringLiteral("three")};
    // 99 is above any length possible here, since longer items were turned away above, so the
    // first item replaces it.
    qsizetype shortest = 99, longest = 0;
    for (const QStringList &item : middle + tailItems) {
        for (const QString &t : item)
            if (isStopword(folded(t)) && !allowed.contains(folded(t)) && !isNumber(t))
                return {};
        shortest = std::min(shortest, item.size());
        longest = std::max(longest, item.size());
    }
    if (longest > shortest + 2)
        return {};
    // The first item is the end of the first segment: one word, or a name of
    // several capitalised words.
    const QStringList &head = segments.first();
    if (head.size() < 2)
        return {};
    // "The first episodes are, one on pricing, ...": the list starts after
    // the comma.
    if (isStopword(folded(head.last())) && middle.size() + tailItems.size() >= 3) {
        // Here the whole head is the lead and no item is taken from it, which is why three items
        // are needed after the comma and not two.
        QList<QStringList> out;
        for (const QStringList &item : middle + tailItems)
            out.append(head + item + suffix);
        return out;
    }
    // Begins with the last word of the head as the first item and may take in up to two name-like
    // words before it, so a three-word name stays whole. At least one token is left for the lead.
    qsizetype start = head.size() - 1;
    while (start > 1 && start > head.size() - 3 && isNameLike(head[start - 1]) &&
           isNameLike(head[start]))
        --start;
    // Items that open alike ("one on pricing, one on finding clients") show
    // where the first item starts.
    QString opening = folded((middle + tailItems).first().first());
    // Leaves `opening` set only if all the items start with the same word.
    for (const QStringList &item : middle + tailItems)
        if (folded(item.first()) != opening)
            opening.clear();
    if (!opening.isEmpty())
        for (qsizetype k = head.size() - 1; k >= 1; --k)
            if (folded(head[k]) == opening) {
                // In "we plan one on pricing, one on hiring and one on taxes" all later items open
                // with "one". The nearest "one" in the head is at 2, so the first item is "one on
                // pricing" and the lead is "we plan".
                start = k;
                break;
            }
    const qsizetype firstLength = head.size() - start;
    // The length test again, now with the first item, whose size was not known before.
    if (std::max(longest, firstLength) > std::min(shortest, firstLength) + 2)
        return {};
    // "fixed days, Tuesday and Thursday": names after a common word are an
    // apposition, not a list.
    bool othersNamed = true;
    // "we meet on fixed days, Tuesday and Thursday" shows the case: both later items are facts and
    // "days" is not, so no list is made and no point says just "we meet on fixed days".
    for (const QStringList &item : middle + tailItems)
        othersNamed = othersNamed && isFact(item.first());
    bool firstNamed = false;
    for (const QString &t : head.mid(start))
        firstNamed = firstNamed || isFact(t);
    if (othersNamed && !firstNamed)
        return {};
    QList<QStringList> items{head.mid(start)};
    items += middle;
    items += tailItems;
    if (items.size() < 3)
        return {};
    // The words repeated in front of every item. For "we'll launch on iOS, Android and the web"
    // this is "we'll launch on". A lead of one word without content would give points that say
    // nothing, so the list is refused.
    const QStringList lead = head.mid(0, start);
    if (contentStems(lead).isEmpty() && wordCount(lead) < 2)
        return {};
    QList<QStringList> out;
    for (const QStringList &item : items)
        out.append(lead + item + suffix);
    return out;
}

// Where a long piece may be cut, and how good a cut it is (lower is better):
// a pause first, a conjunction next, a preposition last.
int cutRank(const QStringList &tokens, qsizetype i) {
    static const QSet<QString> conjunctions = {
        QStringLiteral("and"),    QStringLiteral("but"),      QStringLiteral("so"),
        QStringLiteral("or"),     QStringLiteral("because"),  QStringLiteral("then"),
        QStringLiteral("while"),  QStringLiteral("when"),     QStringLiteral("which"),
        QStringLiteral("where"),  QStringLiteral("although"), QStringLiteral("though"),
        QStringLiteral("since"),  QStringLiteral("until"),    QStringLiteral("unless"),
        QStringLiteral("whereas")};
    static const QSet<QString> prepositions = {QStringLiteral("in"),     QStringLiteral("on"),
                                               QStringLiteral("at"),     QStringLiteral("for"),
                                               QStringLiteral("with"),   QStringLiteral("from"),
                                               QStringLiteral("before"), QStringLiteral("after"),
                                               QStringLiteral("into"),   QStringLiteral("about")};
    // The ranks are weighed against distance from the middle in cutLong(), so what matters is the
    // gap between them as well as their order.
    const QString f = folded(tokens[i]);
    if (f == QLatin1String(",") || f == QLatin1String(";") || isDash(tokens[i]))
        return 0;
    if (conjunctions.contains(f))
        return 1;
    if (prepositions.contains(f))
        return 2;
    return 3;
}

// The test for whether words can stand as a point: two content stems, or a fact with at least one
// more word. points() uses it both to reject a sentence and to reattach weak parts.
bool holdsIdea(const QStringList &tokens) {
    return contentStems(tokens).size() >= 2 || (holdsFact(tokens) && wordCount(tokens) >= 2);
}

} // namespace

QStringList shortenTokens(const QStringList &tokens) {
    // Plain phrases go first, while the sentence still has its full wording; then the lead and the
    // tail are stripped. Padding inside the sentence is removed last.
    QStringList t = withoutTail(withoutLead(withPlainPhrases(tokens)));
    QStringList out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString f = folded(t[i]);
        // A text of one or two tokens keeps its padding, because there the word may be all that is
        // said, as in "not really".
        if (isPadding(f) && t.size() > 2)
            continue;
        // "pretty good" -> "good"; "pretty" alone stays.
        if (f == QLatin1String("pretty") && i + 1 < t.size() && !isPunctuation(t[i + 1]) &&
            !isNameLike(t[i + 1]) && t[i + 1].at(0).isLower() &&
            !contentStems({t[i + 1]}).isEmpty())
            continue;
        out.append(t[i]);
    }
    return trimmed(out);
}

// Cuts tokens in two and each half again until every piece has at most `limit` words. The pieces
// come back in spoken order and there is always at least one, which read() in the note writer
// relies on when it takes the first. A cut needs six words or more, so `limit` must be at least 5.
QList<QStringList> cutLong(const QStringList &tokens, int limit) {
    const int words = wordCount(tokens);
    if (words <= limit)
        return {tokens};
    // The best cut near the middle: both sides keep at least three words,
    // and a better kind of cut may lie a little further from the middle.
    qsizetype best = -1;
    double bestScore = 1e9;
    // The number of words to the left of token `i`. Punctuation is not counted, so commas do not
    // shift the middle.
    int before = 0;
    static const QSet<QString> subordinators = {
        QStringLiteral("when"),    QStringLiteral("while"), QStringLiteral("if"),
        QStringLiteral("because"), QStringLiteral("since"), QStringLiteral("although"),
        QStringLiteral("unless"),  QStringLiteral("until"), QStringLiteral("once"),
        QStringLiteral("though"),  QStringLiteral("as")};
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (before >= 3 && words - before >= 3) {
            // Trailing clauses like "as usual" must not be cut off, so the check below looks past
            // a comma to the word that opens the clause. Rank 5 is worse than the 3 of an ordinary
            // word, so such a cut is taken only when nothing else is near.
            int rank = cutRank(tokens, i);
            // A clause too short to stand alone stays: "..., as usual".
            const qsizetype next = isPunctuation(tokens[i]) ? i + 1 : i;
            if (next < tokens.size() && subordinators.contains(folded(tokens[next])) &&
                words - before <= 3)
                rank = 5;
            // Each rank costs as much as four words of distance. In a sentence of 12 words, a
            // comma after 4 scores 2, an "and" after 6 scores 4 and an ordinary word after 6
            // scores 12, so the comma wins. On equal scores the earlier cut stays.
            const double score = std::abs(before - words / 2.0) + 4.0 * rank;
            if (score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        if (!isPunctuation(tokens[i]))
            ++before;
    }
    // A pause is dropped at the cut; a conjunction opens the second piece.
    const bool pause = isPunctuation(tokens[best]);
    // Both halves have fewer words than the whole, so the recursion ends.
    QList<QStringList> out = cutLong(trimmed(tokens.mid(0, best)), limit);
    out += cutLong(trimmed(tokens.mid(pause ? best + 1 : best)), limit);
    return out;
}

QString shortenText(const QStringList &tokens) {
    return capitalizedFirst(render(shortenTokens(tokens)));
}

// Makes the points of one sentence. Callers read an empty list as "nothing to note": the note
// writer then tries the full sentence for a decision, or drops the sentence.
QStringList points(const QStringList &tokens) {
    const QStringList sentence = shortenTokens(tokens);
    if (!holdsIdea(sentence))
        return {};
    QList<QStringList> parts;
    // The list reading is tried first, whatever the length, because splitting at clause joints
    // could separate items from the words they share.
    if (const QList<QStringList> items = enumeration(sentence); !items.isEmpty())
        parts = items;
    else if (wordCount(sentence) > kLongPoint)
        parts = clauses(sentence);
    else
        parts = {sentence};
    // A part without an idea of its own goes back to the part before it.
    QList<QStringList> merged;
    for (const QStringList &p : parts) {
        const QStringList shortened = shortenTokens(p);
        // Three words or fewer without a fact do not earn a line. The count is taken after
        // shortening, so filler cannot lift a part over the limit.
        const bool aside = wordCount(shortened) <= 3 && !holdsFact(shortened);
        // The first part has nothing before it and is kept as it is. A part that goes back is
        // joined by a comma, which gives cutLong() a good place to cut if the result is too long.
        if (!merged.isEmpty() && (!holdsIdea(shortened) || aside))
            merged.last() += QStringList{QStringLiteral(",")} + p;
        else
            merged.append(p);
    }
    QStringList out;
    // Shortening runs again on each part because splitting exposes new openers: the part "because
    // the old pump failed" becomes "The old pump failed". shortenText() does the same for a piece
    // that cutLong() starts with a conjunction.
    for (const QStringList &p : merged)
        for (const QStringList &piece : cutLong(shortenTokens(p))) {
            const QString text = shortenText(piece);
            if (!text.isEmpty())
                out.append(text);
        }
    return out;
}

} // namespace PointWriter
