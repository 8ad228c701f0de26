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
//
// Spoken inputs: the scripts in tests/fixtures/speech (60 to 120 s each),
// spoken by espeak-ng in the voices en-us and en-us+klatt at 130 and 160
// words a minute, transcribed by the recognizer and written. Per recording:
// word error rate, sentences found against sentences spoken, longest and
// median point (action items count as points), sections, action items found
// against stated (and how many the note has). Goals: sentences found within
// 40 % of those spoken, no point longer than 25 words, a root label that is
// not also the only branch.
//
// The note set: the texts of bench/notes (meetings, lectures, to-do lists,
// idea dumps, interviews and planning calls), typed and spoken, against the
// titles, decisions and action items written down for each (see NoteScore.h).
// Typed goals: the title names the subject in all texts but one; at least
// 95 % of the action items found with their owner; no greeting or meta
// sentence kept as a point; every point 2 to 12 words, median at most 8;
// the decisions found in every text that holds some. Spoken (en-us+klatt
// and en-us at 130 words a minute): at least 50 % of the action items found,
// and no title word that the text never says. "notes-spoken DIR" keeps what
// the recognizer heard in DIR and reads it from there on the next run; with
// QUILLORY_BENCH_SHOW set, every note is printed.
//
//   build/bench/bench_note_quality [typed|spoken|notes|notes-spoken [DIR]]
#include "NoteScore.h"
#include "WordErrorRate.h"
#include "engines/OnDeviceModelClient.h"
#include "engines/ondevice/SystemLanguageModel.h"
#include "platform/speech/PocketsphinxAnalyzer.h"
#include "platform/speech/SpeechModels.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Every measurement here gets its note through this function. The text is wrapped in a document
// with a single recording because the prompt is built from a document, not from plain text. The
// document lives only for this call and is not saved.
GenMindMap write(const QString &transcript) {
    MindMapDocument document;
    Recording recording;
    recording.transcript = transcript;
    document.recordings = {recording};
    const QJsonObject content = SystemLanguageModel::defaultModel()->generate(
        OnDeviceModelClient::instructions(), OnDeviceModelClient::buildPrompt(document),
        GenMindMap::generationSchema(), true);
    return GenMindMap::fromContent(content);
}

// Counts the pieces between runs of whitespace, so "2,000" and "follow-up" are one word each.
// Empty pieces are skipped: an empty text gives 0, and spaces at either end add nothing.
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
    // The leaves are searched one at a time because ^ matches only at the start of the searched
    // text. In one joined text, a "like," that opens a later leaf would be missed.
    for (const QString &leaf : leaves) {
        auto it = filler.globalMatch(leaf);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
    }
    return n;
}

// Takes its list by value, since sorting must not reorder the caller's. {4, 9, 6} gives 6 and {4,
// 9, 6, 11} gives 7.5; dividing by 2.0 keeps the half. An empty list gives 0, which passes any
// upper limit.
double median(QList<int> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Both fields go straight to espeak-ng, as its -v and -s arguments.
struct Voice {
    const char *name;
    int wordsPerMinute;
};
// The order matters: spokenInputs makes one recording per entry in this order and later finds a
// recording's voice by its index.
const Voice voices[] = {{"en-us", 130}, {"en-us", 160}, {"en-us+klatt", 130}, {"en-us+klatt", 160}};

// One recording through the recognizer, as the transcriber joins its final
// results.
struct Heard {
    QString transcript;
    // The number of final results, so each stretch of speech the recognizer closes counts as one
    // sentence.
    int sentences = 0;
    // The end position the analyzer reports for the recording, not the time the recognition took.
    double seconds = 0;
    bool failed = false;
    // Ends the wait in transcribe. It must be set on failure too, or the wait would go on forever.
    bool done = false;
};

// Transcribes the recordings side by side, one recognizer thread each.
QList<Heard> transcribe(const QStringList &paths, const SpeechModels::Model &model) {
    // Sized once and not resized afterwards: the handlers below keep pointers to its elements,
    // which growing the list would invalidate.
    QList<Heard> heard(paths.size());
    std::vector<std::unique_ptr<PocketsphinxAnalyzer>> analyzers;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Held through unique_ptr, so an analyzer keeps its address when the vector grows; the
        // handlers and the running analysis depend on that. All of them live until every recording
        // is done.
        analyzers.push_back(std::make_unique<PocketsphinxAnalyzer>(model));
        PocketsphinxAnalyzer *analyzer = analyzers.back().get();
        Heard *h = &heard[i];
        QObject::connect(analyzer, &SpeechAnalyzer::result, [h](const SpeechResult &r) {
            // Results that are not final are dropped, as their words would otherwise enter the
            // transcript more than once. The final ones are appended with nothing between them, so
            // the spacing is what the results bring along.
            if (r.isFinal) {
                h->transcript += r.text;
                ++h->sentences;
            }
        });
        // The return of the analysis is not the end: the analyzer is told to finish at the last
        // position, and only resultsEnded marks the recording as done. Results delivered in
        // between still reach the transcript.
        QObject::connect(analyzer, &SpeechAnalyzer::analysisReturned,
                         [h, analyzer](bool, double last) {
                             h->seconds = last;
                             analyzer->finalizeAndFinish(last);
                         });
        QObject::connect(analyzer, &SpeechAnalyzer::analysisFailed, [h](const SpeechError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description));
            h->failed = h->done = true;
        });
        QObject::connect(analyzer, &SpeechAnalyzer::resultsEnded, [h] { h->done = true; });
        analyzer->analyzeSequence(paths[i]);
    }
    // True at once for an empty list, so a call without paths returns an empty result and does not
    // wait.
    const auto allDone = [&] {
        return std::all_of(heard.cbegin(), heard.cend(), [](const Heard &h) { return h.done; });
    };
    while (!allDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    for (Heard &h : heard)
        h.transcript = h.transcript.trimmed();
    return heard;
}

// Missed goals let the run go on, so the table shows every recording. A missing model, a failing
// espeak-ng or a failed recognition ends it at once with false.
bool spokenInputs() {
    const auto model = SpeechModels().model(QStringLiteral("en-US"));
    if (!model || !model->complete) {
        std::fprintf(stderr, "the pocketsphinx-en-us model is not installed\n");
        return false;
    }
    QTemporaryDir tmp;
    const QDir dir(QStringLiteral(QUILLORY_FIXTURES "/speech"));
    bool ok = true;
    std::printf("\n%-34s %5s %6s %9s %7s %6s %8s %9s %9s\n", "spoken recording", "secs", "WER",
                "sentences", "longest", "median", "sections", "actions", "root");
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile text(dir.filePath(name));
        QFile facts(dir.filePath(
            QString(name).replace(QStringLiteral(".txt"), QStringLiteral(".facts.json"))));
        // A script without a readable facts file is left out without a message and does not count
        // against the goals.
        if (!text.open(QIODevice::ReadOnly) || !facts.open(QIODevice::ReadOnly))
            continue;
        const QString script = QString::fromUtf8(text.readAll()).trimmed();
        const QJsonArray stated = QJsonDocument::fromJson(facts.readAll())
                                      .object()
                                      .value(QStringLiteral("actions"))
                                      .toArray();
        // One per end mark: "Done. Who calls?" gives 2. The scripts need plain punctuation for
        // this, since "..." would count as three sentences.
        const int spoken = int(script.count(QRegularExpression(QStringLiteral("[.!?]"))));

        QStringList paths;
        for (const Voice &v : voices) {
            // Script name, voice and speed together keep the file names apart, because all
            // recordings of the run share one temporary folder.
            const QString wav = tmp.filePath(QStringLiteral("%1-%2-%3.wav")
                                                 .arg(name)
                                                 .arg(QLatin1String(v.name))
                                                 .arg(v.wordsPerMinute));
            QProcess espeak;
            espeak.start(QStringLiteral("espeak-ng"),
                         {QStringLiteral("-v"), QLatin1String(v.name), QStringLiteral("-s"),
                          QString::number(v.wordsPerMinute), QStringLiteral("-w"), wav, script});
            // Each recording must be complete before its path is added, since all voices of a
            // script are transcribed together afterwards. espeak-ng gets two minutes for each.
            if (!espeak.waitForFinished(120000) || espeak.exitCode() != 0) {
                std::fprintf(stderr, "espeak-ng failed\n");
                return false;
            }
            paths.append(wav);
        }
        const QList<Heard> heard = transcribe(paths, *model);
        for (qsizetype i = 0; i < heard.size(); ++i) {
            const Heard &h = heard[i];
            if (h.failed)
                return false;
            const GenMindMap note = write(h.transcript);
            QList<int> lengths;
            int longest = 0;
            QList<NoteSection> sections;
            for (const GenSection &s : note.sections) {
                sections.append({s.heading, s.points});
                for (const QString &p : s.points)
                    lengths.append(words(p));
            }
            for (const QString &item : note.actionItems)
                lengths.append(words(item));
            // `longest` stays 0 for a note without points and action items, so an empty note
            // passes the length goal.
            for (int l : lengths)
                longest = std::max(longest, l);
            // A stated action is a list of words, and it is found when a single item holds all of
            // them, in any order and case. Words match as parts of longer ones: ["call", "ann"] is
            // found in "Call Anna on Monday". Words spread over two items do not count, but one
            // item may answer several stated actions.
            int actionsFound = 0;
            for (const QJsonValue &a : stated) {
                bool hit = false;
                for (const QString &item : note.actionItems) {
                    bool allWords = true;
                    for (const QJsonValue &w : a.toArray())
                        allWords = allWords && item.contains(w.toString(), Qt::CaseInsensitive);
                    hit = hit || allWords;
                }
                actionsFound += hit ? 1 : 0;
            }
            // The root and its branches as the map shows them.
            const QList<MapNode> nodes =
                OnDeviceModelClient::buildNodeTree(note.title, sections, note.actionItems);
            // Only direct children of the root are gathered; the points below them have other
            // parents.
            QStringList branches;
            for (const MapNode &n : nodes)
                if (n.parentId == QStringLiteral("root"))
                    branches.append(n.label);
            const bool rootIsOnlyBranch =
                branches.size() == 1 &&
                branches.first().compare(note.title, Qt::CaseInsensitive) == 0;
            // Both sides go through plainWords first, so that script and transcript are compared
            // in the same form.
            const double wer = wordErrorRate(plainWords(script), plainWords(h.transcript));
            const QString label = QStringLiteral("%1 %2 %3")
                                      .arg(QString(name).remove(QStringLiteral(".txt")))
                                      .arg(QLatin1String(voices[i].name))
                                      .arg(voices[i].wordsPerMinute);
            std::printf("%-34s %5.0f %5.0f%% %4d/%-4d %7d %6.1f %8lld %5d/%d(%d) %s\n",
                        qPrintable(label), h.seconds, 100 * wer, h.sentences, spoken, longest,
                        median(lengths), (long long)note.sections.size(), actionsFound,
                        int(stated.size()), int(note.actionItems.size()),
                        qPrintable(QStringLiteral("\"") + note.title + QStringLiteral("\"")));
            // Synthesis and recognition are slow, so each row is pushed out as soon as it is
            // known, even when the output goes to a pipe.
            std::fflush(stdout);
            // With 10 sentences spoken, 6 to 14 heard pass. `ok` is carried along, so one bad
            // recording decides the result whatever follows. The word error rate and the actions
            // found are printed but not judged here.
            ok = ok && std::abs(h.sentences - spoken) <= 0.4 * spoken && longest <= 25 &&
                 !rootIsOnlyBranch;
        }
    }
    return ok;
}

// Judges each transcript by itself, then times the writer on the text of all of them together.
// Both parts must pass. As with the spoken scripts, a text without its facts file is skipped.
bool typedInputs() {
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
        // Gathered for the speed measurement after the loop. The line break keeps the last word of
        // one transcript apart from the first of the next.
        all += transcript + QLatin1Char('\n');
        const QJsonObject expected = QJsonDocument::fromJson(facts.readAll()).object();
        const GenMindMap note = write(transcript);

        QStringList points;
        for (const GenSection &s : note.sections)
            points += s.points;
        const QStringList leaves = points + note.actionItems;
        // Facts are looked up in this one text. The line breaks keep a fact of several words from
        // matching across the end of one leaf and the start of the next.
        const QString joined = leaves.join(QLatin1Char('\n'));

        // A fact counts once, however often the note repeats it, and is matched as a substring
        // without regard to case: "12" is also found in "120".
        int found = 0, total = 0;
        QStringList missing;
        for (const QJsonValue &f : expected.value(QStringLiteral("facts")).toArray()) {
            ++total;
            if (joined.contains(f.toString(), Qt::CaseInsensitive))
                ++found;
            else
                missing.append(f.toString());
        }
        // The same matching as in spokenInputs: one item must hold all words of an expected
        // action. Those not found are listed with their words joined by "+", so the row shows what
        // to look for.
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
        // Points only. Action items are left out of this median, unlike in spokenInputs, where
        // they count as points.
        QList<int> lengths;
        for (const QString &p : points)
            lengths.append(words(p));
        std::sort(lengths.begin(), lengths.end());
        const double median =
            lengths.isEmpty() ? 0
            : lengths.size() % 2
                ? lengths[lengths.size() / 2]
                : (lengths[lengths.size() / 2 - 1] + lengths[lengths.size() / 2]) / 2.0;
        // A transcript that lists no facts counts as fully recalled, which also avoids a division
        // by zero. 19 of 20 facts give 0.95 and just pass; 18 of 20 give 0.90 and fail.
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
        // Every condition applies to each transcript alone, so a good one cannot make up for a bad
        // one.
        ok = ok && recall >= 0.95 && filler == 0 && actionsFound == actionsExpected && median <= 10;
    }

    // Speed on 2,000 words.
    QStringList w = all.split(QLatin1Char(' '));
    // Doubles the list until it is long enough, for example 700, 1400, 2800 pieces, of which the
    // first 2000 are used. Splitting even an empty text gives one piece, so the loop always ends.
    // The cuts are at spaces only, so words around a line break stay together as one piece.
    while (w.size() < 2000)
        w += w;
    const QString twoThousand = QStringList(w.mid(0, 2000)).join(QLatin1Char(' '));
    double best = 1e300;
    // The best of ten rounds is the time least disturbed by other work. Building the document and
    // the prompt is timed along with the writing, as both happen inside write.
    for (int round = 0; round < 10; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Storing the size in a volatile makes the result count as used, so the call cannot be
        // dropped as having no effect.
        volatile qsizetype sink = write(twoThousand).sections.size();
        Q_UNUSED(sink);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    std::printf("2,000-word transcript: %.1f ms (goal <= 50 ms)\n", best);
    return ok && best <= 50;
}

// `name` is the file name without its ending. It labels the rows and is also part of the names of
// the kept transcripts, so renaming a text leaves its old ones unused.
struct NoteText {
    QString name;
    QString text;
    NoteScore::Expected expected;
};

// Reads each text together with the expected results next to it: x.txt goes with x.expected.json.
// Sorting by name gives the typed and spoken runs the same order each time.
QList<NoteText> noteSet() {
    const QDir dir(QStringLiteral(QUILLORY_BENCH_DATA "/notes"));
    QList<NoteText> out;
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString base = QString(name).remove(QStringLiteral(".txt"));
        out.append({base, QString::fromUtf8(f.readAll()).trimmed(),
                    NoteScore::load(dir.filePath(base + QStringLiteral(".expected.json")))});
    }
    return out;
}

// Most goals are judged on sums over the whole set, so the loop only collects them and prints a
// row per text. The decisions are the exception and are checked text by text.
bool noteSetTyped() {
    bool ok = true;
    int titles = 0, actions = 0, withOwner = 0, deadlines = 0, deadlinesFound = 0, meta = 0,
        outOfShape = 0, headings = 0, repeated = 0, counting = 0;
    QList<int> lengths;
    const QList<NoteText> set = noteSet();
    std::printf("\n%-28s %-36s %5s %7s %7s %5s %4s %7s %5s\n", "note text", "title", "title",
                "actions", "dates", "decis", "meta", "pts med", "range");
    const bool show = qEnvironmentVariableIsSet("QUILLORY_BENCH_SHOW");
    for (const NoteText &t : set) {
        const GenMindMap note = write(t.text);
        if (show)
            std::printf("%s\n", qPrintable(NoteScore::shown(note)));
        const NoteScore::Score s = NoteScore::score(note, t.expected);
        titles += s.titleNamesSubject ? 1 : 0;
        actions += s.actions;
        withOwner += s.actionsWithOwner;
        deadlines += s.deadlines;
        deadlinesFound += s.deadlinesFound;
        meta += s.metaPoints;
        outOfShape += s.pointsOutOfShape;
        headings += s.headingsTooLong;
        repeated += s.actionsAsPoints;
        counting += s.overviewCountsItems ? 1 : 0;
        // The lengths of all texts go into one list, so the final median is over every point of
        // the set. A text with many points weighs more than one with few.
        lengths += s.pointLengths;
        // min_element returns the end of an empty list, which must not be read, so a note without
        // points shows 0 for both ends of the range.
        const int shortest = s.pointLengths.isEmpty()
                                 ? 0
                                 : *std::min_element(s.pointLengths.begin(), s.pointLengths.end());
        const int longest = s.pointLengths.isEmpty()
                                ? 0
                                : *std::max_element(s.pointLengths.begin(), s.pointLengths.end());
        std::printf("%-28s %-36s %5s %3d/%-3d %3d/%-3d %2d/%-2d %4d %7.1f %2d-%-2d\n",
                    qPrintable(t.name),
                    qPrintable(QStringLiteral("\"") + note.title + QLatin1Char('"')),
                    s.titleNamesSubject ? "yes" : "NO", s.actionsWithOwner, s.actions,
                    s.deadlinesFound, s.deadlines, s.decisionsFound, s.decisions, s.metaPoints,
                    NoteScore::median(s.pointLengths), shortest, longest);
        if (!s.missing.isEmpty())
            std::printf("    missing: %s\n", qPrintable(s.missing.join(QStringLiteral(", "))));
        if (!s.meta.isEmpty())
            std::printf("    meta kept: %s\n", qPrintable(s.meta.join(QStringLiteral(" | "))));
        // Checked here and not on the sums, so the row of each text decides. A text without
        // decisions compares 0 with 0 and passes.
        ok = ok && s.decisionsFound == s.decisions;
    }
    // A set without action items counts as fully met instead of dividing by zero. 38 of 40 with
    // their owner give 0.95 and pass; 37 of 40 give 0.925 and fail.
    const double ownerShare = actions ? double(withOwner) / actions : 1.0;
    const double med = NoteScore::median(lengths);
    std::printf("titles naming the subject %d/%lld; action items with owner %d/%d (%.0f %%); "
                "deadlines %d/%d; meta points %d; points outside 2-12 words %d of %lld, median "
                "%.1f; headings over 4 words %d; action items repeated %d; overviews counting "
                "items %d\n",
                titles, (long long)set.size(), withOwner, actions, 100 * ownerShare, deadlinesFound,
                deadlines, meta, outOfShape, (long long)lengths.size(), med, headings, repeated,
                counting);
    // One title may miss its subject: 19 of 20 pass. The other counts must be exactly zero, so a
    // single point outside the word range fails the set. Deadlines are only printed and do not
    // affect the result.
    return ok && titles >= set.size() - 1 && ownerShare >= 0.95 && meta == 0 && outOfShape == 0 &&
           med <= 8 && headings == 0 && repeated == 0 && counting == 0;
}

// Works in two passes over the same pairs of text and voice. The first picks up kept transcripts
// and has espeak-ng speak the rest, the second writes and scores the notes. Between them, all new
// recordings are transcribed in one go. An empty `cacheDir` turns off both reading and keeping.
bool noteSetSpoken(const QString &cacheDir) {
    const auto model = SpeechModels().model(QStringLiteral("en-US"));
    if (!model || !model->complete) {
        std::fprintf(stderr, "the pocketsphinx-en-us model is not installed\n");
        return false;
    }
    // The second pass counts to 2 and finds a transcript at i * 2 + v, so a voice added here needs
    // both of those changed as well.
    static const Voice spokenVoices[] = {{"en-us+klatt", 130}, {"en-us", 130}};
    QTemporaryDir tmp;
    const QList<NoteText> set = noteSet();
    QStringList paths;
    QList<QString> cached;
    for (const NoteText &t : set)
        for (const Voice &v : spokenVoices) {
            const QString base =
                QStringLiteral("%1-%2-%3").arg(t.name, QLatin1String(v.name)).arg(v.wordsPerMinute);
            // The name must be built exactly like the one written in the second pass, or kept
            // transcripts are never found again.
            QFile heardFile(QDir(cacheDir).filePath(base + QStringLiteral(".heard.txt")));
            // A kept transcript is taken as it stands and is not compared with the text or the
            // model. After a change to either, its file has to be deleted to have the text heard
            // anew.
            if (!cacheDir.isEmpty() && heardFile.open(QIODevice::ReadOnly)) {
                cached.append(QString::fromUtf8(heardFile.readAll()));
                continue;
            }
            // Holds the place of a recording still to be heard, so that `cached` has one entry per
            // text and voice and the index stays right.
            cached.append(QString());
            const QString wav = tmp.filePath(base + QStringLiteral(".wav"));
            QProcess espeak;
            espeak.start(QStringLiteral("espeak-ng"),
                         {QStringLiteral("-v"), QLatin1String(v.name), QStringLiteral("-s"),
                          QString::number(v.wordsPerMinute), QStringLiteral("-w"), wav, t.text});
            if (!espeak.waitForFinished(120000) || espeak.exitCode() != 0) {
                std::fprintf(stderr, "espeak-ng failed\n");
                return false;
            }
            paths.append(wav);
        }
    QList<Heard> fresh;
    if (!paths.isEmpty())
        fresh = transcribe(paths, *model);
    std::printf("\n%-40s %5s %7s %-36s %s\n", "spoken note text", "WER", "actions", "title",
                "words not said");
    int actions = 0, found = 0, madeUp = 0, named = 0;
    // `fresh` holds only the new recordings, in the order they were spoken, so it needs a counter
    // of its own. If both voices of the first text were kept and the second text is new, i = 1 and
    // v = 0 look at cached[2] but take fresh[0].
    qsizetype next = 0;
    for (qsizetype i = 0; i < set.size(); ++i)
        for (qsizetype v = 0; v < 2; ++v) {
            const NoteText &t = set[i];
            const Voice &voice = spokenVoices[v];
            QString heard = cached[i * 2 + v];
            if (heard.isEmpty()) {
                const Heard &h = fresh[next++];
                if (h.failed)
                    return false;
                heard = h.transcript;
                // Written only for newly heard recordings. If the file cannot be opened, the run
                // goes on, and the recording is simply made again next time.
                if (!cacheDir.isEmpty()) {
                    QDir().mkpath(cacheDir);
                    QFile out(QDir(cacheDir).filePath(QStringLiteral("%1-%2-%3.heard.txt")
                                                          .arg(t.name, QLatin1String(voice.name))
                                                          .arg(voice.wordsPerMinute)));
                    if (out.open(QIODevice::WriteOnly))
                        out.write(heard.toUtf8());
                }
            }
            const GenMindMap note = write(heard);
            if (qEnvironmentVariableIsSet("QUILLORY_BENCH_SHOW"))
                std::printf("%s\n", qPrintable(NoteScore::shown(note)));
            const NoteScore::Score s = NoteScore::score(note, t.expected);
            // Compared with the text as written, not with what was heard. A word the recognizer
            // misheard and the note then put in its title therefore counts as not said.
            const QStringList notSaid = NoteScore::wordsNotIn(note.title, t.text);
            actions += s.actions;
            found += s.actionsFound;
            // Counts titles, not words: a title with three such words adds 1.
            madeUp += notSaid.isEmpty() ? 0 : 1;
            named += s.titleNamesSubject ? 1 : 0;
            const QString label = t.name + QLatin1Char(' ') + QLatin1String(voice.name);
            std::printf("%-40s %4.0f%% %3d/%-3d %-36s %s\n", qPrintable(label),
                        100 * wordErrorRate(plainWords(t.text), plainWords(heard)), s.actionsFound,
                        s.actions, qPrintable(QStringLiteral("\"") + note.title + QLatin1Char('"')),
                        qPrintable(notSaid.join(QLatin1Char(' '))));
            std::fflush(stdout);
        }
    // The share is taken over all texts and both voices together, so a voice that is heard well
    // can make up for the other. Without any expected action items it is 1.
    const double share = actions ? double(found) / actions : 1.0;
    std::printf("spoken: action items found %d/%d (%.0f %%); titles naming the subject %d/%lld; "
                "titles with words not said %d\n",
                found, actions, 100 * share, named, (long long)set.size() * 2, madeUp);
    // How many titles name the subject is printed but not judged for spoken texts, unlike in
    // noteSetTyped.
    return share >= 0.5 && madeUp == 0;
}

} // namespace

// The exit code is 0 only when every goal of the chosen parts is met, so a script can act on it. A
// second argument is read only after "notes-spoken".
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool ok = true;
    if (only == QLatin1String("notes"))
        ok = noteSetTyped();
    else if (only == QLatin1String("notes-spoken"))
        ok = noteSetSpoken(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    else {
        // Without an argument, neither this test nor the next excludes anything, so both halves
        // run. The note set is skipped when the transcripts before it miss a goal.
        if (only != QLatin1String("spoken"))
            ok = typedInputs() && noteSetTyped();
        // `ok` stands last on purpose: placed first, a missed typed goal would keep the spoken
        // parts from running at all. The full run passes no folder, so it always listens anew.
        if (only != QLatin1String("typed"))
            ok = spokenInputs() && noteSetSpoken(QString()) && ok;
    }
    std::printf(ok ? "all goals met\n" : "goals NOT met\n");
    return ok ? 0 : 1;
}
