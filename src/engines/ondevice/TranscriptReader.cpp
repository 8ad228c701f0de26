/*
 * Turns raw transcript text into a flat list of utterances in two passes. The first pass counts
 * how often each possible speaker label starts a line; the second strips the labels that count,
 * splits each line at its end marks and hands every sentence on to be trimmed and, when it runs
 * long, cut into thoughts. The current speaker carries over from line to line, while a sentence
 * never crosses a line break. The list of speakers is then drawn from the finished utterances, not
 * from the text.
 */
#include "engines/ondevice/TranscriptReader.h"

#include "engines/ondevice/SpokenText.h"

#include <QHash>
#include <QRegularExpression>

namespace TranscriptReader {

namespace {

const int kLongRun = 30; // words before a run without punctuation is cut
const int kMinPiece = 8; // a cut never leaves a piece shorter than this

// Looks at the token at i and, for pairs such as "and then" or "we should", at the one after it.
// At the last token the follower is empty, so a pair can't match there.
bool opensThought(const QStringList &tokens, qsizetype i) {
    static const QSet<QString> openers = {QStringLiteral("so"),   QStringLiteral("also"),
                                          QStringLiteral("okay"), QStringLiteral("anyway"),
                                          QStringLiteral("but"),  QStringLiteral("now"),
                                          QStringLiteral("then")};
    const QString f = SpokenText::folded(tokens[i]);
    if (openers.contains(f))
        return true;
    const QString next = i + 1 < tokens.size() ? SpokenText::folded(tokens[i + 1]) : QString();
    if (f == QLatin1String("and") && next == QLatin1String("then"))
        return true;
    // A commitment or a statement opens with its subject and verb: "i need
    // to", "we should", "there is".
    static const QSet<QString> asks = {QStringLiteral("remember"), QStringLiteral("please"),
                                       QStringLiteral("let's")};
    static const QSet<QString> subjects = {QStringLiteral("i"), QStringLiteral("we"),
                                           QStringLiteral("you"), QStringLiteral("they"),
                                           QStringLiteral("there")};
    static const QSet<QString> verbs = {QStringLiteral("need"), QStringLiteral("should"),
                                        QStringLiteral("will"), QStringLiteral("want"),
                                        QStringLiteral("have"), QStringLiteral("must"),
                                        QStringLiteral("can"),  QStringLiteral("is"),
                                        QStringLiteral("are"),  QStringLiteral("'ll")};
    return asks.contains(f) || (subjects.contains(f) && verbs.contains(next)) ||
           f == QLatin1String("i'll") || f == QLatin1String("we'll");
}

// Appends one sentence to out, as a single utterance or as several pieces. Nothing is added when
// trimming leaves no tokens.
void appendSentence(QList<Utterance> &out, const QString &speaker, QStringList tokens) {
    // Read before trimming, so the flag doesn't depend on which marks trimming leaves at the end.
    const bool asked = !tokens.isEmpty() && tokens.last() == QLatin1String("?");
    tokens = SpokenText::trimmed(tokens);
    if (tokens.isEmpty())
        return;
    // Cut a long unpunctuated run into thoughts.
    QStringList piece;
    int words = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // All conditions must hold: 8 words in the current piece, more than 30 in the whole
        // sentence, no comma so far, an opener here, and 8 tokens still to come. With 31 plain
        // words, a "so" at index 8 cuts them into 8 and 23; at index 7 or 24 it doesn't, as one
        // side would have only 7. After the first comma the rest stays whole.
        if (words >= kMinPiece && SpokenText::wordCount(tokens) > kLongRun &&
            !tokens.mid(0, i).contains(QLatin1String(",")) && opensThought(tokens, i) &&
            tokens.size() - i >= kMinPiece) {
            // An earlier piece is never marked as a question; only the last one, which held the
            // question mark, takes the flag.
            out.append({speaker, piece, false, int(out.size())});
            piece.clear();
            words = 0;
        }
        piece.append(tokens[i]);
        if (!SpokenText::isPunctuation(tokens[i]))
            ++words;
    }
    piece = SpokenText::trimmed(piece);
    if (!piece.isEmpty())
        out.append({speaker, piece, asked, int(out.size())});
}

} // namespace

QList<Utterance> read(const QString &transcript) {
    // Matches one or two capitalised words, or "Speaker" and a number, then a colon that must be
    // followed by white space: "Kessa: hello" matches, "Kessa:hello" doesn't.
    static const QRegularExpression label(QStringLiteral(
        "^\\s*((?:[A-Z][\\p{L}'\\-]*)(?: [A-Z][\\p{L}'\\-]*)?|Speaker \\d+)\\s*:\\s+"));
    const QStringList lines = transcript.split(QLatin1Char('\n'));
    // Counted over all lines first, because whether the first "Kessa:" is a label depends on lines
    // further down.
    QHash<QString, int> labelCount;
    for (const QString &line : lines) {
        const auto m = label.match(line);
        if (m.hasMatch())
            ++labelCount[m.captured(1)];
    }

    static const QSet<QString> abbreviations = {
        QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Ms"),  QStringLiteral("Dr"),
        QStringLiteral("St"), QStringLiteral("vs"),  QStringLiteral("etc"), QStringLiteral("Prof")};
    QList<Utterance> out;
    // Kept outside the loop so that a line without an accepted label belongs to the last speaker
    // named; it is empty until there is one.
    QString speaker;
    for (const QString &line : lines) {
        QString text = line;
        const auto m = label.match(line);
        if (m.hasMatch() && labelCount.value(m.captured(1)) >= 2) {
            speaker = m.captured(1);
            text = line.mid(m.capturedEnd(0));
        }
        const QStringList tokens = SpokenText::tokenize(text);
        QStringList sentence;
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            sentence.append(tokens[i]);
            const QString &t = tokens[i];
            const bool end =
                t == QLatin1String(".") || t == QLatin1String("!") || t == QLatin1String("?");
            // A full stop right after a listed abbreviation stays inside the sentence, so "Dr.
            // Smith called." is one sentence. The match is case-sensitive, and "!" or "?" ends the
            // sentence even there.
            if (end &&
                !(t == QLatin1String(".") && i > 0 && abbreviations.contains(tokens[i - 1]))) {
                appendSentence(out, speaker, sentence);
                sentence.clear();
            }
        }
        // Whatever follows the last end mark becomes a sentence of its own; after a line that
        // ended with one, this list is empty and adds nothing.
        appendSentence(out, speaker, sentence);
    }
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].order = int(i);
    return out;
}

QStringList speakers(const QList<Utterance> &utterances) {
    QStringList names;
    for (const Utterance &u : utterances)
        if (!u.speaker.isEmpty() && !names.contains(u.speaker))
            names.append(u.speaker);
    return names;
}

} // namespace TranscriptReader
