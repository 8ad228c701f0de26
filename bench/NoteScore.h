#pragma once

#include "engines/OnDeviceModelClient.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// How a written note measures up against what its text should give: the
// expectations of bench/notes/NN-name.expected.json, written before the
// writer ran on the text.
//
//   "title":     groups of words; the title names the subject when it holds
//                one word of every group
//   "decisions": each a list of phrases that one point of the "Decisions"
//                section must hold
//   "actions":   each {"task": phrases, "owner": name, "deadline": phrase};
//                an item is found when it holds every task phrase, and with
//                its owner when it opens with "Owner:" (items without an
//                owner count as found with it)
namespace NoteScore {

struct Action {
    QStringList task;
    QString owner;
    QString deadline;
};

struct Expected {
    QString kind;
    QList<QStringList> title;
    QList<QStringList> decisions;
    QList<Action> actions;
};

inline QStringList strings(const QJsonValue &v) {
    QStringList out;
    for (const QJsonValue &s : v.toArray())
        out.append(s.toString());
    return out;
}

inline Expected load(const QString &path) {
    QFile f(path);
    Expected e;
    if (!f.open(QIODevice::ReadOnly))
        return e;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    e.kind = o.value(QStringLiteral("kind")).toString();
    for (const QJsonValue &g : o.value(QStringLiteral("title")).toArray())
        e.title.append(strings(g));
    for (const QJsonValue &d : o.value(QStringLiteral("decisions")).toArray())
        e.decisions.append(strings(d));
    for (const QJsonValue &a : o.value(QStringLiteral("actions")).toArray()) {
        const QJsonObject ao = a.toObject();
        e.actions.append({strings(ao.value(QStringLiteral("task"))),
                          ao.value(QStringLiteral("owner")).toString(),
                          ao.value(QStringLiteral("deadline")).toString()});
    }
    return e;
}

inline bool holdsAll(const QString &text, const QStringList &phrases) {
    for (const QString &p : phrases)
        if (!text.contains(p, Qt::CaseInsensitive))
            return false;
    return true;
}

inline int wordsIn(const QString &text) {
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}][\\p{L}\\p{N}'’\\-]*"));
    int n = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

inline QStringList lowerWords(const QString &text) {
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}][\\p{L}\\p{N}'’]*"));
    QStringList out;
    auto it = word.globalMatch(text.toLower());
    while (it.hasNext())
        out.append(it.next().captured(0).replace(QChar(0x2019), QLatin1Char('\'')));
    return out;
}

// Greetings, thanks and talk about the talk: never a point of a note.
inline bool isMeta(const QString &point) {
    static const QRegularExpression meta(
        QStringLiteral("\\b(thanks|thank you|welcome back|welcome to|good (morning|afternoon|"
                       "evening)|hi (everyone|all|both)|hello everyone|let's (begin|get started|"
                       "start)|that's (all|it|everything|the list|enough)|action items?|see you|"
                       "talk soon|speak (on|soon))\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return meta.match(point).hasMatch();
}

// An overview sentence that only counts what the note holds.
inline bool overviewCounts(const QString &overview) {
    static const QRegularExpression counting(
        QStringLiteral("\\b(there (is|are) \\S+ action items?|\\d+ action items)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return counting.match(overview).hasMatch();
}

inline double median(QList<int> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Score {
    bool titleNamesSubject = false;
    int actions = 0, actionsFound = 0, actionsWithOwner = 0;
    int deadlines = 0, deadlinesFound = 0;
    int decisions = 0, decisionsFound = 0;
    int metaPoints = 0;
    QStringList meta;
    QList<int> pointLengths;
    int pointsOutOfShape = 0; // fewer than 2 or more than 12 words
    int headingsTooLong = 0;  // more than 4 words
    int actionsAsPoints = 0;  // an action item repeated as a point or section
    bool overviewCountsItems = false;
    QStringList missing;
};

inline Score score(const GenMindMap &note, const Expected &e) {
    Score s;
    int groups = 0;
    for (const QStringList &g : e.title) {
        bool hit = false;
        for (const QString &w : g)
            hit = hit || note.title.contains(w, Qt::CaseInsensitive);
        groups += hit ? 1 : 0;
    }
    s.titleNamesSubject = !e.title.isEmpty() && groups == e.title.size();

    QStringList points;
    for (const GenSection &sec : note.sections) {
        points += sec.points;
        if (wordsIn(sec.heading) > 4 || wordsIn(sec.heading) < 1)
            ++s.headingsTooLong;
        static const QRegularExpression steps(QStringLiteral("^(next steps?|action items?|to ?do)"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (steps.match(sec.heading).hasMatch())
            s.actionsAsPoints += int(sec.points.size());
    }
    for (const QString &p : points) {
        const int n = wordsIn(p);
        s.pointLengths.append(n);
        if (n < 2 || n > 12)
            ++s.pointsOutOfShape;
        if (isMeta(p)) {
            ++s.metaPoints;
            s.meta.append(p);
        }
        for (const QString &a : note.actionItems)
            if (a.compare(p, Qt::CaseInsensitive) == 0)
                ++s.actionsAsPoints;
    }
    for (const QString &a : note.actionItems)
        if (isMeta(a)) {
            ++s.metaPoints;
            s.meta.append(a);
        }
    s.overviewCountsItems = overviewCounts(note.overview);

    for (const Action &a : e.actions) {
        ++s.actions;
        if (!a.deadline.isEmpty())
            ++s.deadlines;
        const QString *item = nullptr;
        for (const QString &i : note.actionItems)
            if (holdsAll(i, a.task)) {
                item = &i;
                break;
            }
        if (!item) {
            s.missing.append(QStringLiteral("action ") + a.task.join(QLatin1Char('+')));
            continue;
        }
        ++s.actionsFound;
        if (a.owner.isEmpty() || item->startsWith(a.owner + QLatin1Char(':'), Qt::CaseInsensitive))
            ++s.actionsWithOwner;
        else
            s.missing.append(QStringLiteral("owner ") + a.owner);
        if (!a.deadline.isEmpty()) {
            if (item->contains(a.deadline, Qt::CaseInsensitive))
                ++s.deadlinesFound;
            else
                s.missing.append(QStringLiteral("deadline ") + a.deadline);
        }
    }
    for (const QStringList &d : e.decisions) {
        ++s.decisions;
        bool hit = false;
        for (const GenSection &sec : note.sections)
            if (sec.heading == QLatin1String("Decisions"))
                for (const QString &p : sec.points)
                    hit = hit || holdsAll(p, d);
        s.decisionsFound += hit ? 1 : 0;
        if (!hit)
            s.missing.append(QStringLiteral("decision ") + d.join(QLatin1Char('+')));
    }
    return s;
}

// A note as text, for reading it.
inline QString shown(const GenMindMap &note) {
    QString out = QStringLiteral("# ") + note.title + QStringLiteral("\n") + note.overview +
                  QLatin1Char('\n');
    for (const GenSection &s : note.sections) {
        out += QStringLiteral("## ") + s.heading + QLatin1Char('\n');
        for (const QString &p : s.points)
            out += QStringLiteral("- ") + p + QLatin1Char('\n');
    }
    out += QStringLiteral("## (action items)\n");
    for (const QString &a : note.actionItems)
        out += QStringLiteral("* ") + a + QLatin1Char('\n');
    return out;
}

// A title word the text never says: a fragment the recognizer made up. The
// words that name a kind of note are the writer's own, not heard.
inline QStringList wordsNotIn(const QString &title, const QString &text) {
    static const QSet<QString> joining = {
        QStringLiteral("and"),       QStringLiteral("of"),   QStringLiteral("the"),
        QStringLiteral("for"),       QStringLiteral("a"),    QStringLiteral("notes"),
        QStringLiteral("note"),      QStringLiteral("on"),   QStringLiteral("voice"),
        QStringLiteral("meeting"),   QStringLiteral("call"), QStringLiteral("lecture"),
        QStringLiteral("interview"), QStringLiteral("idea"), QStringLiteral("ideas"),
        QStringLiteral("to"),        QStringLiteral("do"),   QStringLiteral("list"),
        QStringLiteral("plan")};
    const QStringList said = lowerWords(text);
    const QSet<QString> saidSet(said.begin(), said.end());
    QStringList out;
    for (const QString &w : lowerWords(title)) {
        if (joining.contains(w) || saidSet.contains(w))
            continue;
        // "Valleys" for "valley", "Planning" for "plan".
        bool near = false;
        for (const QString &s : said)
            near = near || (s.size() >= 4 && (w.startsWith(s) || s.startsWith(w)) &&
                            std::abs(int(s.size() - w.size())) <= 3);
        if (!near)
            out.append(w);
    }
    return out;
}

} // namespace NoteScore
