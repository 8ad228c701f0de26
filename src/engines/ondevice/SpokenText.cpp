/*
 * Splits text into word and punctuation tokens, classifies and normalises single tokens, and joins
 * token lists back into text. tokenize comes first: the tests after it rely on its splits, such as
 * a price or a hyphenated word kept whole. Word lists are looked up in folded form; most tests
 * fold the token themselves, while isStopword and stem expect a word that is already folded.
 * Nothing is kept between calls except constant tables, built on first use.
 */
#include "engines/ondevice/SpokenText.h"

#include <QRegularExpression>

namespace SpokenText {

namespace {

const QSet<QString> &stopwords() {
    // Function words, pronouns, the verbs and nouns of talk that carry no
    // theme ("thing", "stuff", "going"), and the words of filler.
    static const QSet<QString> words = [] {
        // The pieces are joined into one string, so each but the last must end in a space, or the
        // words on both sides of a seam fuse into one.
        const char *list =
            "a an the and or but nor so yet if then than that this these those there here it its "
            "it's i i'm i'll i've i'd me my mine we we're we'll we've we'd us our ours you you're "
            "you'll you've you'd your yours he he's she she's him her his hers they they're "
            "they'll "
            "they've them their theirs one ones who whom whose which what when where why how "
            "is am are was were be been being do does did doing done have has had having will "
            "would shall should can could may might must ought to of in on at by for with about "
            "as into onto from up down out over under again further once also just really very "
            "quite pretty too so such only own same other others another some any each every all "
            "both few more most much many lot lots not no nor don't doesn't didn't isn't aren't "
            "wasn't weren't won't wouldn't can't cannot couldn't shouldn't let's let get got gets "
            "getting go goes going gonna went gone make makes made making think thought know knew "
            "known want wanted wants need needs needed say said says tell told thing things stuff "
            "something anything everything nothing someone anyone everyone way kind sort like "
            "yeah yes okay ok alright right well um uh erm hmm mm oh ah actually basically "
            "literally probably maybe definitely obviously honestly mean guess because since "
            "while though although until after before during now still even already back "
            "around through between both either neither enough bit little big good great nice "
            "cool fine sure come comes came put see look looks use used also whether "
            "wait sorry anyway anyways i'd what's that's there's here's let's gotta wanna kinda "
            "sorta lot first second third next last new old day today tomorrow week time times "
            "able start started try trying tried keep kept call called talk talking per via "
            "towards "
            "toward upon within without across";
        // The set absorbs words listed twice, such as "i'd" and "let's".
        QSet<QString> set;
        for (const QString &w :
             QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.insert(w);
        return set;
    }();
    return words;
}

const QSet<QString> &numberWords() {
    static const QSet<QString> words = [] {
        const char *list =
            "zero one two three four five six seven eight nine ten eleven twelve "
            "thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty "
            "thirty forty fifty sixty seventy eighty ninety hundred thousand million "
            "billion half dozen percent";
        QSet<QString> set;
        // Empty parts are not skipped here, so the list needs single spaces: an empty entry would
        // make isNumber accept "-", which splits into two empty parts.
        for (const QString &w : QString::fromLatin1(list).split(QLatin1Char(' ')))
            set.insert(w);
        return set;
    }();
    return words;
}

} // namespace

QStringList tokenize(const QString &text) {
    // A word starts with a letter or digit, after at most one currency sign, "#" or "@". A comma
    // or colon stays inside only between digits; a hyphen, slash or full stop stays when a letter
    // or digit follows. So "$3,500.50", "9:30" and "to-do" are single tokens, while "Monday, then"
    // gives three. Characters outside the pattern, such as quotes and brackets, are dropped.
    static const QRegularExpression token(
        QStringLiteral("[$£€#@]?[\\p{L}\\p{N}](?:[\\p{L}\\p{N}'’&+_]|(?<=\\p{N})[.,:](?=\\p{N})|"
                       "[\\-/.](?=[\\p{L}\\p{N}]))*%?|--+|[,;:!?.—–\\-]"));
    QStringList tokens;
    auto it = token.globalMatch(text);
    while (it.hasNext())
        tokens.append(it.next().captured(0).replace(QChar(0x2019), QLatin1Char('\'')));
    return tokens;
}

bool isPunctuation(const QString &token) {
    // Testing both ends keeps "$5" and "50%" as words: one ends and the other starts with a digit.
    return !token.isEmpty() && !token.at(0).isLetterOrNumber() && token.size() <= 3 &&
           !token.at(token.size() - 1).isLetterOrNumber();
}

bool isDash(const QString &token) {
    return token == QLatin1String("-") || token == QLatin1String("--") ||
           token == QLatin1String("---") || token == QStringLiteral("—") ||
           token == QStringLiteral("–");
}

QString render(const QStringList &tokens) {
    QString out;
    for (const QString &t : tokens) {
        // A dash keeps a space on both sides: "well", "—", "no", "." becomes "well — no."
        const bool attach = isPunctuation(t) && !isDash(t);
        if (!out.isEmpty() && !attach)
            out += QLatin1Char(' ');
        out += t;
    }
    return out;
}

QString folded(const QString &token) {
    // Most words are plain ASCII: lower them without the Unicode tables.
    bool ascii = true;
    bool lower = true;
    for (const QChar c : token) {
        ascii = ascii && c.unicode() < 0x80;
        lower = lower && !(c.unicode() >= 'A' && c.unicode() <= 'Z');
    }
    if (ascii && lower)
        return token;
    if (ascii) {
        QString f = token;
        for (QChar &c : f)
            if (c.unicode() >= 'A' && c.unicode() <= 'Z')
                c = QChar(c.unicode() + ('a' - 'A'));
        return f;
    }
    // Letters such as "É" need the full Unicode lowering. The curly apostrophe is not ASCII
    // either, so it can only turn up on this path.
    QString f = token.toLower();
    f.replace(QChar(0x2019), QLatin1Char('\''));
    return f;
}

// One digit anywhere is enough, so "3pm" and "Q3" count. Otherwise every part between hyphens must
// be a number word: "twenty-five" passes, "one-off" fails on "off".
bool isNumber(const QString &token) {
    for (const QChar c : token)
        if (c.isDigit())
            return true;
    const QStringList parts = folded(token).split(QLatin1Char('-'));
    for (const QString &part : parts)
        if (!numberWords().contains(part))
            return false;
    return true;
}

bool isWeekday(const QString &token) {
    static const QSet<QString> days = {QStringLiteral("monday"),    QStringLiteral("tuesday"),
                                       QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                       QStringLiteral("friday"),    QStringLiteral("saturday"),
                                       QStringLiteral("sunday")};
    return days.contains(folded(token));
}

// "May" is not in the set; as the stopword "may" it counts neither as a month nor as a name.
bool isMonth(const QString &token) {
    static const QSet<QString> months = {
        QStringLiteral("january"),  QStringLiteral("february"),  QStringLiteral("march"),
        QStringLiteral("april"),    QStringLiteral("june"),      QStringLiteral("july"),
        QStringLiteral("august"),   QStringLiteral("september"), QStringLiteral("october"),
        QStringLiteral("november"), QStringLiteral("december")};
    return months.contains(folded(token));
}

// Compares the word as given: "the" is found, "The" is not, so callers fold first.
bool isStopword(const QString &foldedWord) {
    return stopwords().contains(foldedWord);
}

// The position in the sentence is not known here, so an ordinary word capitalised at a sentence
// start, such as "Budgets", passes too.
bool isNameLike(const QString &token) {
    if (token.isEmpty() || !token.at(0).isUpper())
        return false;
    if (token == QLatin1String("I") || token.startsWith(QLatin1String("I'")))
        return false;
    const QString f = folded(token);
    if (isStopword(f) || isWeekday(token) || isMonth(token))
        return false;
    return true;
}

bool isFact(const QString &token) {
    return isNumber(token) || isNameLike(token) || isWeekday(token) || isMonth(token);
}

QString stem(const QString &w) {
    QString s = w;
    if (s.endsWith(QLatin1String("'s")))
        s.chop(2);
    if (s.size() > 4 && s.endsWith(QLatin1String("ies")))
        return s.left(s.size() - 3) + QLatin1Char('y');
    // At most one of these endings comes off, and the length limits spare short words: "launching"
    // becomes "launch", "bring" stays. "ss", "us" and "is" are no plurals, so "glass", "status"
    // and "basis" keep their "s".
    if (s.size() > 5 && s.endsWith(QLatin1String("ing")))
        s.chop(3);
    else if (s.size() > 4 && s.endsWith(QLatin1String("ed")))
        s.chop(2);
    else if (s.size() > 4 &&
             (s.endsWith(QLatin1String("ches")) || s.endsWith(QLatin1String("shes")) ||
              s.endsWith(QLatin1String("sses")) || s.endsWith(QLatin1String("xes"))))
        s.chop(2);
    else if (s.size() > 3 && s.endsWith(QLatin1Char('s')) && !s.endsWith(QLatin1String("ss")) &&
             !s.endsWith(QLatin1String("us")) && !s.endsWith(QLatin1String("is")))
        s.chop(1);
    // Lets "make" meet "making": both end up as "mak".
    if (s.size() > 3 && s.endsWith(QLatin1Char('e')))
        s.chop(1);
    return s;
}

QStringList contentStems(const QStringList &tokens) {
    QStringList stems;
    for (const QString &t : tokens) {
        if (isPunctuation(t))
            continue;
        const QString f = folded(t);
        // Words of one or two letters are skipped, but a number such as "7" is kept.
        if (isStopword(f) || (f.size() < 3 && !isNumber(t)))
            continue;
        const QString s = stem(f);
        if (!stems.contains(s))
            stems.append(s);
    }
    return stems;
}

int wordCount(const QStringList &tokens) {
    int n = 0;
    for (const QString &t : tokens)
        if (!isPunctuation(t))
            ++n;
    return n;
}

QStringList trimmed(const QStringList &tokens) {
    qsizetype begin = 0, end = tokens.size();
    // When there is nothing but punctuation, begin reaches end, the second loop does not run and
    // the result is empty.
    while (begin < end && isPunctuation(tokens[begin]))
        ++begin;
    while (end > begin && isPunctuation(tokens[end - 1]))
        --end;
    return tokens.mid(begin, end - begin);
}

QString capitalizedFirst(const QString &text) {
    // Digits, symbols and capitals at the start are left alone; the rest of the text is never
    // changed.
    if (text.isEmpty() || !text.at(0).isLower())
        return text;
    return text.at(0).toUpper() + text.mid(1);
}

} // namespace SpokenText
