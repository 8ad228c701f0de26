/*
 * Runs the speech recognizer over files made on the spot and checks, without sound, the model
 * lookup, language names and text shaping around it. A test that needs recognition hands a path to
 * analyze(), which connects a Run to a fresh analyzer, starts it and turns the event loop until
 * the analysis has returned or failed. It then finalizes or cancels, and waits for the results to
 * end before the Run is judged. The cancel test drives the analyzer by hand, since it has to break
 * in midway.
 */
#include "MediaFixtures.h"
#include "TestMain.h"
#include "platform/speech/LanguageNames.h"
#include "platform/speech/PocketsphinxAnalyzer.h"
#include "platform/speech/SpeechModels.h"
#include "platform/speech/UtteranceText.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Named outright so that the lookup test does not depend on the XDG search. The US English model
// has to be installed in this very folder for that test to pass.
const QString systemModels = QStringLiteral("/usr/share/pocketsphinx/model");

// Everything one analysis reported, in the order it arrived.
struct Run {
    // Interim and final results together; isFinal tells them apart.
    QList<SpeechResult> results;
    bool returned = false;
    bool hasSamples = false;
    // Stays -1 until the analysis returns, then holds the time in seconds that analyze() passes on
    // to finalizeAndFinish().
    double lastSampleTime = -1;
    // Set in place of returned when the analysis breaks off, so a wait for the analysis has to
    // look at both.
    std::optional<SpeechError> failure;
    bool finalized = false;
    bool ended = false;

    // Joins the final pieces without a separator, because each brings its own leading space. Any
    // text returned therefore starts with a space as well, and a run without final results gives
    // an empty string.
    QString finalText() const {
        QString text;
        for (const SpeechResult &r : results)
            if (r.isFinal)
                text += r.text;
        return text;
    }
};

// The lambdas keep a reference to run, so it has to stay in place for as long as signals can
// arrive. Connect before analyzeSequence(), or early signals may go unrecorded.
void record(SpeechAnalyzer &analyzer, Run &run) {
    QObject::connect(&analyzer, &SpeechAnalyzer::result,
                     [&run](const SpeechResult &r) { run.results.append(r); });
    QObject::connect(&analyzer, &SpeechAnalyzer::analysisReturned, [&run](bool has, double t) {
        run.returned = true;
        run.hasSamples = has;
        run.lastSampleTime = t;
    });
    QObject::connect(&analyzer, &SpeechAnalyzer::analysisFailed,
                     [&run](const SpeechError &e) { run.failure = e; });
    QObject::connect(&analyzer, &SpeechAnalyzer::finalized, [&run] { run.finalized = true; });
    QObject::connect(&analyzer, &SpeechAnalyzer::resultsEnded, [&run] { run.ended = true; });
}

// A model can be found and still be incomplete, so both are checked. Either case ends the whole
// program, since no recognition test could run without the model.
SpeechModels::Model englishModel() {
    const auto model = SpeechModels().model(QStringLiteral("en-US"));
    if (!model || !model->complete)
        qFatal("the US English recognizer model (pocketsphinx-en-us) is not installed");
    return *model;
}

} // namespace

// The temporary folder is shared by all the tests and goes away with the object, so file names
// have to differ unless a file is meant to be reused.
class TestSpeech : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // An existing file is reused by its name alone: a second call with the same name but other
    // sentences would get the first call's audio. Failure is fatal here because QVERIFY returns
    // without a value and so cannot be used in a function that returns a string.
    QString spoken(const QString &name, const QStringList &sentences) {
        const QString path = m_dir.filePath(name);
        QString error;
        if (!QFile::exists(path) && !MediaFixtures::speakSentences(sentences, path, &error))
            qFatal("%s", qPrintable(error));
        return path;
    }

    // Analyses a file to its end and finalizes, as the transcriber does.
    Run analyze(const QString &path) {
        PocketsphinxAnalyzer analyzer(englishModel());
        Run run;
        record(analyzer, run);
        analyzer.analyzeSequence(path);
        // The wait keeps the event loop turning, which queued signals need in order to arrive. A
        // failure ends it too, otherwise a bad file would use up the full minute.
        if (!QTest::qWaitFor([&] { return run.returned || run.failure; }, 60000))
            qFatal("the analysis never returned");
        // After a failure there is no last sample time to finalize up to, so the analyzer is
        // cancelled. Both branches have to lead to resultsEnded, which the next wait relies on.
        if (run.failure) {
            analyzer.cancelAndFinishNow();
        } else {
            analyzer.finalizeAndFinish(run.lastSampleTime);
        }
        if (!QTest::qWaitFor([&] { return run.ended; }, 60000))
            qFatal("the results never ended");
        return run;
    }

private slots:
    void findsInstalledModelsAndMatchesLocales() {
        QTemporaryDir root;
        // An empty folder with a locale's name is listed as de-DE although it holds no model,
        // which gives the incomplete case used further down. The folder whose name is no locale
        // has to be passed over.
        QDir(root.path()).mkpath(QStringLiteral("de-de"));
        QDir(root.path()).mkpath(QStringLiteral("not a locale"));
        SpeechModels models({root.path(), systemModels});
        // The whole list is compared, so a further language installed in the system folder would
        // fail this test.
        QCOMPARE(models.supportedLocales(),
                 (QStringList{QStringLiteral("de-DE"), QStringLiteral("en-US")}));

        QCOMPARE(models.supportedLocale(QStringLiteral("en-US")),
                 std::optional<QString>(QStringLiteral("en-US")));
        // Case and the underscore are evened out before matching, and the answer is the model's
        // own spelling, not the caller's.
        QCOMPARE(models.supportedLocale(QStringLiteral("EN_us")),
                 std::optional<QString>(QStringLiteral("en-US")));
        // Without a model for the exact region, one of the same language serves: en-GB and plain
        // en lead to en-US, de-AT to de-DE.
        QCOMPARE(models.supportedLocale(QStringLiteral("en-GB")),
                 std::optional<QString>(QStringLiteral("en-US")));
        QCOMPARE(models.supportedLocale(QStringLiteral("en")),
                 std::optional<QString>(QStringLiteral("en-US")));
        QCOMPARE(models.supportedLocale(QStringLiteral("de-AT")),
                 std::optional<QString>(QStringLiteral("de-DE")));
        // No model shares this language, so there is no answer rather than some default. The same
        // goes for an empty locale.
        QCOMPARE(models.supportedLocale(QStringLiteral("mul-IN")), std::nullopt);
        QCOMPARE(models.supportedLocale(QStringLiteral("")), std::nullopt);

        // Present model: nothing to install. Incomplete one: a request that
        // fails naming the package to install.
        QVERIFY(!models.assetInstallationRequest(QStringLiteral("en-US")).has_value());
        const auto request = models.assetInstallationRequest(QStringLiteral("de-DE"));
        QVERIFY(request.has_value());
        const SpeechError error = request->downloadAndInstall();
        QCOMPARE(error.kind, SpeechError::Kind::ModelMissing);
        QCOMPARE(error.description,
                 QString(QStringLiteral("The speech model for de-DE isn\u2019t installed. "
                                        "Install the package \u201Cpocketsphinx-de-de\u201D "
                                        "and try again.")));

        // The default search goes through the XDG data folders at run time.
        QVERIFY(SpeechModels().supportedLocales().contains(QStringLiteral("en-US")));
        // An explicit empty list means search nowhere; it must not fall back to the default
        // folders.
        QVERIFY(SpeechModels(QStringList{}).supportedLocales().isEmpty());
    }

    void namesLanguagesWithIcu() {
        QCOMPARE(LanguageNames::displayName(QStringLiteral("en-US")),
                 std::optional<QString>(QStringLiteral("English (United States)")));
        QCOMPARE(LanguageNames::displayName(QStringLiteral("fr")),
                 std::optional<QString>(QStringLiteral("French")));
        // This code lies in the range that ISO 639 reserves for local use and has no name. ICU
        // gives back the code itself in such a case, which must not pass for a name.
        QCOMPARE(LanguageNames::displayName(QStringLiteral("qqq")), std::nullopt);
        QCOMPARE(LanguageNames::displayName(QStringLiteral("")), std::nullopt);
    }

    // What the recognizer heard per utterance, shaped into final results and
    // joined as the transcriber joins them.
    void utterancesBecomeSentences_data() {
        QTest::addColumn<QStringList>("utterances");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("transcript");
        QTest::newRow("none") << QStringList{} << QStringLiteral("en-US") << QStringLiteral("");
        // Blank utterances give empty text, without even the leading space, so they leave no trace
        // in the joined transcript.
        QTest::newRow("empty utterance") << QStringList{QStringLiteral(""), QStringLiteral("  ")}
                                         << QStringLiteral("en-US") << QStringLiteral("");
        QTest::newRow("one word") << QStringList{QStringLiteral("hello")} << QStringLiteral("en-US")
                                  << QStringLiteral("Hello.");
        QTest::newRow("one sentence each")
            << QStringList{QStringLiteral("the compost bin is full"),
                           QStringLiteral("we need tomato seeds"), QStringLiteral("okay")}
            << QStringLiteral("en-US")
            << QStringLiteral("The compost bin is full. We need tomato seeds. Okay.");
        QTest::newRow("spaces inside")
            << QStringList{QStringLiteral("  the   leaking  pipe ")} << QStringLiteral("en-US")
            << QStringLiteral("The leaking pipe.");
        QTest::newRow("pronoun I in English")
            << QStringList{QStringLiteral("i think i'll call the plumber"),
                           QStringLiteral("ask him if i'm right")}
            << QStringLiteral("en-US")
            << QStringLiteral("I think I'll call the plumber. Ask him if I'm right.");
        QTest::newRow("no pronoun rule elsewhere")
            << QStringList{QStringLiteral("i libri sono qui")} << QStringLiteral("it-IT")
            << QStringLiteral("I libri sono qui.");
        // Three of the four utterances shape to nothing, so the joined text is just the budget
        // sentence with its one leading space.
        QTest::newRow("hesitation alone is no sentence")
            << QStringList{QStringLiteral("uh"),
                           QStringLiteral("the budget is two hundred dollars"),
                           QStringLiteral("um ah"), QStringLiteral("oh")}
            << QStringLiteral("en-US") << QStringLiteral("The budget is two hundred dollars.");
        QTest::newRow("hesitation inside stays for the cleaner")
            << QStringList{QStringLiteral("um we need soil"), QStringLiteral("the hose uh leaks")}
            << QStringLiteral("en-US") << QStringLiteral("Um we need soil. The hose uh leaks.");
        // The utterance already ends in a mark, so no full stop is added after it.
        QTest::newRow("punctuation kept")
            << QStringList{QStringLiteral("is it ready?")} << QStringLiteral("en-US")
            << QStringLiteral("Is it ready?");
    }
    void utterancesBecomeSentences() {
        QFETCH(QStringList, utterances);
        QFETCH(QString, locale);
        QFETCH(QString, transcript);
        QString joined;
        for (const QString &u : utterances) {
            const QString text = UtteranceText::resultText(u, locale);
            // Each piece is either empty or starts with exactly one space. That is what lets the
            // pieces be joined with nothing in between.
            QVERIFY(text.isEmpty() ||
                    (text.startsWith(QLatin1Char(' ')) && !text.startsWith(QLatin1String("  "))));
            joined += text;
        }
        // Trimming takes off the first piece's leading space: " Hello." becomes "Hello.".
        QCOMPARE(joined.trimmed(), transcript);
    }

    // Fluent speech, as one voice reads a paragraph: the short pause at each
    // full stop ends an utterance, so each sentence is one final result.
    void sentencePausesEndUtterances_data() {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<int>("wordsPerMinute");
        QTest::newRow("klatt 130") << "en-us+klatt" << 130;
        QTest::newRow("klatt 170") << "en-us+klatt" << 170;
        QTest::newRow("en-us 160") << "en-us" << 160;
    }
    void sentencePausesEndUtterances() {
        QFETCH(QString, voice);
        QFETCH(int, wordsPerMinute);
        // Voice and pace are part of the name, so each row has a file of its own.
        const QString path =
            m_dir.filePath(QStringLiteral("fluent-%1-%2.wav").arg(voice).arg(wordsPerMinute));
        QString error;
        // The synthesizer is called directly, since the voice and pace have to be chosen here.
        QVERIFY2(MediaFixtures::run(
                     QStringLiteral("espeak-ng"),
                     {QStringLiteral("-v"), voice, QStringLiteral("-s"),
                      QString::number(wordsPerMinute), QStringLiteral("-w"), path,
                      QStringLiteral("The compost bin is full and it needs turning every week. We "
                                     "want to grow tomatoes along the south fence. There is a "
                                     "leaking pipe under the outside tap. The whole budget for the "
                                     "garden is two hundred dollars.")},
                     &error),
                 qPrintable(error));
        const Run run = analyze(path);
        QVERIFY(!run.failure);
        QStringList finals;
        for (const SpeechResult &r : run.results)
            if (r.isFinal)
                finals.append(r.text);
        // One leading space, a capital and a single full stop at the very end.
        static const QRegularExpression sentence(QStringLiteral("^ [A-Z][^.]*\\.$"));
        for (const QString &f : finals)
            QVERIFY2(sentence.match(f).hasMatch(), qPrintable(f));
        // Four sentences were spoken. A pause that goes unnoticed gives fewer results, a sentence
        // broken in two gives more; the message shows where the cuts fell.
        QVERIFY2(finals.size() == 4, qPrintable(finals.join(QLatin1Char('|'))));
    }

    // Real speech through the real recognizer: results come in order, finals
    // carry their leading space, ranges cover the file, and the words heard
    // include the robust ones.
    void recognizesSpeechInOrderedResults() {
        const QString path = spoken(QStringLiteral("hello.wav"),
                                    {QStringLiteral("Hello world."),
                                     QStringLiteral("This is a test of speech recognition."),
                                     QStringLiteral("The weather today is very nice.")});
        const Run run = analyze(path);
        QVERIFY(!run.failure);
        QVERIFY(run.hasSamples);
        QVERIFY(run.finalized);
        // Looser than the three sentences spoken, because recognition may run two of them
        // together.
        QVERIFY(run.results.size() >= 2);
        double previousEnd = 0;
        int finals = 0;
        for (const SpeechResult &r : run.results) {
            QVERIFY(r.start <= r.end);
            // Ends may stay level or move on, but not go back. Starts are not compared with the
            // result before.
            QVERIFY(r.end >= previousEnd);
            // The small allowance covers rounding in the floating-point times.
            QVERIFY(r.end <= run.lastSampleTime + 1e-9);
            previousEnd = r.end;
            if (r.isFinal) {
                ++finals;
                // The length check rules out a final result that is nothing but its leading space.
                QVERIFY2(r.text.startsWith(QLatin1Char(' ')) && r.text.size() > 1,
                         qPrintable(r.text));
            }
        }
        QVERIFY(finals >= 2);
        // Lower case, since the first word of each sentence arrives capitalized.
        const QString text = run.finalText().toLower();
        qInfo() << "heard:" << text;
        for (const char *word : {"hello", "today", "nice"})
            QVERIFY2(text.contains(QLatin1String(word)), qPrintable(text));
    }

    void handlesSilenceEmptyAndBadFiles() {
        const QString silence = m_dir.filePath(QStringLiteral("silence.wav"));
        QVERIFY(
            MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"),
                                   QStringLiteral("-i"), QStringLiteral("anullsrc=r=16000:cl=mono"),
                                   QStringLiteral("-t"), QStringLiteral("3"), silence}));
        Run run = analyze(silence);
        QVERIFY(!run.failure);
        // Silence still counts as samples: three seconds were read, though no words came out of
        // them.
        QVERIFY(run.hasSamples);
        QCOMPARE(run.lastSampleTime, 3.0);
        QCOMPARE(run.finalText(), QString());

        const QString empty = m_dir.filePath(QStringLiteral("empty.wav"));
        QVERIFY(
            MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"),
                                   QStringLiteral("-i"), QStringLiteral("anullsrc=r=16000:cl=mono"),
                                   QStringLiteral("-t"), QStringLiteral("0"), empty}));
        // A sound file without a single sample is not a failure. The analysis returns as usual and
        // says that it had no samples.
        run = analyze(empty);
        QVERIFY(!run.failure);
        QVERIFY(run.returned);
        QVERIFY(!run.hasSamples);

        // The name says sound but the content is text, so the refusal has to come from reading the
        // file, not from its extension.
        const QString text = m_dir.filePath(QStringLiteral("notes.mp3"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain words, not sound\n");
        f.close();
        run = analyze(text);
        QVERIFY(run.failure.has_value());
        QCOMPARE(run.failure->kind, SpeechError::Kind::AudioFile);
        QCOMPARE(
            run.failure->description,
            QString(QStringLiteral("\u201Cnotes.mp3\u201D isn\u2019t an audio or movie file.")));
        QVERIFY(run.results.isEmpty());
    }

    // A cancel ends the results at once, and nothing arrives after it.
    void cancelStopsAtOnce() {
        // Twelve sentences leave plenty of speech still to come when the first result arrives, so
        // the cancel meets a running analysis.
        const QString path = spoken(
            QStringLiteral("long.wav"),
            QStringList(12, QStringLiteral("One two three four five six seven eight nine ten.")));
        PocketsphinxAnalyzer analyzer(englishModel());
        Run run;
        record(analyzer, run);
        analyzer.analyzeSequence(path);
        QVERIFY(QTest::qWaitFor([&] { return !run.results.isEmpty(); }, 60000));
        analyzer.cancelAndFinishNow();
        // Counted after the cancel with no event loop in between, so a result delivered later
        // would show as a difference.
        const qsizetype seen = run.results.size();
        QVERIFY(QTest::qWaitFor([&] { return run.ended; }, 5000));
        // Keeps the event loop turning a little past the end, to give a late result the chance to
        // show up.
        QTest::qWait(300);
        QCOMPARE(run.results.size(), seen);
        // A cancelled run reports its end but neither a return nor a finalization.
        QVERIFY(!run.returned);
        QVERIFY(!run.finalized);
    }
};

QUILLORY_TEST_MAIN(TestSpeech)
#include "tst_speech.moc"
