/*
 * Decides whether one spoken sentence states a task and, if so, returns the task's text along with
 * the words left over behind it. find turns the tokens into a Clause, moves past openers, a
 * leading deadline and a name spoken to, and then tries the sentence forms in a fixed order, where
 * the first match decides. All forms but the "due" one end in the item lambda, which cuts the step
 * with stepEnd, cleans it with verbPhrase and adds the person with withPerson. The order matters:
 * requests come before questions are turned away, and lead-ins before bare verbs and modals. Only
 * constant word sets outlive a call.
 */
#include "engines/ondevice/ActionItemFinder.h"

#include "engines/ondevice/PointWriter.h"
#include "engines/ondevice/SpokenText.h"

using namespace SpokenText;

namespace ActionItemFinder {

namespace {

// Gives the index just behind phrase if words hold it from i on, else -1. With "i will call", i =
// 1 and the phrase "will" the result is 2. A match is always above 0, which is what callers test
// for. The comparison is exact, so phrases must be written in lower case and in the form that
// expanded produces.
qsizetype matchWords(const QStringList &words, qsizetype i, const QStringList &phrase) {
    if (i + phrase.size() > words.size())
        return -1;
    for (qsizetype k = 0; k < phrase.size(); ++k)
        if (words[i + k] != phrase[k])
            return -1;
    return i + phrase.size();
}

// Words that may stand between the subject and the modal, or the modal and
// the verb, without changing the commitment.
bool isAdverb(const QString &w) {
    // Negations don't belong here: they reverse the commitment, and skipping them would turn "we
    // will not call" into a task.
    static const QSet<QString> words = {
        QStringLiteral("probably"),   QStringLiteral("really"),    QStringLiteral("definitely"),
        QStringLiteral("also"),       QStringLiteral("still"),     QStringLiteral("just"),
        QStringLiteral("actually"),   QStringLiteral("then"),      QStringLiteral("all"),
        QStringLiteral("absolutely"), QStringLiteral("both"),      QStringLiteral("first"),
        QStringLiteral("totally"),    QStringLiteral("seriously"), QStringLiteral("honestly"),
        QStringLiteral("quickly")};
    return words.contains(w);
}

// The modal forms after a subject, longest first.
const QList<QStringList> &modals() {
    static const QList<QStringList> list = {
        {QStringLiteral("am"), QStringLiteral("going"), QStringLiteral("to")},
        {QStringLiteral("are"), QStringLiteral("going"), QStringLiteral("to")},
        {QStringLiteral("is"), QStringLiteral("going"), QStringLiteral("to")},
        {QStringLiteral("will"), QStringLiteral("need"), QStringLiteral("to")},
        {QStringLiteral("will"), QStringLiteral("have"), QStringLiteral("to")},
        {QStringLiteral("need"), QStringLiteral("to")},
        {QStringLiteral("needs"), QStringLiteral("to")},
        {QStringLiteral("have"), QStringLiteral("to")},
        {QStringLiteral("has"), QStringLiteral("to")},
        {QStringLiteral("got"), QStringLiteral("to")},
        {QStringLiteral("ought"), QStringLiteral("to")},
        {QStringLiteral("had"), QStringLiteral("better")},
        {QStringLiteral("should")},
        {QStringLiteral("must")},
        {QStringLiteral("will")},
        {QStringLiteral("gonna")},
        {QStringLiteral("gotta")}};
    return list;
}

const QSet<QString> &notNextSteps() {
    static const QSet<QString> verbs = {
        QStringLiteral("say"),      QStringLiteral("tell"),    QStringLiteral("admit"),
        QStringLiteral("guess"),    QStringLiteral("think"),   QStringLiteral("be"),
        QStringLiteral("see"),      QStringLiteral("have"),    QStringLiteral("like"),
        QStringLiteral("love"),     QStringLiteral("hate"),    QStringLiteral("bet"),
        QStringLiteral("know"),     QStringLiteral("believe"), QStringLiteral("notice"),
        QStringLiteral("probably"), QStringLiteral("never"),   QStringLiteral("not"),
        QStringLiteral("wonder"),   QStringLiteral("hope"),    QStringLiteral("want"),
        QStringLiteral("feel"),     QStringLiteral("agree"),   QStringLiteral("mention"),
        QStringLiteral("talk"),     QStringLiteral("happen")};
    return verbs;
}

// Verbs of the errands people list for themselves ("book", "call",
// "buy"): said plainly, they are a task.
bool isErrand(const QString &w) {
    // Asked where the sentence itself gives a weaker sign, namely for a bare imperative and for a
    // wish. A verb outside this set needs a lead-in, a request or a modal to count.
    static const QSet<QString> errands = {
        QStringLiteral("order"),    QStringLiteral("email"),   QStringLiteral("call"),
        QStringLiteral("send"),     QStringLiteral("book"),    QStringLiteral("buy"),
        QStringLiteral("ask"),      QStringLiteral("check"),   QStringLiteral("write"),
        QStringLiteral("schedule"), QStringLiteral("finish"),  QStringLiteral("update"),
        QStringLiteral("review"),   QStringLiteral("confirm"), QStringLiteral("contact"),
        QStringLiteral("prepare"),  QStringLiteral("fix"),     QStringLiteral("create"),
        QStringLiteral("set"),      QStringLiteral("text"),    QStringLiteral("message"),
        QStringLiteral("pay"),      QStringLiteral("sign"),    QStringLiteral("submit"),
        QStringLiteral("draft"),    QStringLiteral("share"),   QStringLiteral("invite"),
        QStringLiteral("reply"),    QStringLiteral("follow"),  QStringLiteral("register"),
        QStringLiteral("renew"),    QStringLiteral("cancel"),  QStringLiteral("print"),
        QStringLiteral("pick"),     QStringLiteral("record"),  QStringLiteral("test"),
        QStringLiteral("clean")};
    return errands.contains(w);
}

// "I'll" -> "i will", "we're" -> "we are", "gonna" stays.
QStringList expanded(const QStringList &tokens) {
    QStringList words;
    for (const QString &t : tokens) {
        const QString f = folded(t);
        const qsizetype apostrophe = f.indexOf(QLatin1Char('\''));
        // "let's" and "don't" must stay whole because the lead-ins in find are written with them.
        // The index must be above 0, so a token that begins with an apostrophe isn't split.
        if (apostrophe > 0 && f != QLatin1String("let's") && f != QLatin1String("don't") &&
            f != QLatin1String("won't") && f != QLatin1String("can't")) {
            const QString head = f.left(apostrophe);
            const QString tail = f.mid(apostrophe);
            if (tail == QLatin1String("'ll"))
                words << head << QStringLiteral("will");
            else if (tail == QLatin1String("'re"))
                words << head << QStringLiteral("are");
            else if (tail == QLatin1String("'m"))
                words << head << QStringLiteral("am");
            else if (tail == QLatin1String("'ve"))
                words << head << QStringLiteral("have");
            else if (tail == QLatin1String("'d"))
                words << head << QStringLiteral("had");
            else
                words << f;
            continue;
        }
        words << f;
    }
    return words;
}

// Both lists have the same length and a word has the same index in both. Tests run on words, and
// the position found there is used to cut original, so anything that adds to one list must add to
// the other.
struct Clause {
    QStringList words;    // expanded, lower-case
    QStringList original; // the same words with their case, expanded alike
};

// Drops punctuation but keeps commas, since later steps use them to find the end of a step, an
// aside, a leading time or a name spoken to.
Clause clauseOf(const QStringList &tokens) {
    Clause c;
    for (const QString &t : tokens) {
        if (isPunctuation(t) && t != QLatin1String(","))
            continue;
        // Expanded one token at a time, so that the number of words it gave is known and original
        // can grow by as many. "We're" adds "we" and "are" to words, and "We" and "are" to
        // original.
        const QStringList e = expanded({t});
        c.words += e;
        if (e.size() == 1)
            c.original << t;
        else
            c.original << (t.at(0).isUpper() ? capitalizedFirst(e[0]) : e[0]) << e[1];
    }
    return c;
}

// Where the step's own words end: at a comma that opens a clause of its own
// ("send it to the newsletter, the newsletter has 2,400 subscribers"), not
// at one inside a list or before a time ("by Friday").
qsizetype stepEnd(const Clause &c, qsizetype at) {
    static const QSet<QString> continuing = {
        QStringLiteral("and"),   QStringLiteral("or"),     QStringLiteral("then"),
        QStringLiteral("by"),    QStringLiteral("before"), QStringLiteral("on"),
        QStringLiteral("at"),    QStringLiteral("in"),     QStringLiteral("after"),
        QStringLiteral("until"), QStringLiteral("to"),     QStringLiteral("with"),
        QStringLiteral("for"),   QStringLiteral("so")};
    // The first three words are passed over, so an early comma can't cut the step: in "call Jana,
    // the plumber" the comma has index 2 and is never looked at.
    for (qsizetype i = at + 3; i < c.words.size(); ++i) {
        if (c.words[i] != QLatin1String(","))
            continue;
        // next ends up at the following comma or at the end of the clause, so next - (i + 1) is
        // the number of words in the part after this comma.
        qsizetype next = i + 1;
        while (next < c.words.size() && c.words[next] != QLatin1String(","))
            ++next;
        // "ask Jana, ..., how she handled refunds": the question is the object.
        static const QSet<QString> asked = {QStringLiteral("how"),   QStringLiteral("what"),
                                            QStringLiteral("why"),   QStringLiteral("when"),
                                            QStringLiteral("where"), QStringLiteral("whether"),
                                            QStringLiteral("if"),    QStringLiteral("who")};
        // Holds only for the last part. Without this test "ask Jana from the shop, how she handled
        // refunds" would be cut at the comma by the next one, because four words follow and "how"
        // is not in continuing.
        if (next >= c.words.size() && asked.contains(c.words.value(i + 1)))
            return c.words.size();
        // Two things are needed for a cut: at least three words in the part, and a first word that
        // doesn't carry the step on. In "send it to Jana, the venue closes early" the comma has
        // index 4 and four words follow, so 4 is returned. In "book a table for two, by noon" only
        // two follow, and "by" continues the step.
        if (next - (i + 1) >= 3 && !continuing.contains(c.words.value(i + 1)))
            return i;
        // ", and the school said ...": a new subject starts a new clause.
        static const QSet<QString> subjects = {QStringLiteral("the"), QStringLiteral("we"),
                                               QStringLiteral("i"),   QStringLiteral("they"),
                                               QStringLiteral("it"),  QStringLiteral("she"),
                                               QStringLiteral("he"),  QStringLiteral("you")};
        // "and" counts as continuing above, so this case needs its own test. "book the big hall,
        // and the school said yes" is cut at index 4, as "the" follows "and" with four words from
        // there on.
        if (c.words.value(i + 1) == QLatin1String("and") && next - (i + 2) >= 3 &&
            subjects.contains(c.words.value(i + 2)))
            return i;
    }
    return c.words.size();
}

// The verb phrase of the item, from word index at, in the words' own case.
QString verbPhrase(const Clause &c, qsizetype at, qsizetype end) {
    // Adverbs go first, so that the test below sees the real verb: "really think about it" is
    // turned away just like "think about it". An empty result means that there is no task, here
    // and at each later exit.
    while (at < end && (isAdverb(c.words[at]) || c.words[at] == QLatin1String(",")))
        ++at;
    if (at >= end)
        return {};
    if (notNextSteps().contains(c.words[at]))
        return {};
    // "...need to, uh, maybe": nothing left worth doing.
    QStringList rest = c.original.mid(at, end - at);
    // Works backwards through any mix of the two: "call Jana , right" loses "right", then the
    // comma, and ends as "call Jana".
    while (!rest.isEmpty() &&
           (rest.last() == QLatin1String(",") ||
            rest.last().compare(QLatin1String("right"), Qt::CaseInsensitive) == 0))
        rest.removeLast();
    // "let's get started", "let's go around": talk about the talk.
    if (contentStems(rest).isEmpty())
        return {};
    return render(PointWriter::shortenTokens(rest));
}

// Gives "Jana: call the bank" with a person and "Call the bank" without one. An empty phrase stays
// empty, so a name alone never makes an item.
QString withPerson(const QString &person, const QString &phrase) {
    if (phrase.isEmpty())
        return {};
    if (person.isEmpty())
        return capitalizedFirst(phrase);
    return person + QStringLiteral(": ") + phrase;
}

// "Bram, can you..." or "... by Friday, Bram?": the person addressed.
QString addressee(const QStringList &tokens, const QStringList &speakers) {
    // The places are tried in turn: a name before a comma at the start, a name after a comma at
    // the end, then a listed speaker anywhere in the sentence. Without a hit the result is empty.
    if (tokens.size() >= 2 && tokens[1] == QLatin1String(",") && isNameLike(tokens[0]))
        return tokens[0];
    const QStringList t = trimmed(tokens);
    if (t.size() >= 2 && t[t.size() - 2] == QLatin1String(",") && isNameLike(t.last()))
        return t.last();
    // The match is exact, with case, and if several speakers are mentioned the one earliest in
    // speakers wins, not the one said first.
    for (const QString &s : speakers)
        if (tokens.contains(s))
            return s;
    return {};
}

// Asked about the single word after "is due" or "are due". It therefore also accepts words that
// merely open a time, such as "next" in "next Friday" or "the" in "the end of June".
bool isTimeWord(const QString &token) {
    static const QSet<QString> words = {
        QStringLiteral("today"),   QStringLiteral("tomorrow"),  QStringLiteral("tonight"),
        QStringLiteral("next"),    QStringLiteral("this"),      QStringLiteral("end"),
        QStringLiteral("weekend"), QStringLiteral("week"),      QStringLiteral("month"),
        QStringLiteral("morning"), QStringLiteral("afternoon"), QStringLiteral("evening"),
        QStringLiteral("noon"),    QStringLiteral("midday"),    QStringLiteral("lunch"),
        QStringLiteral("the")};
    return isWeekday(token) || isMonth(token) || isNumber(token) || words.contains(folded(token));
}

// "by Thursday", "before the end of June": a phrase that says when.
bool isDeadline(const QStringList &words) {
    // The first word must be one of these, the phrase may have six words at most, and some word
    // must name a time. "by Thursday" passes, while "for the new printer" has a fitting first word
    // but no time in it.
    static const QSet<QString> prepositions = {QStringLiteral("by"),    QStringLiteral("before"),
                                               QStringLiteral("until"), QStringLiteral("for"),
                                               QStringLiteral("on"),    QStringLiteral("next"),
                                               QStringLiteral("this"),  QStringLiteral("tomorrow"),
                                               QStringLiteral("today"), QStringLiteral("tonight")};
    if (words.isEmpty() || words.size() > 6 || !prepositions.contains(folded(words.first())))
        return false;
    bool when = false;
    // The first word is looked at too, so "tomorrow" alone is a deadline.
    for (const QString &w : words) {
        if (isWeekday(w) || isMonth(w) || isNumber(w) || folded(w) == QLatin1String("weekend") ||
            folded(w) == QLatin1String("week") || folded(w) == QLatin1String("month") ||
            folded(w) == QLatin1String("tomorrow") || folded(w) == QLatin1String("tonight") ||
            folded(w) == QLatin1String("today"))
            when = true;
    }
    return when;
}

// People named by their part rather than their name: "our photographer",
// "each team".
bool isRole(const QString &f) {
    // find asks this about the word right after "our", "the", "each" and the like, which is why
    // everyday nouns such as "chair" or "host" can stand in the list.
    static const QSet<QString> words = {
        QStringLiteral("team"),       QStringLiteral("photographer"), QStringLiteral("designer"),
        QStringLiteral("teacher"),    QStringLiteral("manager"),      QStringLiteral("treasurer"),
        QStringLiteral("secretary"),  QStringLiteral("chair"),        QStringLiteral("editor"),
        QStringLiteral("developer"),  QStringLiteral("volunteer"),    QStringLiteral("volunteers"),
        QStringLiteral("student"),    QStringLiteral("students"),     QStringLiteral("group"),
        QStringLiteral("department"), QStringLiteral("committee"),    QStringLiteral("lawyer"),
        QStringLiteral("accountant"), QStringLiteral("builder"),      QStringLiteral("plumber"),
        QStringLiteral("caterer"),    QStringLiteral("host"),         QStringLiteral("coach")};
    return words.contains(f);
}

} // namespace

// at is the one position that all the forms share. It first moves past whatever comes before the
// task, and each form is then tested from there. None is returned when no form fits, and also when
// a form fits but its step turns out to be empty.
std::optional<Found> find(const Utterance &sentence, const QStringList &speakers) {
    Clause c = clauseOf(sentence.tokens);
    // Openers that do not change the meaning.
    static const QSet<QString> openers = {
        QStringLiteral("so"),      QStringLiteral("and"),       QStringLiteral("but"),
        QStringLiteral("also"),    QStringLiteral("then"),      QStringLiteral("okay"),
        QStringLiteral("oh"),      QStringLiteral("now"),       QStringLiteral("well"),
        QStringLiteral("plus"),    QStringLiteral("finally"),   QStringLiteral("first"),
        QStringLiteral("second"),  QStringLiteral("lastly"),    QStringLiteral(","),
        QStringLiteral("yes"),     QStringLiteral("yeah"),      QStringLiteral("sure"),
        QStringLiteral("great"),   QStringLiteral("fine"),      QStringLiteral("perfect"),
        QStringLiteral("alright"), QStringLiteral("right"),     QStringLiteral("ok"),
        QStringLiteral("today"),   QStringLiteral("tomorrow"),  QStringLiteral("tonight"),
        QStringLiteral("later"),   QStringLiteral("afterwards")};
    qsizetype at = 0;
    // Commas are in the set as well, so a run of openers is skipped in one go: "okay, so call
    // Jana" starts at index 3, on "call".
    while (at < c.words.size() && openers.contains(c.words[at]))
        ++at;
    // "For Thursday, please read chapter six": the time goes to the end.
    QStringList leadingTime;
    {
        // The time is moved only if a comma closes it and the words before that comma pass
        // isDeadline; otherwise at stays where it is.
        qsizetype comma = at;
        while (comma < c.words.size() && c.words[comma] != QLatin1String(","))
            ++comma;
        if (comma < c.words.size() && comma > at && isDeadline(c.original.mid(at, comma - at))) {
            leadingTime = c.original.mid(at, comma - at);
            // The word leaves the start of the sentence for the end of the item, so it loses its
            // capital: the example becomes "Read chapter six for Thursday".
            leadingTime.first() = folded(leadingTime.first());
            at = comma + 1;
            while (at < c.words.size() && openers.contains(c.words[at]))
                ++at;
        }
    }
    // A name addressed first ("Bram, can you...").
    QString vocative;
    // The comma is what tells a person spoken to from a subject: "Bram, can you" sets the vocative
    // and moves on to "can", while "Bram will call" leaves the name for the subject test further
    // down.
    if (at + 1 < c.words.size() && c.words[at + 1] == QLatin1String(",") &&
        isNameLike(c.original[at])) {
        vocative = c.original[at];
        at += 2;
    }
    // Past this check words[at] and original[at] exist, and the forms below index them without
    // asking again.
    if (at >= c.words.size())
        return std::nullopt;

    // Builds the result for a step that begins at word from. It gives none if verbPhrase finds
    // nothing to do, and the callers return that as it is, so no later form gets a try.
    auto item = [&](const QString &person, qsizetype from) -> std::optional<Found> {
        const qsizetype end = stepEnd(c, from);
        QString phrase = verbPhrase(c, from, end);
        if (phrase.isEmpty())
            return std::nullopt;
        // When the step stops inside the clause, end is the index of a comma, so end + 1 leaves
        // that comma out of the rest.
        QStringList rest = end < c.words.size() ? c.original.mid(end + 1) : QStringList();
        // "..., about twenty pounds each, by Thursday": the deadline said
        // after an aside belongs to the step.
        QList<QStringList> segments{{}};
        // Starts with one empty part, so last() is valid even when the rest is empty or begins
        // with a comma.
        for (const QString &t : rest) {
            if (t == QLatin1String(","))
                segments.append(QStringList());
            else
                segments.last().append(t);
        }
        // For "about twenty pounds each, by Thursday" there are two parts and the second is a
        // deadline. It joins the phrase, and of the 7 tokens 7 - 2 - 1 = 4 stay in the rest; the 1
        // is the comma between the parts.
        if (segments.size() >= 2 && isDeadline(segments.last())) {
            phrase += QLatin1Char(' ') + render(segments.last());
            rest = rest.mid(0, rest.size() - segments.last().size() - 1);
        }
        if (!leadingTime.isEmpty())
            phrase += QLatin1Char(' ') + render(leadingTime);
        return Found{withPerson(person, phrase), rest};
    };

    // Requests.
    for (const QStringList &p :
         QList<QStringList>{{QStringLiteral("can"), QStringLiteral("you")},
                            {QStringLiteral("could"), QStringLiteral("you")},
                            {QStringLiteral("would"), QStringLiteral("you")},
                            {QStringLiteral("will"), QStringLiteral("you")},
                            {QStringLiteral("can"), QStringLiteral("someone")},
                            {QStringLiteral("could"), QStringLiteral("someone")}}) {
        const qsizetype end = matchWords(c.words, at, p);
        if (end > 0) {
            // The name may come last, as in "Can you send it by Friday, Bram?", so the tokens are
            // searched if nobody was spoken to at the start. A request to "someone" names no one,
            // and then just the vocative counts.
            const QString who = vocative.isEmpty() && p[1] == QLatin1String("you")
                                    ? addressee(sentence.tokens.mid(1), {})
                                    : vocative;
            qsizetype from = end;
            // Skipped so that the talk test below and the step both start at the verb.
            if (from < c.words.size() && c.words[from] == QLatin1String("please"))
                ++from;
            // "Could you start by telling me...": a prompt to talk, not a task.
            static const QSet<QString> talk = {
                QStringLiteral("tell"),     QStringLiteral("describe"), QStringLiteral("explain"),
                QStringLiteral("talk"),     QStringLiteral("say"),      QStringLiteral("walk"),
                QStringLiteral("start"),    QStringLiteral("begin"),    QStringLiteral("imagine"),
                QStringLiteral("remember"), QStringLiteral("give")};
            if (from < c.words.size() && talk.contains(c.words[from]))
                return std::nullopt;
            return item(who, from);
        }
    }
    // Stands behind the requests because "can you" and its like are usually asked as questions.
    // Any other question is no task.
    if (sentence.question)
        return std::nullopt;

    // Imperative lead-ins.
    static const QList<QStringList> leadIns = {
        {QStringLiteral("let's")},
        {QStringLiteral("let"), QStringLiteral("us")},
        {QStringLiteral("remember"), QStringLiteral("to")},
        {QStringLiteral("don't"), QStringLiteral("forget"), QStringLiteral("to")},
        {QStringLiteral("be"), QStringLiteral("sure"), QStringLiteral("to")},
        {QStringLiteral("please")},
        {QStringLiteral("make"), QStringLiteral("sure"), QStringLiteral("to")},
        {QStringLiteral("todo")},
        {QStringLiteral("to"), QStringLiteral("do")},
        {QStringLiteral("action"), QStringLiteral("item")},
        {QStringLiteral("next"), QStringLiteral("step"), QStringLiteral("is"),
         QStringLiteral("to")},
        {QStringLiteral("the"), QStringLiteral("next"), QStringLiteral("step"),
         QStringLiteral("is"), QStringLiteral("to")},
        {QStringLiteral("next"), QStringLiteral("steps"), QStringLiteral("are"),
         QStringLiteral("to")},
        {QStringLiteral("the"), QStringLiteral("next"), QStringLiteral("step"),
         QStringLiteral("is")},
        {QStringLiteral("next"), QStringLiteral("step")}};
    // The first match wins, so a lead-in that begins with a shorter one must come before it: "the
    // next step is to" stands ahead of "the next step is", or "to" would end up in the step.
    for (const QStringList &p : leadIns) {
        const qsizetype end = matchWords(c.words, at, p);
        if (end > 0)
            return item(vocative, end);
    }
    // A bare imperative of a common errand verb ("Order the softboxes this
    // week.", "Email Foto Brandt about the partnership.").

    if ((at == 0 && c.original[at].at(0).isUpper()) ||
        (at > 0 && openers.contains(c.words[at - 1]))) {
        // Three words are needed from the verb on, commas included: "Call the bank" counts, "Call
        // Jana" doesn't. After a name spoken to, the word before at is a comma, which is an
        // opener, so "Bram, call the bank" gets here too.
        if (isErrand(c.words[at]) && c.words.size() - at >= 3)
            return item(vocative, at);
    }
    // "Make sure the demo works": the check itself is the step.
    if (matchWords(c.words, at, {QStringLiteral("make"), QStringLiteral("sure")}) > 0)
        return item(vocative, at);
    for (const QStringList &p :
         QList<QStringList>{{QStringLiteral("thing"), QStringLiteral("we"), QStringLiteral("need"),
                             QStringLiteral("to"), QStringLiteral("do"), QStringLiteral("is")},
                            {QStringLiteral("thing"), QStringLiteral("i"), QStringLiteral("need"),
                             QStringLiteral("to"), QStringLiteral("do"), QStringLiteral("is")},
                            {QStringLiteral("thing"), QStringLiteral("we"), QStringLiteral("have"),
                             QStringLiteral("to"), QStringLiteral("do"), QStringLiteral("is")},
                            {QStringLiteral("thing"), QStringLiteral("i"), QStringLiteral("have"),
                             QStringLiteral("to"), QStringLiteral("do"), QStringLiteral("is")}}) {
        // The phrase may start up to three words after at, which leaves room for "the" or "the
        // first" before it. Near the end of the clause matchWords gives -1, so the bound can't
        // lead to a read past the words.
        for (qsizetype i = at; i <= std::min<qsizetype>(at + 3, c.words.size()); ++i) {
            qsizetype end = matchWords(c.words, i, p);
            if (end > 0) {
                // "is to call" and "is call" should both give a step that begins with "call". In
                // "the first thing we have to do is to call Jana" the phrase starts at 2, end is
                // 8, and this moves it to 9.
                if (end < c.words.size() && c.words[end] == QLatin1String("to"))
                    ++end;
                return item(vocative, end);
            }
        }
    }

    // "Your lab reports are due next Friday": the thing and its deadline.
    for (qsizetype i = at + 1; i + 2 < c.words.size(); ++i) {
        // The time word behind "due" is required, so that "the refund is due to a mistake" isn't
        // taken for a deadline.
        if (c.words[i] != QLatin1String("due") ||
            (c.words[i - 1] != QLatin1String("is") && c.words[i - 1] != QLatin1String("are")) ||
            !isTimeWord(c.words[i + 1]))
            continue;
        // In the example "due" has index 4 and from moves past "your" to 1. Words 1 and 2 are
        // joined with those from 4 on, which drops "are" and gives "Lab reports due next Friday".
        // The bound i - 1 keeps from off the verb.
        qsizetype from = at;
        while (from < i - 1 &&
               (c.words[from] == QLatin1String("your") || c.words[from] == QLatin1String("the") ||
                c.words[from] == QLatin1String("our")))
            ++from;
        const qsizetype end = stepEnd(c, i);
        QStringList words = c.original.mid(from, i - 1 - from) + c.original.mid(i, end - i);
        return Found{capitalizedFirst(render(words)),
                     end < c.words.size() ? c.original.mid(end + 1) : QStringList()};
    }

    // Subject + modal + verb.
    QString person;
    // Stays -1 until one of the branches below has recognised a subject; afterwards it is the
    // index of the word behind it.
    qsizetype subjectEnd = -1;
    const QString first = c.words[at];
    if (first == QLatin1String("i")) {
        // With two or more speakers "I" must be tied to whoever said it; with fewer the item
        // carries no name.
        person = speakers.size() >= 2 ? sentence.speaker : QString();
        subjectEnd = at + 1;
    } else if (first == QLatin1String("we") || first == QLatin1String("someone") ||
               first == QLatin1String("somebody") || first == QLatin1String("you") ||
               first == QLatin1String("everyone") || first == QLatin1String("everybody")) {
        // "you" takes the person spoken to, if there was one. The other words here leave the item
        // without a name.
        person = first == QLatin1String("you") ? vocative : QString();
        subjectEnd = at + 1;
    } else if (isNameLike(c.original[at])) {
        person = c.original[at];
        subjectEnd = at + 1;
        // Takes in a second name, so "Jana and Bram will book the hall" gives "Jana and Bram" and
        // subjectEnd goes from 1 to 3. Without this the modal would be looked for at "and".
        if (subjectEnd < c.words.size() && c.words[subjectEnd] == QLatin1String("and") &&
            subjectEnd + 1 < c.words.size() && isNameLike(c.original[subjectEnd + 1])) {
            person += QStringLiteral(" and ") + c.original[subjectEnd + 1];
            subjectEnd += 2;
        }
    }
    // "Our photographer is going to...", "each team has to...".
    static const QSet<QString> roleOpeners = {QStringLiteral("our"),  QStringLiteral("the"),
                                              QStringLiteral("my"),   QStringLiteral("your"),
                                              QStringLiteral("each"), QStringLiteral("every")};
    if (subjectEnd < 0 && at + 1 < c.words.size() && roleOpeners.contains(first) &&
        isRole(c.words[at + 1])) {
        // "each" and "every" are kept because they say how many must act: "each team has to" gives
        // "Each team", while "our photographer has to" gives "Photographer".
        person = capitalizedFirst(first == QLatin1String("each") || first == QLatin1String("every")
                                      ? c.words[at] + QLatin1Char(' ') + c.words[at + 1]
                                      : c.words[at + 1]);
        subjectEnd = at + 2;
    }
    if (subjectEnd < 0)
        return std::nullopt;
    qsizetype m = subjectEnd;
    while (m < c.words.size() && isAdverb(c.words[m]))
        ++m;
    for (const QStringList &modal : modals()) {
        const qsizetype end = matchWords(c.words, m, modal);
        if (end < 0)
            continue;
        // A negated modal settles the sentence: "we will not order more" must not become a task,
        // so the search ends here and doesn't go on to the wishes.
        if (end < c.words.size() &&
            (c.words[end] == QLatin1String("not") || c.words[end] == QLatin1String("never")))
            return std::nullopt;
        return item(person, end);
    }
    // "I want to buy a present": a wish is a task when it names an errand.
    if (first == QLatin1String("i") || first == QLatin1String("we")) {
        for (const QStringList &wish : QList<QStringList>{
                 {QStringLiteral("want"), QStringLiteral("to")},
                 {QStringLiteral("would"), QStringLiteral("like"), QStringLiteral("to")},
                 {QStringLiteral("had"), QStringLiteral("like"), QStringLiteral("to")}}) {
            const qsizetype end = matchWords(c.words, m, wish);
            if (end > 0 && end < c.words.size() && isErrand(c.words[end]))
                return item(person, end);
        }
    }
    return std::nullopt;
}

} // namespace ActionItemFinder
