/*
 * Turns a raw hypothesis into one written sentence: it splits the words, gives up if they are all
 * hesitations, fixes the English pronoun, then capitalises, punctuates and adds the leading space.
 */
#include "platform/speech/UtteranceText.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

bool isHesitation(const QString &word) {
    static const QSet<QString> sounds = {
        QStringLiteral("uh"),  QStringLiteral("uhh"), QStringLiteral("um"),  QStringLiteral("umm"),
        QStringLiteral("uhm"), QStringLiteral("er"),  QStringLiteral("erm"), QStringLiteral("ah"),
        QStringLiteral("ahh"), QStringLiteral("oh"),  QStringLiteral("hmm"), QStringLiteral("hm"),
        QStringLiteral("mm"),  QStringLiteral("mmm"), QStringLiteral("mhm"), QStringLiteral("eh")};
    return sounds.contains(word.toLower());
}

bool isEnglish(const QString &locale) {
    // Only a hyphen separates the language here, so "en" and "en-US" count as English but "en_US"
    // does not.
    return locale.section(QLatin1Char('-'), 0, 0)
               .compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
}

// "i", "i'm", "i'll", "i'd", "i've".
bool isFirstPersonPronoun(const QString &word) {
    return word == QLatin1String("i") || word.startsWith(QLatin1String("i'"));
}

bool endsSentence(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

} // namespace

QString UtteranceText::resultText(const QString &hypothesis, const QString &locale) {
    QStringList words = hypothesis.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // This also holds for an empty list, so silence gives the empty text and the first and last
    // characters used below always exist.
    if (std::all_of(words.cbegin(), words.cend(), isHesitation))
        return {};
    if (isEnglish(locale))
        for (QString &w : words)
            if (isFirstPersonPronoun(w))
                w[0] = QLatin1Char('I');
    QString text = words.join(QLatin1Char(' '));
    text[0] = text[0].toUpper();
    if (!endsSentence(text.back()))
        text += QLatin1Char('.');
    return QLatin1Char(' ') + text;
}
