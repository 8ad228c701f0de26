#pragma once

#include "model/DocumentCoding.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>

// Generated documents for the benchmarks that load a library. They are made
// of a few words taken in a fixed turn, so every run of a benchmark sees the
// same text and only the ids and dates differ.

inline QString sampleWord(int i) {
    static const QStringList words{
        QStringLiteral("plan"),    QStringLiteral("budget"), QStringLiteral("review"),
        QStringLiteral("launch"),  QStringLiteral("hiring"), QStringLiteral("design"),
        QStringLiteral("meeting"), QStringLiteral("travel"), QStringLiteral("garden"),
        QStringLiteral("music"),   QStringLiteral("notes"),  QStringLiteral("ideas")};
    return words.at(i % words.size());
}

// At least length characters of words, nine to a sentence.
inline QString sampleSentence(int n, int length) {
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += sampleWord(n + i * 5) + (i % 9 == 8 ? QStringLiteral(". ") : QStringLiteral(" "));
    return text;
}

inline QString sampleTitle(int n) {
    return QStringLiteral("%1 %2 session %3").arg(sampleWord(n), sampleWord(n / 7)).arg(n);
}

// A root named after the document and nineteen ideas two levels deep.
inline void addSampleIdeas(MindMapDocument &d, int n) {
    d.nodes.append({QStringLiteral("root"), std::nullopt, d.title});
    for (int i = 1; i < 20; ++i)
        d.nodes.append({QStringLiteral("n%1").arg(i),
                        i < 6 ? QStringLiteral("root") : QStringLiteral("n%1").arg(i % 5 + 1),
                        QStringLiteral("Idea %1 on %2").arg(i).arg(sampleWord(n + i))});
}

// One recording whose transcript has transcriptLength characters, a note
// (overview, three sections, two action items) and twenty nodes. The
// benchmarks ask for the transcript length that gives the JSON size they
// state.
inline MindMapDocument sampleDocument(int n, int transcriptLength) {
    MindMapDocument d;
    d.title = sampleTitle(n);
    // A second apart, so that the documents have one order by date.
    d.updatedAt = d.createdAt.addSecs(n);
    Recording r;
    r.duration = 300;
    r.audioFileName = DocumentCoding::uuidText(r.id) + QStringLiteral(".m4a");
    r.transcript = sampleSentence(n, transcriptLength);
    d.recordings.append(r);
    d.note.overview = sampleSentence(n + 1, 300);
    for (int s = 0; s < 3; ++s)
        d.note.sections.append({sampleSentence(n + s, 20),
                                {sampleSentence(n + s, 120), sampleSentence(n + s + 1, 120)}});
    d.note.actionItems = {sampleSentence(n + 2, 80), sampleSentence(n + 3, 80)};
    addSampleIdeas(d, n);
    return d;
}

// Writes the documents make(0) to make(count - 1) into the maps folder as
// the store keeps them, so the application finds a library there.
inline void writeSampleLibrary(const QString &maps, int count,
                               const std::function<MindMapDocument(int)> &make) {
    QDir().mkpath(maps);
    for (int n = 0; n < count; ++n) {
        const MindMapDocument d = make(n);
        QFile f(maps + QLatin1Char('/') + DocumentCoding::uuidText(d.id) + QStringLiteral(".json"));
        if (f.open(QIODevice::WriteOnly))
            f.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Compact));
    }
}
