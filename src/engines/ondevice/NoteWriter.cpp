#include "engines/ondevice/NoteWriter.h"

#include "engines/ondevice/ActionItemFinder.h"
#include "engines/ondevice/NotePoint.h"
#include "engines/ondevice/PointWriter.h"
#include "engines/ondevice/SpeechCleaner.h"
#include "engines/ondevice/SpokenText.h"
#include "engines/ondevice/TopicGrouper.h"
#include "engines/ondevice/TranscriptReader.h"

#include <QHash>

#include <cmath>

using namespace SpokenText;

namespace NoteWriter {

namespace {

const QString kDecisions = QStringLiteral("Decisions");
const QString kOpenQuestions = QStringLiteral("Open Questions");

// The sentences of a transcript, sorted into what the note makes of them.
struct Material {
    QStringList speakers;
    QList<NotePoint> points;
    QList<NotePoint> decisions;
    QList<NotePoint> questions;
    QList<NotePoint> actionItems;
    QStringList central; // cleaned sentences, candidates for the overview
};

bool isDecision(const QStringList &tokens) {
    static const QList<QStringList> phrases = {
        {QStringLiteral("we"), QStringLiteral("decided")},
        {QStringLiteral("we've"), QStringLiteral("decided")},
        {QStringLiteral("we"), QStringLiteral("agreed")},
        {QStringLiteral("we've"), QStringLiteral("agreed")},
        {QStringLiteral("decision"), QStringLiteral("is")},
        {QStringLiteral("agreed"), QStringLiteral("on")},
        {QStringLiteral("we're"), QStringLiteral("going"), QStringLiteral("with")},
        {QStringLiteral("we'll"), QStringLiteral("go"), QStringLiteral("with")},
        {QStringLiteral("we"), QStringLiteral("will"), QStringLiteral("go"),
         QStringLiteral("with")},
        {QStringLiteral("final"), QStringLiteral("answer")},
        {QStringLiteral("it's"), QStringLiteral("decided")},
        {QStringLiteral("decided"), QStringLiteral("to")}};
    for (qsizetype i = 0; i < tokens.size(); ++i)
        for (const QStringList &p : phrases) {
            if (i + p.size() > tokens.size())
                continue;
            bool all = true;
            for (qsizetype k = 0; k < p.size() && all; ++k)
                all = folded(tokens[i + k]) == p[k];
            if (all)
                return true;
        }
    return false;
}

void addPoint(QList<NotePoint> &list, const NotePoint &point) {
    for (NotePoint &existing : list) {
        if (existing.repeats(point)) {
            const int order = existing.order;
            existing = existing.richer(point);
            existing.order = order;
            return;
        }
    }
    list.append(point);
}

QStringList texts(const QList<NotePoint> &points);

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
    const bool conversation = m.speakers.size() >= 2;
    int order = 0;
    for (const Utterance &u : sentences) {
        QStringList tokens = u.tokens;
        if (const auto found = ActionItemFinder::find(u, m.speakers)) {
            // An item as long as a run of recognised speech keeps its first
            // piece; the others are said as points.
            const QList<QStringList> pieces = PointWriter::cutLong(tokenize(found->item));
            addPoint(m.actionItems, NotePoint::fromText(render(pieces.first()), 0));
            QStringList rest;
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
            const QString asked = written.join(QStringLiteral(", "));
            if (wordCount(tokenize(asked)) <= PointWriter::maxWords) {
                addPoint(m.questions, NotePoint::fromText(asked + QLatin1Char('?'), order++));
            } else {
                for (const QString &text : written)
                    addPoint(m.questions, NotePoint::fromText(text + QLatin1Char('?'), order++));
            }
            continue;
        }
        if (conversation && isDecision(tokens)) {
            for (const QString &text : written)
                addPoint(m.decisions, NotePoint::fromText(text, order++));
            continue;
        }
        for (const QString &text : written)
            addPoint(m.points, NotePoint::fromText(text, order++));
        const int words = wordCount(tokens);
        if (words >= 6 && words <= 25)
            m.central.append(PointWriter::shortenText(tokens));
    }
    return m;
}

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
            for (qsizetype i = 1; i < tokens.size(); ++i)
                if (!tokens[i].isEmpty() && tokens[i].at(0).isLower())
                    words.insert(tokens[i]);
        }
    return words;
}

QString listed(const QStringList &items) {
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + items.last();
}

bool isNamedTheme(const QString &heading) {
    return heading == kDecisions || heading == kOpenQuestions;
}

QString titleFrom(const QList<WrittenSection> &sections) {
    QList<const WrittenSection *> themes;
    for (const WrittenSection &s : sections)
        if (!isNamedTheme(s.heading))
            themes.append(&s);
    std::stable_sort(themes.begin(), themes.end(),
                     [](auto *a, auto *b) { return a->points.size() > b->points.size(); });
    if (themes.isEmpty())
        return QStringLiteral("Voice Note");
    QString title = themes[0]->heading;
    if (themes.size() >= 2) {
        const QString joined = title + QStringLiteral(" and ") + themes[1]->heading;
        if (joined.split(QLatin1Char(' ')).size() <= 6)
            title = joined;
    }
    if (title == QLatin1String("Notes")) // a theme without a word of its own
        return QStringLiteral("Voice Note");
    if (title.split(QLatin1Char(' ')).size() < 2)
        return title + QStringLiteral(" Notes");
    // The root never repeats its only theme's heading: the title adds the
    // note's most common word beyond it.
    if (themes.size() == 1) {
        QList<NotePoint> points;
        for (const WrittenSection &s : sections)
            for (const QString &p : s.points)
                points.append(NotePoint::fromText(p, int(points.size())));
        const QStringList headingStems = contentStems(tokenize(title));
        const QStringList others = TopicGrouper::commonWords(
            points, QSet<QString>(headingStems.begin(), headingStems.end()));
        if (!others.isEmpty() && title.split(QLatin1Char(' ')).size() <= 4)
            return title + QStringLiteral(" and ") + others.first();
        return title + QStringLiteral(" Notes");
    }
    return title;
}

QString overviewFrom(const QList<WrittenSection> &sections, const QStringList &speakers,
                     const QStringList &central, const QStringList &actionItems) {
    QStringList headings;
    const QSet<QString> lower = lowerCaseWords(sections);
    for (const WrittenSection &s : sections)
        if (!isNamedTheme(s.heading) && headings.size() < 3)
            headings.append(inSentence(s.heading, lower));
    QStringList sentences;
    if (speakers.size() >= 2)
        sentences.append(
            QStringLiteral("A conversation between ") + listed(speakers) +
            (headings.isEmpty() ? QString() : QStringLiteral(" about ") + listed(headings)) +
            QLatin1Char('.'));
    else if (!headings.isEmpty())
        sentences.append(QStringLiteral("These notes cover ") + listed(headings) +
                         QLatin1Char('.'));
    if (!central.isEmpty()) {
        // The sentence that shares most words with the rest of the note.
        QHash<QString, int> df;
        QList<NotePoint> candidates;
        for (const QString &c : central)
            candidates.append(NotePoint::fromText(c, 0));
        for (const NotePoint &p : candidates)
            for (const QString &s : p.stems)
                ++df[s];
        qsizetype best = 0;
        double bestScore = -1;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            double score = 0;
            for (const QString &s : candidates[i].stems)
                score += df.value(s) - 1;
            score /= std::sqrt(double(std::max<qsizetype>(1, candidates[i].tokens.size())));
            if (score > bestScore + 1e-9) {
                best = i;
                bestScore = score;
            }
        }
        QString sentence = central[best];
        while (!sentence.isEmpty() && !sentence.back().isLetterOrNumber() &&
               sentence.back() != QLatin1Char('%'))
            sentence.chop(1);
        if (!sentence.isEmpty())
            sentences.append(sentence + QLatin1Char('.'));
    }
    if (actionItems.size() == 1)
        sentences.append(QStringLiteral("There is one action item."));
    else if (actionItems.size() > 1)
        sentences.append(QStringLiteral("There are ") + QString::number(actionItems.size()) +
                         QStringLiteral(" action items."));
    if (sentences.isEmpty())
        sentences.append(QStringLiteral("A short voice note."));
    return sentences.mid(0, 3).join(QLatin1Char(' '));
}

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
    const Material m = read(transcript);
    WrittenNote note;
    for (const TopicGrouper::Group &g : TopicGrouper::group(m.points))
        note.sections.append({g.heading, texts(m.points, g.members)});
    appendNamedThemes(note.sections, m);
    note.actionItems = texts(m.actionItems);
    note.title = titleFrom(note.sections);
    note.overview = overviewFrom(note.sections, m.speakers, m.central, note.actionItems);
    return note;
}

WrittenNote merge(const WrittenNote &existing, const QString &transcript) {
    const Material m = read(transcript);
    WrittenNote note = existing;

    struct Known {
        QSet<QString> heading;
        QSet<QString> words;
        QList<NotePoint> points;
    };
    QList<Known> known;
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
    if (note.title.trimmed().isEmpty())
        note.title = titleFrom(note.sections);
    note.overview = overviewFrom(note.sections, m.speakers, m.central, note.actionItems);
    return note;
}

} // namespace NoteWriter
