/*
 * Builds a note from a spoken transcript, or folds a new transcript into a note that already
 * exists. Both entry points return early for a silent transcript, then let read() sort the cleaned
 * sentences into a Material: plain points, decisions, questions, action items and candidates for
 * the overview. Plain points become sections by grouping, or in merge() first by matching them to
 * the sections already there, and decisions and questions are added afterwards. Title and overview
 * come last because they can draw on the finished sections. Apart from constant tables, nothing is
 * kept between calls.
 */
#include "engines/ondevice/NoteWriter.h"

#include "engines/ondevice/ActionItemFinder.h"
#include "engines/ondevice/MetaTalk.h"
#include "engines/ondevice/NotePoint.h"
#include "engines/ondevice/PointWriter.h"
#include "engines/ondevice/SpeechCleaner.h"
#include "engines/ondevice/SpokenText.h"
#include "engines/ondevice/SubjectFinder.h"
#include "engines/ondevice/TopicGrouper.h"
#include "engines/ondevice/TranscriptReader.h"
#include "model/Models.h"

#include <QHash>

#include <cmath>

using namespace SpokenText;

namespace NoteWriter {

namespace {

// Both headings also serve as keys: isNamedTheme() knows the two sections by this exact text. If a
// string changes, a section in an existing note that carries the old text is treated as an
// ordinary theme.
const QString kDecisions = QStringLiteral("Decisions");
const QString kOpenQuestions = QStringLiteral("Open Questions");

// The sentences of a transcript, sorted into what the note makes of them.
struct Material {
    // Two or more speakers make the overview open with "A conversation between".
    QStringList speakers;
    QList<NotePoint> points;
    QList<NotePoint> decisions;
    QList<NotePoint> questions;
    QList<NotePoint> actionItems;
    QStringList central; // cleaned sentences, candidates for the overview
    // At most two fragments such as "decided to launch in May", worded to follow "It was" in
    // overviewFrom().
    QStringList decided; // decisions as sentences of the overview
    SubjectFinder::Subject subject;
};

// The placeholder the processing queue stores for a recording in which the
// recognizer heard nothing: no speech, so nothing for a note.
const QString kNoSpeech = QStringLiteral("(No speech detected.)");

// White space around the text is ignored, but the rest must equal the placeholder in full, so a
// transcript that merely contains it is still read as speech.
bool isSilent(const QString &transcript) {
    return transcript.trimmed().isEmpty() || transcript.trimmed() == kNoSpeech;
}

// Where a decision's own words start ("we agreed to | run the drive for three
// weekends"), or -1 when the sentence reports no decision. `frame` gets the
// reporting words as the overview says them ("agreed to").
qsizetype decisionStart(const QStringList &tokens, QString *frame) {
    struct Phrase {
        QStringList words;
        qsizetype keepFrom; // words of the phrase that belong to the decision
    };
    static const QList<Phrase> phrases = {
        {{QStringLiteral("we"), QStringLiteral("decided")}, 1},
        {{QStringLiteral("we've"), QStringLiteral("decided")}, 1},
        {{QStringLiteral("we"), QStringLiteral("agreed")}, 1},
        {{QStringLiteral("we've"), QStringLiteral("agreed")}, 1},
        {{QStringLiteral("we"), QStringLiteral("all"), QStringLiteral("agreed")}, 2},
        {{QStringLiteral("it's"), QStringLiteral("decided")}, 1},
        {{QStringLiteral("it"), QStringLiteral("was"), QStringLiteral("decided")}, 2},
        {{QStringLiteral("it"), QStringLiteral("was"), QStringLiteral("agreed")}, 2},
        {{QStringLiteral("the"), QStringLiteral("decision"), QStringLiteral("is")}, 3},
        {{QStringLiteral("we're"), QStringLiteral("going"), QStringLiteral("with")}, 1},
        {{QStringLiteral("we'll"), QStringLiteral("go"), QStringLiteral("with")}, 1},
        {{QStringLiteral("we"), QStringLiteral("will"), QStringLiteral("go"),
          QStringLiteral("with")},
         1},
        {{QStringLiteral("final"), QStringLiteral("answer")}, 2}};
    static const QSet<QString> adverbs = {QStringLiteral("also"), QStringLiteral("finally"),
                                          QStringLiteral("then"), QStringLiteral("all"),
                                          QStringLiteral("just")};
    // Matching runs on `words`, which leaves the adverbs out, and `at` maps each of them back to
    // its token. In "we also decided to launch in May" the words are "we decided to launch in may"
    // and `at` is 0, 2, 3, 4, 5, 6. The phrase ends before word 2, "to" moves the start to word 3,
    // and at[3] gives token 4, "launch".
    QStringList words;
    QList<qsizetype> at;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString f = folded(tokens[i]);
        // "we also decided": the adverb changes nothing.
        if (adverbs.contains(f) && !words.isEmpty() &&
            (words.last() == QLatin1String("we") || words.last() == QLatin1String("we've")))
            continue;
        words.append(f);
        at.append(i);
    }
    for (qsizetype i = 0; i < words.size(); ++i)
        for (const Phrase &p : phrases) {
            if (i + p.words.size() > words.size())
                continue;
            bool all = true;
            for (qsizetype k = 0; k < p.words.size() && all; ++k)
                all = words[i + k] == p.words[k];
            if (!all)
                continue;
            qsizetype start = i + p.words.size();
            // Drops the subject so that the rest can follow "It was": "it was decided" with
            // keepFrom 2 leaves "decided".
            QStringList reporting = p.words.mid(p.keepFrom);
            // "decided to", "agreed that", "agreed on": the joining word goes.
            if (start < words.size() &&
                (words[start] == QLatin1String("to") || words[start] == QLatin1String("that") ||
                 words[start] == QLatin1String("on"))) {
                reporting.append(words[start]);
                ++start;
            }
            // The sentence ends with the reporting words, so there is no decision to quote. The
            // search stops here and `frame` stays as the caller passed it.
            if (start >= words.size())
                return -1;
            if (frame)
                *frame = reporting.join(QLatin1Char(' '));
            return at[start];
        }
    return -1;
}

// Adds a point, or folds it into the first one it repeats, so a list filled only through here has
// one entry for a thought that was said twice.
void addPoint(QList<NotePoint> &list, const NotePoint &point) {
    for (NotePoint &existing : list) {
        if (existing.repeats(point)) {
            // richer() may return the new point with its later order, so the old order is saved
            // first and put back. The thought keeps the place where it was first said.
            const int order = existing.order;
            existing = existing.richer(point);
            existing.order = order;
            return;
        }
    }
    list.append(point);
}

QStringList texts(const QList<NotePoint> &points);

// Turns stored lines back into points so that merge() can test new action items against them for
// repeats. The order is 0 because their place in the list is what counts.
QList<NotePoint> asPoints(const QStringList &items) {
    QList<NotePoint> out;
    for (const QString &i : items)
        out.append(NotePoint::fromText(i, 0));
    return out;
}

Material read(const QString &transcript) {
    Material m;
    const QList<Utterance> sentences = SpeechCleaner::clean(TranscriptReader::read(transcript));
    m.speakers = TranscriptReader::speakers(sentences);
    QList<Utterance> content;
    for (const Utterance &u : sentences) {
        // Works on a copy so that the order and the question flag survive when the tokens are
        // replaced. A sentence that is nothing but talk about the recording ends up empty and is
        // left out.
        Utterance kept = u;
        kept.tokens = MetaTalk::withoutMeta(u.tokens);
        if (!kept.tokens.isEmpty())
            content.append(kept);
    }
    // Gets both lists: the full sentences, which still hold the talk that withoutMeta() removes,
    // and the content that remains.
    m.subject = SubjectFinder::find(sentences, content, SubjectFinder::looksHeard(sentences));
    // Counts the points as they are made, not the sentences. Points, decisions and questions share
    // this one counter, so their orders compare across the three lists.
    int order = 0;
    const bool interview = m.subject.kind == SubjectFinder::Kind::Interview;
    for (const Utterance &u : content) {
        QStringList tokens = u.tokens;
        if (u.order == m.subject.announcedIn) {
            // The overview names the subject; a point keeps its specifics.
            if (!m.subject.point.isEmpty())
                addPoint(m.points, NotePoint::fromText(m.subject.point, order++));
            continue;
        }
        // An interviewer's questions are answered in the text, not open.
        if (u.question && interview)
            continue;
        QString frame;
        // A question such as "have we decided to move?" reports nothing as settled, so it is not
        // searched for a decision.
        const qsizetype decided = u.question ? -1 : decisionStart(tokens, &frame);
        if (decided >= 0) {
            const QStringList what = trimmed(tokens.mid(decided));
            QStringList written = PointWriter::points(what);
            // "We decided to launch in May": too short alone, the sentence
            // itself is the point.
            if (written.isEmpty())
                written = PointWriter::points(tokens);
            for (const QString &text : written)
                addPoint(m.decisions, NotePoint::fromText(text, order++));
            // Only the first point of a decision goes into the overview, and only for the first
            // two decisions, to keep that sentence short. at(0) is valid because
            // PointWriter::points() returns no empty text.
            if (!written.isEmpty() && m.decided.size() < 2) {
                const QString first = written.first();
                const bool name = isNameLike(tokenize(first).value(0));
                m.decided.append(frame + QLatin1Char(' ') +
                                 (name ? first : first.at(0).toLower() + first.mid(1)));
            }
            // A decision is not searched for an action item and gives no plain point, even when
            // nothing could be written from it.
            continue;
        }
        // Stays true for what is left of a sentence after its action item is taken out, which
        // keeps that remainder from being quoted as a central sentence.
        bool step = false;
        if (const auto found = ActionItemFinder::find(u, m.speakers)) {
            step = true;
            // An item as long as a run of recognised speech keeps its first
            // piece; the others are said as points.
            const QList<QStringList> pieces =
                PointWriter::cutLong(tokenize(found->item), PointWriter::maxItemWords);
            addPoint(m.actionItems, NotePoint::fromText(render(pieces.first()), 0));
            QStringList rest;
            // The comma after each piece keeps a boundary between it and what follows, so
            // PointWriter sees separate parts and not one run of words.
            for (qsizetype i = 1; i < pieces.size(); ++i)
                rest += pieces[i] + QStringList{QStringLiteral(",")};
            rest += found->rest;
            if (trimmed(rest).isEmpty())
                continue;
            tokens = trimmed(rest);
        }
        const QStringList written = PointWriter::points(tokens);
        if (written.isEmpty())
            continue;
        if (u.question) {
            // The pieces are joined back into one question, so those after the first lose their
            // capital unless they start with a name or with "I".
            QStringList pieces = written;
            for (qsizetype i = 1; i < pieces.size(); ++i)
                if (!isNameLike(tokenize(pieces[i]).value(0)) &&
                    !pieces[i].startsWith(QLatin1String("I ")))
                    pieces[i] = pieces[i].at(0).toLower() + pieces[i].mid(1);
            const QString asked = pieces.join(QStringLiteral(", "));
            // One question per line reads best, so the joined form is used if it fits. Otherwise
            // each piece becomes a question with its own mark.
            if (wordCount(tokenize(asked)) <= PointWriter::maxWords) {
                addPoint(m.questions, NotePoint::fromText(asked + QLatin1Char('?'), order++));
            } else {
                for (const QString &text : written)
                    addPoint(m.questions, NotePoint::fromText(text + QLatin1Char('?'), order++));
            }
            continue;
        }
        for (const QString &text : written)
            addPoint(m.points, NotePoint::fromText(text, order++));
        // Quotable sentences have 6 to 25 words: shorter ones say little and longer ones would
        // swamp the overview. Questions, decisions and the sentence that announces the subject
        // have left the loop before this point.
        const int words = wordCount(tokens);
        if (!step && words >= 6 && words <= 25)
            m.central.append(PointWriter::shortenText(tokens));
    }
    return m;
}

// `members` holds indexes into `points`, so it must be used with the same list that was given to
// the grouper.
QStringList texts(const QList<NotePoint> &points, const QList<int> &members) {
    QStringList out;
    for (int i : members)
        out.append(points[i].text);
    return out;
}

QStringList texts(const QList<NotePoint> &points) {
    QStringList out;
    for (const NotePoint &p : points)
        out.append(p.text);
    return out;
}

// A heading as it reads inside a sentence: a word the note also writes in
// lower case is lower-cased; names keep their capitals.
QString inSentence(const QString &heading, const QSet<QString> &lowerCaseWords) {
    QStringList words = heading.split(QLatin1Char(' '));
    // With "cut water use" among the points, the heading "Water Use" becomes "water use".
    for (QString &w : words)
        if (lowerCaseWords.contains(w.toLower()))
            w = w.toLower();
    return words.join(QLatin1Char(' '));
}

QSet<QString> lowerCaseWords(const QList<WrittenSection> &sections) {
    QSet<QString> words;
    for (const WrittenSection &s : sections)
        for (const QString &p : s.points) {
            const QStringList tokens = tokenize(p);
            // Skips the first token, whose capital comes from its place in the line. Words are
            // stored as written, so "iOS" goes in with its capitals, the lookup of "ios" in
            // inSentence() misses it, and the heading keeps "iOS".
            for (qsizetype i = 1; i < tokens.size(); ++i)
                if (!tokens[i].isEmpty() && tokens[i].at(0).isLower())
                    words.insert(tokens[i]);
        }
    return words;
}

// Gives an empty string for no items, the item itself for one, and "a, b and c" for three.
QString listed(const QStringList &items) {
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + items.last();
}

bool isNamedTheme(const QString &heading) {
    return heading == kDecisions || heading == kOpenQuestions;
}

// The title when the text names no subject: its largest theme, or the
// opening words of what it says.
QString titleFrom(const QList<WrittenSection> &sections, const QStringList &actionItems) {
    // Ties go to the earlier section because only a strictly larger one replaces it. Decisions and
    // questions are passed over, since their headings fit many notes and tell nothing about this
    // one.
    const WrittenSection *largest = nullptr;
    for (const WrittenSection &s : sections)
        if (!isNamedTheme(s.heading) && (!largest || s.points.size() > largest->points.size()))
            largest = &s;
    if (largest && largest->heading != QLatin1String("Notes")) {
        if (largest->heading.split(QLatin1Char(' ')).size() < 2)
            return largest->heading + QStringLiteral(" Notes");
        return largest->heading;
    }
    QString first = actionItems.value(0);
    if (first.isEmpty() && !sections.isEmpty())
        first = sections.first().points.value(0);
    // Takes up to four words and drops stopwords from the end, so that the title does not break
    // off on a joining word. Two words are always left if there were two.
    QStringList words = first.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 4);
    while (words.size() > 2 && isStopword(folded(words.last())))
        words.removeLast();
    if (words.size() < 2)
        return QStringLiteral("Voice Note");
    for (QString &w : words)
        w = capitalizedFirst(w);
    return words.join(QLatin1Char(' '));
}

QString opening(const SubjectFinder::Subject &subject) {
    if (subject.phrase.isEmpty())
        return {};
    using Kind = SubjectFinder::Kind;
    // With `plan` set, the phrase "the garden" gives "A meeting on the plan for the garden".
    const QString what =
        (subject.plan ? QStringLiteral("the plan for ") : QString()) + subject.phrase;
    switch (subject.kind) {
    case Kind::Meeting:
        return QStringLiteral("A meeting on ") + what;
    case Kind::Call:
        return QStringLiteral("A call on ") + what;
    case Kind::Lecture:
        return QStringLiteral("A lecture on ") + what;
    case Kind::Interview:
        // An interview is "with" someone when the title starts with the phrase up to its first
        // comma, and "on" a topic otherwise.
        return (subject.title.startsWith(subject.phrase.section(QLatin1Char(','), 0, 0))
                    ? QStringLiteral("An interview with ")
                    : QStringLiteral("An interview on ")) +
               what;
    case Kind::Ideas:
        return QStringLiteral("Ideas for ") + what;
    case Kind::ToDo:
        return QStringLiteral("A to-do list for ") + what;
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("Notes on ") + what;
}

// The sentence that shares most words with the rest of the note.
QString mostCentral(const QStringList &central, const QStringList &skip) {
    // Counts stems over all candidates, the skipped ones too, so a second pick is scored by the
    // same frequencies as the first.
    QHash<QString, int> df;
    QList<NotePoint> candidates;
    for (const QString &c : central)
        candidates.append(NotePoint::fromText(c, 0));
    for (const NotePoint &p : candidates)
        for (const QString &s : p.stems)
            ++df[s];
    qsizetype best = -1;
    double bestScore = -1;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (skip.contains(central[i]))
            continue;
        // A stem counted once over the candidates adds 0, one counted three times adds 2. Dividing
        // by the square root of the token count keeps long sentences from winning by length alone:
        // a sum of 6 over 9 tokens scores 2.
        double score = 0;
        for (const QString &s : candidates[i].stems)
            score += df.value(s) - 1;
        score /= std::sqrt(double(std::max<qsizetype>(1, candidates[i].tokens.size())));
        // The margin keeps the earlier sentence on a tie, even if rounding sets two equal scores
        // apart. Starting from -1 lets a sentence that shares nothing, and so scores 0, still be
        // chosen.
        if (score > bestScore + 1e-9) {
            best = i;
            bestScore = score;
        }
    }
    return best < 0 ? QString() : central[best];
}

// Strips closing punctuation before adding the full stop, so none is doubled, but leaves a percent
// sign: "up 5%" becomes "Up 5%." Text without a letter or digit comes back empty.
QString asSentence(QString text) {
    while (!text.isEmpty() && !text.back().isLetterOrNumber() && text.back() != QLatin1Char('%'))
        text.chop(1);
    return text.isEmpty() ? text : capitalizedFirst(text) + QLatin1Char('.');
}

// Two or three plain sentences: what the text is, what was decided, and
// the sentence most of it turns on.
QString overviewFrom(const QList<WrittenSection> &sections, const Material &m) {
    QStringList headings;
    const QSet<QString> lower = lowerCaseWords(sections);
    for (const WrittenSection &s : sections)
        if (!isNamedTheme(s.heading) && headings.size() < 3)
            headings.append(inSentence(s.heading, lower));
    QStringList sentences;
    // Two speakers take precedence over the kind of recording, so a meeting with named speakers is
    // introduced as a conversation.
    if (m.speakers.size() >= 2)
        sentences.append(asSentence(
            QStringLiteral("A conversation between ") + listed(m.speakers) +
            (m.subject.phrase.isEmpty()
                 ? (headings.isEmpty() ? QString() : QStringLiteral(" about ") + listed(headings))
                 : QStringLiteral(" on ") + m.subject.phrase)));
    else if (const QString first = opening(m.subject); !first.isEmpty())
        sentences.append(asSentence(first));
    if (!m.decided.isEmpty())
        sentences.append(asSentence(QStringLiteral("It was ") +
                                    QStringList(m.decided).join(QStringLiteral(", and "))));
    // A list of tasks is about its first tasks.
    if (m.subject.kind == SubjectFinder::Kind::ToDo && m.actionItems.size() >= 2) {
        QStringList first;
        for (qsizetype i = 0; i < 2; ++i) {
            const QString &t = m.actionItems[i].text;
            first.append(isNameLike(tokenize(t).value(0)) ? t : t.at(0).toLower() + t.mid(1));
        }
        sentences.append(QStringLiteral("It starts with: ") + first.join(QStringLiteral("; ")) +
                         QLatin1Char('.'));
    }
    QStringList used;
    // Fills up with central sentences: one if there is already a first sentence, two if there is
    // none, and none once three are written. `used` stops the second pick from repeating the
    // first.
    while (sentences.size() < 3) {
        const QString central = mostCentral(m.central, used);
        if (central.isEmpty())
            break;
        used.append(central);
        sentences.append(asSentence(central));
        if (sentences.size() >= 2)
            break;
    }
    // Reached when there was no subject, decision or quotable sentence; the headings are then all
    // that can be said.
    if (sentences.isEmpty() && !headings.isEmpty())
        sentences.append(QStringLiteral("These notes cover ") + listed(headings) +
                         QLatin1Char('.'));
    return sentences.mid(0, 3).join(QLatin1Char(' '));
}

// Runs after the plain points are grouped, so new sections for decisions and questions stand at
// the end. A section with the same heading in an existing note is extended where it stands.
void appendNamedThemes(QList<WrittenSection> &sections, const Material &m) {
    auto add = [&](const QString &heading, const QList<NotePoint> &points) {
        if (points.isEmpty())
            return;
        for (WrittenSection &s : sections)
            if (s.heading.compare(heading, Qt::CaseInsensitive) == 0) {
                for (const NotePoint &p : points)
                    if (!s.points.contains(p.text))
                        s.points.append(p.text);
                return;
            }
        sections.append({heading, texts(points)});
    };
    add(kDecisions, m.decisions);
    add(kOpenQuestions, m.questions);
}

} // namespace

WrittenNote write(const QString &transcript) {
    WrittenNote note;
    if (isSilent(transcript)) {
        // Nothing was said: the document keeps the title it has.
        note.title = MindMapDocument().title;
        return note;
    }
    const Material m = read(transcript);
    // The groups refer to points by index, so m.points must not change between grouping and
    // texts().
    for (const TopicGrouper::Group &g : TopicGrouper::group(m.points))
        note.sections.append({g.heading, texts(m.points, g.members)});
    appendNamedThemes(note.sections, m);
    note.actionItems = texts(m.actionItems);
    note.title =
        m.subject.title.isEmpty() ? titleFrom(note.sections, note.actionItems) : m.subject.title;
    // The root never repeats its only branch.
    if (note.sections.size() == 1 &&
        note.sections.first().heading.compare(note.title, Qt::CaseInsensitive) == 0 &&
        note.title.count(QLatin1Char(' ')) < 5)
        note.title += QStringLiteral(" Notes");
    note.overview = overviewFrom(note.sections, m);
    return note;
}

WrittenNote merge(const WrittenNote &existing, const QString &transcript) {
    if (isSilent(transcript))
        return existing;
    const Material m = read(transcript);
    WrittenNote note = existing;

    // What the existing sections say, prepared for matching: the stems of the heading, the stems
    // of the points, and the points themselves for the repeat test.
    struct Known {
        QSet<QString> heading;
        QSet<QString> words;
        QList<NotePoint> points;
    };
    QList<Known> known;
    // `known` runs parallel to note.sections and is read with the same index, so no section may be
    // added or moved until the new points are placed.
    for (const WrittenSection &s : note.sections) {
        Known k;
        for (const QString &st : contentStems(tokenize(s.heading)))
            k.heading.insert(st);
        for (const QString &p : s.points) {
            k.points.append(NotePoint::fromText(p, 0));
            for (const QString &st : k.points.last().stems)
                k.words.insert(st);
        }
        known.append(k);
    }

    QList<NotePoint> leftover;
    for (const NotePoint &p : m.points) {
        bool repeated = false;
        // A point the note already holds in any section, decisions and questions included, is
        // dropped, and the wording in the note stays. Action items go through addPoint() instead,
        // which can take the richer wording.
        for (const Known &k : known)
            for (const NotePoint &e : k.points)
                repeated = repeated || e.repeats(p);
        if (repeated)
            continue;
        qsizetype best = -1;
        int bestScore = 0;
        for (qsizetype s = 0; s < known.size(); ++s) {
            if (isNamedTheme(note.sections[s].heading))
                continue;
            int score = 0;
            // A stem in the heading counts 3 and one in the section's points counts 1. A single
            // heading word, or two words shared with the points, therefore reaches the threshold
            // of 2 below, while one shared point word does not.
            for (const QString &st : p.stems)
                score +=
                    (known[s].heading.contains(st) ? 3 : 0) + (known[s].words.contains(st) ? 1 : 0);
            if (score > bestScore) {
                best = s;
                bestScore = score;
            }
        }
        if (best >= 0 && bestScore >= 2) {
            note.sections[best].points.append(p.text);
            // Lets the repeat test see the point just placed. The stems in `words` stay those of
            // the existing note, so where a point goes does not depend on the new points before
            // it.
            known[best].points.append(p);
        } else {
            leftover.append(p);
        }
    }
    for (const TopicGrouper::Group &g : TopicGrouper::group(leftover))
        note.sections.append({g.heading, texts(leftover, g.members)});
    appendNamedThemes(note.sections, m);
    QList<NotePoint> actions = asPoints(note.actionItems);
    for (const NotePoint &item : m.actionItems)
        addPoint(actions, item);
    note.actionItems = texts(actions);
    // A title the note already has is kept, whatever the new transcript is about.
    if (note.title.trimmed().isEmpty())
        note.title = m.subject.title.isEmpty() ? titleFrom(note.sections, note.actionItems)
                                               : m.subject.title;
    // Replaces the old overview. The headings come from the whole note, but speakers, subject,
    // decisions and central sentences come from the new transcript.
    note.overview = overviewFrom(note.sections, m);
    return note;
}

} // namespace NoteWriter
