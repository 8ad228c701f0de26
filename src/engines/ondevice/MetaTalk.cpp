/*
 * Cuts small talk from both ends of a tokenised sentence and leaves the middle as it is.
 * withoutMeta splits the tokens into clauses and asks isMetaClause about them from the front, then
 * from the back, stopping each time at the first clause with content. isMetaClause strips opening
 * words such as "okay" and compares the rest with fixed phrases. Most of these tests also limit
 * the number of words, so that a longer clause with the same beginning is kept.
 */
#include "engines/ondevice/MetaTalk.h"

#include "engines/ondevice/SpokenText.h"

#include <QSet>

using namespace SpokenText;

namespace MetaTalk {

namespace {

bool startsWith(const QStringList &words, const QStringList &phrase) {
    if (words.size() < phrase.size())
        return false;
    for (qsizetype i = 0; i < phrase.size(); ++i)
        if (words[i] != phrase[i])
            return false;
    return true;
}

// Splits at single spaces and changes nothing else, so phrases must be written as folded tokens
// look: lower case, one space between words, "let's" as one word.
QStringList phrase(const char *text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

bool isMetaClause(const QStringList &tokens) {
    // Punctuation is left out first, so the length limits below count words only.
    QStringList w;
    for (const QString &t : tokens)
        if (!isPunctuation(t))
            w.append(folded(t));
    static const QSet<QString> openers = {
        QStringLiteral("okay"),   QStringLiteral("ok"),      QStringLiteral("so"),
        QStringLiteral("right"),  QStringLiteral("alright"), QStringLiteral("well"),
        QStringLiteral("and"),    QStringLiteral("oh"),      QStringLiteral("now"),
        QStringLiteral("great"),  QStringLiteral("perfect"), QStringLiteral("good"),
        QStringLiteral("lovely"), QStringLiteral("cool"),    QStringLiteral("yes"),
        QStringLiteral("yeah")};
    // "Good morning" is a greeting, not the opener "good".
    while (!w.isEmpty() && openers.contains(w.first()) &&
           !(w.first() == QLatin1String("good") && w.size() > 1 &&
             QSet<QString>{QStringLiteral("morning"), QStringLiteral("afternoon"),
                           QStringLiteral("evening"), QStringLiteral("night")}
                 .contains(w[1])))
        w.removeFirst();
    // Nothing but openers or punctuation, as in "okay, right", or an empty clause between two
    // commas. Past this point w has a first word, which the reference below relies on.
    if (w.isEmpty())
        return true;
    const qsizetype n = w.size();
    const QString &first = w.first();
    // Thanks, but not "thanks to the checklist, ...".
    if ((first == QLatin1String("thanks") && !(n > 1 && w[1] == QLatin1String("to"))) ||
        (first == QLatin1String("thank") && n > 1 && w[1] == QLatin1String("you")) ||
        first == QLatin1String("cheers") || first == QLatin1String("bye") ||
        first == QLatin1String("goodbye"))
        return true;
    static const QSet<QString> greetings = {QStringLiteral("hi"), QStringLiteral("hello"),
                                            QStringLiteral("hey"), QStringLiteral("welcome")};
    // "hello everyone" goes, while "hey we need to move the launch to Friday" has nine words and
    // stays.
    if (greetings.contains(first) && n <= 6)
        return true;
    // The loop above has removed any other "good", so only greetings with a time of day arrive
    // here.
    if (first == QLatin1String("good") && n <= 4)
        return true; // "good morning everyone"
    static const QList<QStringList> openings = {
        phrase("let's begin"),     phrase("let's start"),    phrase("let's get started"),
        phrase("let's get going"), phrase("let's kick off"), phrase("let's dive in"),
        phrase("let's wrap up"),   phrase("let's get into"), phrase("let us begin"),
        phrase("let's get on"),    phrase("let's jump in")};
    for (const QStringList &p : openings)
        if (startsWith(w, p) && n <= 6)
            return true;
    // "that's all for today", "that is about it for the garden", "that's the list".
    static const QList<QStringList> closings = {phrase("that's"), phrase("that is"),
                                                phrase("this is"), phrase("and that's")};
    static const QSet<QString> ends = {QStringLiteral("all"),        QStringLiteral("it"),
                                       QStringLiteral("everything"), QStringLiteral("enough"),
                                       QStringLiteral("us"),         QStringLiteral("me")};
    for (const QStringList &p : closings) {
        if (!startsWith(w, p) || n > 8)
            continue;
        // Steps past the closing phrase and an optional "about". In "that is about it for the
        // garden", at goes from 2 to 3, finds "it", and the "for" after it confirms a closing.
        // "that's it working" fails, as "working" is neither the end nor one of the two linking
        // words.
        qsizetype at = p.size();
        if (at < n && w[at] == QLatin1String("about"))
            ++at;
        if (at < n && ends.contains(w[at]) &&
            (at + 1 == n || w[at + 1] == QLatin1String("for") ||
             w[at + 1] == QLatin1String("from")))
            return true;
        // The clause must end at "list", so "that's the list of suppliers" is kept.
        if (at + 1 < n && w[at] == QLatin1String("the") && w[at + 1] == QLatin1String("list") &&
            at + 2 == n)
            return true;
    }
    if (first == QLatin1String("enough") && n <= 6)
        return true;
    static const QList<QStringList> partings = {
        phrase("see you"),   phrase("talk soon"),    phrase("speak soon"),
        phrase("speak on"),  phrase("talk to you"),  phrase("speak to you"),
        phrase("catch you"), phrase("have a good"),  phrase("have a great"),
        phrase("take care"), phrase("any questions")};
    for (const QStringList &p : partings)
        if (startsWith(w, p) && n <= 6)
            return true;
    // "so those are the action items", "that was really helpful".
    static const QSet<QString> noteWords = {QStringLiteral("action"), QStringLiteral("next"),
                                            QStringLiteral("tasks"), QStringLiteral("to-dos")};
    // The test n > p.size() has to come before the lookup, since a clause may stop right after
    // "the". For "so those are the action items", "so" is already gone and five words remain.
    for (const QStringList &p : {phrase("those are the"), phrase("these are the"),
                                 phrase("that's the"), phrase("those were the")})
        if (startsWith(w, p) && n <= 6 && n > p.size() && noteWords.contains(w[p.size()]))
            return true;
    static const QSet<QString> praise = {QStringLiteral("helpful"), QStringLiteral("great"),
                                         QStringLiteral("useful"),  QStringLiteral("interesting"),
                                         QStringLiteral("good"),    QStringLiteral("fun")};
    // The praise must be the last word: "it was good for sales" is kept.
    if ((startsWith(w, phrase("that was")) || startsWith(w, phrase("this was")) ||
         startsWith(w, phrase("it was"))) &&
        n <= 5 && praise.contains(w.last()))
        return true;
    return false;
}

} // namespace

QStringList withoutMeta(const QStringList &tokens) {
    // Starts with one empty clause, so last() is valid from the first token on and for an empty
    // sentence.
    QList<QStringList> clauses{{}};
    for (const QString &t : tokens) {
        if (t == QLatin1String(",") || t == QLatin1String(";"))
            clauses.append(QStringList());
        else
            clauses.last().append(t);
    }
    // "okay, send the budget, thanks" gives three clauses, begin 1 and end 2, so only the middle
    // one is left. A clause of small talk between two others with content stays. When every clause
    // goes, begin meets end and the result is empty.
    qsizetype begin = 0, end = clauses.size();
    while (begin < end && isMetaClause(clauses[begin]))
        ++begin;
    while (end > begin && isMetaClause(clauses[end - 1]))
        --end;
    // With nothing to cut, the tokens go back untouched, semicolons included. The rebuilt sentence
    // below joins its clauses with commas only.
    if (begin == 0 && end == clauses.size())
        return tokens;
    QStringList out;
    for (qsizetype i = begin; i < end; ++i) {
        if (!out.isEmpty())
            out.append(QStringLiteral(","));
        out += clauses[i];
    }
    return trimmed(out);
}

} // namespace MetaTalk
