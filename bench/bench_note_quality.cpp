// Quality and speed of the on-device note writer on the transcripts in
// tests/fixtures/transcripts. Each NN-name.txt has NN-name.facts.json with
// the names and numbers a good note keeps ("facts") and the action items it
// must find (each a list of words that one item must hold).
//
// Per transcript: recall of the facts in the note's leaves (points and action
// items, as the mind map shows them), filler words left, sections, action
// items found against those expected, and words per point.
// Goals: recall >= 0.95, no filler, every expected action item, median point
// length <= 10 words, and <= 50 ms for a 2,000-word transcript.
#include "engines/AppleModelClient.h"
#include "engines/ondevice/SystemLanguageModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

GenMindMap write(const QString &transcript) {
    MindMapDocument document;
    Recording recording;
    recording.transcript = transcript;
    document.recordings = {recording};
    const QJsonObject content = SystemLanguageModel::defaultModel()->generate(
        AppleModelClient::instructions(), AppleModelClient::buildPrompt(document),
        GenMindMap::generationSchema(), true);
    return GenMindMap::fromContent(content);
}

int words(const QString &text) {
    return int(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

int fillerCount(const QStringList &leaves) {
    static const QRegularExpression filler(
        QStringLiteral(
            "\\b(um+|uh+|erm|hmm+|i mean|sort of|kinda|sorta|basically|literally)\\b|"
            "(^|, )like,|"
            // "you know the content side" is meant, not filler
            "\\byou know\\b(?! (the|a|an|this|that|how|what|about|where|why|who|him|her|them)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    int n = 0;
    for (const QString &leaf : leaves) {
        auto it = filler.globalMatch(leaf);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
    }
    return n;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QDir dir(QStringLiteral(QUILLORY_FIXTURES "/transcripts"));
    bool ok = true;
    QString all;
    std::printf("%-28s %6s %7s %6s %8s %8s %9s\n", "transcript", "words", "recall", "filler",
                "sections", "actions", "pt median");
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile text(dir.filePath(name));
        QFile facts(dir.filePath(
            QString(name).replace(QStringLiteral(".txt"), QStringLiteral(".facts.json"))));
        if (!text.open(QIODevice::ReadOnly) || !facts.open(QIODevice::ReadOnly))
            continue;
        const QString transcript = QString::fromUtf8(text.readAll());
        all += transcript + QLatin1Char('\n');
        const QJsonObject expected = QJsonDocument::fromJson(facts.readAll()).object();
        const GenMindMap note = write(transcript);

        QStringList points;
        for (const GenSection &s : note.sections)
            points += s.points;
        const QStringList leaves = points + note.actionItems;
        const QString joined = leaves.join(QLatin1Char('\n'));

        int found = 0, total = 0;
        QStringList missing;
        for (const QJsonValue &f : expected.value(QStringLiteral("facts")).toArray()) {
            ++total;
            if (joined.contains(f.toString(), Qt::CaseInsensitive))
                ++found;
            else
                missing.append(f.toString());
        }
        int actionsFound = 0, actionsExpected = 0;
        QStringList actionsMissing;
        for (const QJsonValue &a : expected.value(QStringLiteral("actions")).toArray()) {
            ++actionsExpected;
            bool hit = false;
            for (const QString &item : note.actionItems) {
                bool allWords = true;
                for (const QJsonValue &w : a.toArray())
                    allWords = allWords && item.contains(w.toString(), Qt::CaseInsensitive);
                hit = hit || allWords;
            }
            if (hit)
                ++actionsFound;
            else
                actionsMissing.append(a.toVariant().toStringList().join(QLatin1Char('+')));
        }
        QList<int> lengths;
        for (const QString &p : points)
            lengths.append(words(p));
        std::sort(lengths.begin(), lengths.end());
        const double median =
            lengths.isEmpty() ? 0
            : lengths.size() % 2
                ? lengths[lengths.size() / 2]
                : (lengths[lengths.size() / 2 - 1] + lengths[lengths.size() / 2]) / 2.0;
        const double recall = total ? double(found) / total : 1.0;
        const int filler = fillerCount(leaves);
        std::printf("%-28s %6d %7.2f %6d %8lld %5d/%-2d %9.1f\n", qPrintable(name),
                    words(transcript), recall, filler, (long long)note.sections.size(),
                    actionsFound, actionsExpected, median);
        if (!missing.isEmpty())
            std::printf("    missing facts: %s\n", qPrintable(missing.join(QStringLiteral(", "))));
        if (!actionsMissing.isEmpty())
            std::printf("    missing actions: %s\n",
                        qPrintable(actionsMissing.join(QStringLiteral(", "))));
        ok = ok && recall >= 0.95 && filler == 0 && actionsFound == actionsExpected && median <= 10;
    }

    // Speed on 2,000 words.
    QStringList w = all.split(QLatin1Char(' '));
    while (w.size() < 2000)
        w += w;
    const QString twoThousand = QStringList(w.mid(0, 2000)).join(QLatin1Char(' '));
    double best = 1e300;
    for (int round = 0; round < 10; ++round) {
        QElapsedTimer timer;
        timer.start();
        volatile qsizetype sink = write(twoThousand).sections.size();
        Q_UNUSED(sink);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    std::printf("2,000-word transcript: %.1f ms (goal <= 50 ms)\n", best);
    ok = ok && best <= 50;
    std::printf(ok ? "all goals met\n" : "goals NOT met\n");
    return ok ? 0 : 1;
}
