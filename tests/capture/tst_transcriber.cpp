/*
 * Tests the transcriber, first against a scripted recognizer and then against the real one and the
 * command-line tool. A test sets up a Script inside FakeSpeech, starts a run through transcribe or
 * transcribed, and reads the result from an Outcome shared with the running coroutine. The
 * scripted analyzer posts its signals to the event loop, so nothing it sends arrives until the
 * test waits. What the transcriber asked of the fake ends up in Calls, which the fake owns so that
 * it can be read after the run. Media files are made once before all tests, and the settings are
 * cleared before each one.
 */
#include "MediaFixtures.h"
#include "TestMain.h"
#include "capture/Transcriber.h"
#include "platform/settings/UserDefaults.h"
#include "platform/speech/SpeechBackend.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// What a transcription ended with, recorded while the test waits.
struct Outcome {
    // The waiting tests poll this flag; text and error are settled once it is true.
    bool done = false;
    QString text;
    // Empty after a success, so a test can tell an empty transcript from a failed run.
    std::optional<Failure> error;
    QList<double> progress;
    // Counts progress reports that come after the task has ended; a correct run leaves it at 0.
    int progressAfterDone = 0;
};

// Takes the task and the outcome by value so that both live in the coroutine frame. Callers drop
// the returned task, so the shared outcome is their only view of how the run went.
QCoro::Task<> record(QCoro::Task<QString> task, std::shared_ptr<Outcome> outcome) {
    try {
        outcome->text = co_await std::move(task);
    } catch (const Failure &error) {
        // Only Failure is turned into an outcome. Another exception type would skip the last line,
        // leave done false and show up as a timeout in the waiting test.
        outcome->error = error;
    }
    // Set last, so that whoever sees done can already read the text or the error.
    outcome->done = true;
}

// A recognizer that plays a script: the results it delivers while
// analysing, how the analysis ends, and what finalizing adds.
struct Script {
    // Queued in list order ahead of the signal that ends the analysis.
    QList<SpeechResult> during;
    // Sent together with last when the analysis returns. With false, the test expects the
    // transcriber to cancel the analyzer instead of finalizing it.
    bool hasSamples = true;
    double last = 1;
    // When set, the analysis ends with this error instead of returning. holdAnalysis is tested
    // first and wins over it.
    std::optional<SpeechError> analysisFails;
    bool holdAnalysis = false; // never returns: the file is "long"
    // Delivered only if the transcriber finalizes, so a run with hasSamples false never sees
    // these.
    QList<SpeechResult> onFinalize;
    // When set, finalizing sends neither finalized nor resultsEnded; the results then end only
    // through a cancel.
    std::optional<SpeechError> finalizeFails;
};

// What the transcriber did with the fake. The analyzer writes to it through a reference, so it
// stays readable after the analyzer is gone.
struct Calls {
    QStringList asked; // supportedLocale questions, in order
    // Stays empty as long as no analyzer was requested, which is how tests see that a run stopped
    // early.
    QString analyzerLocale;
    bool cancelled = false;
    bool finalized = false;
};

// Turns a Script into signals. Each one is a queued call on this object, so they arrive in the
// order they were posted and never from inside the call that caused them.
class ScriptedAnalyzer : public SpeechAnalyzer {
public:
    // The script is the analyzer's own copy, but calls is a reference: the FakeSpeech that holds
    // it must outlive the analyzer.
    ScriptedAnalyzer(Script script, Calls &calls) : m_script(std::move(script)), m_calls(calls) {}

    // Ignores the path and returns before any signal goes out.
    void analyzeSequence(const QString &) override {
        // Each queued call holds its own copy of the result, because it runs after this loop has
        // ended.
        for (const SpeechResult &r : m_script.during)
            later([this, r] { emit result(r); });
        // The results above are still delivered, but no end follows, so the run can finish only by
        // being cancelled.
        if (m_script.holdAnalysis)
            return;
        // The analysis ends in exactly one way: failed or returned.
        if (m_script.analysisFails)
            later([this] { emit analysisFailed(*m_script.analysisFails); });
        else
            later([this] { emit analysisReturned(m_script.hasSamples, m_script.last); });
    }
    // Ignores the time it is given and plays the second half of the script.
    void finalizeAndFinish(double) override {
        // Noted at the call itself, not when the queued signals run.
        m_calls.finalized = true;
        for (const SpeechResult &r : m_script.onFinalize)
            later([this, r] { emit result(r); });
        // The failure is queued behind the extra results, so those still arrive first.
        if (m_script.finalizeFails) {
            later([this] { emit finalizeFailed(*m_script.finalizeFails); });
        } else {
            // Both signals leave from one queued call, finalized before resultsEnded, and after
            // all results queued above.
            later([this] {
                emit finalized();
                emit resultsEnded();
            });
        }
    }
    // Silences everything that is still queued, then reports the end of the results. After a
    // cancel during analysis, resultsEnded is therefore the one signal that still arrives.
    void cancelAndFinishNow() override {
        m_calls.cancelled = true;
        m_stopped = true;
        // Posted directly because later would drop it now that m_stopped is set.
        QMetaObject::invokeMethod(
            this, [this] { emit resultsEnded(); }, Qt::QueuedConnection);
    }

private:
    // Tests the flag when the call runs, not when it is queued; that is what lets a cancel silence
    // signals already waiting. With this object as the context, Qt also discards the call if the
    // analyzer is destroyed first.
    void later(std::function<void()> f) {
        QMetaObject::invokeMethod(
            this,
            [this, f] {
                if (!m_stopped)
                    f();
            },
            Qt::QueuedConnection);
    }
    Script m_script;
    Calls &m_calls;
    // Never reset, so an analyzer serves one run.
    bool m_stopped = false;
};

// A backend whose answers come from its public fields. Set them before starting a run: the script
// is copied when the analyzer is made, and later changes do not reach it.
class FakeSpeech : public SpeechBackend {
public:
    QStringList supported{QStringLiteral("en-US")};
    // True makes every locale look as if its model still had to be installed.
    bool modelMissing = false;
    Script script;
    Calls calls;

    QStringList supportedLocales() override { return supported; }
    // Records the question even when the answer is no, so asked shows the whole search. The match
    // is exact and case-sensitive: with the default list, "en" finds nothing.
    std::optional<QString> supportedLocale(const QString &equivalentTo) override {
        calls.asked.append(equivalentTo);
        if (supported.contains(equivalentTo))
            return equivalentTo;
        return std::nullopt;
    }
    // An empty result means that nothing needs installing. Otherwise the request names the model
    // after the lower-cased locale: "en-US" gives "pocketsphinx-en-us", the name that the
    // missing-model test looks for in the message.
    std::optional<SpeechModels::AssetInstallationRequest>
    assetInstallationRequest(const QString &locale) override {
        if (!modelMissing)
            return std::nullopt;
        return SpeechModels::AssetInstallationRequest{locale, QStringLiteral("pocketsphinx-") +
                                                                  locale.toLower()};
    }
    std::unique_ptr<SpeechAnalyzer> makeAnalyzer(const QString &locale) override {
        calls.analyzerLocale = locale;
        return std::make_unique<ScriptedAnalyzer>(script, calls);
    }
};

// A final result starting at 0 and ending at the given second. The name is legal because final is
// a keyword only in certain positions.
SpeechResult final(const QString &text, double end) {
    return {true, text, 0, end};
}
// Its text would turn up in the transcript if partial results were wrongly collected.
SpeechResult partial(double end) {
    return {false, QStringLiteral("ignored"), 0, end};
}

// Lower-cases and deletes everything except a to z, apostrophes and spaces, then splits at spaces.
// Deleted characters leave no gap, so "well-known" becomes one word, "wellknown".
QStringList words(const QString &text) {
    return text.toLower()
        .remove(QRegularExpression(QStringLiteral("[^a-z' ]")))
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Word-level edit distance divided by the length of the reference, computed with two rows of the
// usual table. Reference "a b c" heard as "a c" needs one edit, giving 1/3. The reference must not
// be empty, and many extra words can push the rate above 1.
double wordErrorRate(const QStringList &reference, const QStringList &heard) {
    std::vector<int> previous(heard.size() + 1), current(heard.size() + 1);
    // Against an empty reference, j heard words cost j insertions.
    for (qsizetype j = 0; j <= heard.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= reference.size(); ++i) {
        // With nothing heard, i reference words cost i deletions.
        current[0] = int(i);
        // The candidates are a match or substitution from the diagonal, a missed reference word
        // from the row above, and an extra heard word from the left.
        for (qsizetype j = 1; j <= heard.size(); ++j)
            current[j] = std::min({previous[j - 1] + (reference[i - 1] == heard[j - 1] ? 0 : 1),
                                   previous[j] + 1, current[j - 1] + 1});
        // The finished row becomes previous, which is why the result is read from there after the
        // loop.
        std::swap(previous, current);
    }
    return double(previous[heard.size()]) / double(reference.size());
}

// Both the text spoken into the test audio and the reference it is scored against. The tool test
// also searches for "weather today", so changing the second sentence affects it.
const QStringList spokenSentences = {
    QStringLiteral("This is a test of speech recognition."),
    QStringLiteral("The weather today is very nice."),
    QStringLiteral("We need to finish the report before the end of the month."),
    QStringLiteral("The next step is to test the payment system with real customers."),
};

// The words that carry the meaning (four letters or more).
QStringList contentWords(const QStringList &all) {
    QStringList content;
    // Repeated words count once: "test" occurs in two sentences but is kept a single time, which
    // leaves 20 words for the sentences above.
    for (const QString &w : all)
        if (w.size() >= 4 && !content.contains(w))
            content << w;
    return content;
}

} // namespace

using LanguageList = QList<SpeechLanguage>;

class TestTranscriber : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // One second of silence, so a scripted end time equals the expected progress: 0.4 s of 1 s is
    // 0.4.
    QString m_oneSecond;
    // A sound file of length zero, for the case where no fraction can be computed.
    QString m_empty;
    QString m_speech;

    // Starts a run and returns without waiting for its end, so a test can act in the middle. A
    // null speech leaves the choice of backend to the transcriber; a given one must live until the
    // run is done.
    std::shared_ptr<Outcome> transcribe(const QString &path, SpeechBackend *speech,
                                        CancelToken token = {}) {
        auto outcome = std::make_shared<Outcome>();
        // Holds the outcome by shared pointer, so a late report still has somewhere to write.
        auto progress = [outcome](double f) {
            outcome->progress.append(f);
            // A late report is kept in the list as well as counted.
            if (outcome->done)
                ++outcome->progressAfterDone;
        };
        if (speech)
            record(Transcriber::transcribeFile(path, progress, token, *speech), outcome);
        else
            record(Transcriber::transcribeFile(path, progress, token), outcome);
        return outcome;
    }

    // Runs to the end, with up to two minutes for real recognition. A timeout aborts the whole
    // program, because returning would destroy the caller's fake while the run might still be
    // using it.
    std::shared_ptr<Outcome> transcribed(const QString &path, SpeechBackend *speech) {
        auto outcome = transcribe(path, speech);
        if (!QTest::qWaitFor([&] { return outcome->done; }, 120000))
            qFatal("the transcription never ended");
        QTest::qWait(20); // anything still queued would show up now
        return outcome;
    }

private slots:
    // If a step here fails, Qt Test runs none of the test functions, so they can rely on the three
    // files.
    void initTestCase() {
        m_oneSecond = m_dir.filePath(QStringLiteral("one.wav"));
        m_empty = m_dir.filePath(QStringLiteral("empty.wav"));
        m_speech = m_dir.filePath(QStringLiteral("speech.wav"));
        QString error;
        QVERIFY2(
            MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"),
                                   QStringLiteral("-i"), QStringLiteral("anullsrc=r=16000:cl=mono"),
                                   QStringLiteral("-t"), QStringLiteral("1"), m_oneSecond},
                                  &error),
            qPrintable(error));
        // The same silent source cut to zero seconds.
        QVERIFY2(
            MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"),
                                   QStringLiteral("-i"), QStringLiteral("anullsrc=r=16000:cl=mono"),
                                   QStringLiteral("-t"), QStringLiteral("0"), m_empty},
                                  &error),
            qPrintable(error));
        QVERIFY2(MediaFixtures::speakSentences(spokenSentences, m_speech, &error),
                 qPrintable(error));
    }
    // Qt Test calls this before every data row too, so a language saved by one row cannot leak
    // into the next.
    void init() { UserDefaults::shared().clear(); }

    // The collector's rules, with a scripted recognizer.
    void collectsFinalResultsAndProgress_data() {
        // A keyword rather than a path: "one" selects the one-second file, and anything else the
        // empty one.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<SpeechResult>>("during");
        QTest::addColumn<QList<SpeechResult>>("onFinalize");
        QTest::addColumn<bool>("hasSamples");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("progress");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // The pieces join to " hello world" and lose only the leading space. One result comes
        // before finalizing and one after, so both stages must feed the same text.
        QTest::newRow("leading spaces keep words apart")
            << QStringLiteral("one") << QList{final(QStringLiteral(" hello"), 0.4)}
            << QList{final(QStringLiteral(" world"), 0.9)} << true << "hello world"
            << QList<double>{0.4, 0.9};
        // No separator is added between results. Both end at 0.5, and the repeated progress value
        // is reported twice.
        QTest::newRow("texts without spaces run together")
            << QStringLiteral("one")
            << QList{final(QStringLiteral("a"), 0.5), final(QStringLiteral("b"), 0.5)}
            << QList<SpeechResult>{} << true << "ab" << QList<double>{0.5, 0.5};
        // Joined, the text has two spaces between the letters, one from each piece, and both
        // survive the trimming.
        QTest::newRow("only the ends are trimmed")
            << QStringLiteral("one")
            << QList{final(QStringLiteral("\n a "), 0.1), final(QStringLiteral(" b\u2028\t"), 0.2)}
            << QList<SpeechResult>{} << true << "a  b" << QList<double>{0.1, 0.2};
        // Progress may step back from 0.6 to 0.3, since each result reports its own end time.
        QTest::newRow("partials move progress only, not forced to grow")
            << QStringLiteral("one") << QList{partial(0.6), final(QStringLiteral(" yes"), 0.3)}
            << QList<SpeechResult>{} << true << "yes" << QList<double>{0.6, 0.3};
        // 2.5 is capped to 1 and -1 raised to 0, while NaN and infinity produce no report at all,
        // hence two values from four results.
        QTest::newRow("past the end, negative, not finite")
            << "one" << QList{partial(2.5), partial(-1), partial(nan), partial(inf)}
            << QList<SpeechResult>{} << true << "" << QList<double>{1, 0};
        // Without a duration even the partial at 0.5 reports nothing, but the final text still
        // counts.
        QTest::newRow("duration 0: no progress, text still kept")
            << QStringLiteral("empty") << QList{final(QStringLiteral(" x"), 0.0), partial(0.5)}
            << QList<SpeechResult>{} << false << "x" << QList<double>{};
        QTest::newRow("no final result is an empty success")
            << "one" << QList{partial(0.5)} << QList<SpeechResult>{} << true << ""
            << QList<double>{0.5};
    }
    void collectsFinalResultsAndProgress() {
        QFETCH(QString, file);
        QFETCH(QList<SpeechResult>, during);
        QFETCH(QList<SpeechResult>, onFinalize);
        QFETCH(bool, hasSamples);
        QFETCH(QString, text);
        QFETCH(QList<double>, progress);
        FakeSpeech speech;
        speech.script.during = during;
        speech.script.onFinalize = onFinalize;
        speech.script.hasSamples = hasSamples;
        const auto outcome =
            transcribed(file == QStringLiteral("one") ? m_oneSecond : m_empty, &speech);
        QVERIFY2(!outcome->error, outcome->error ? qPrintable(outcome->error->description()) : "");
        QCOMPARE(outcome->text, text);
        QCOMPARE(outcome->progress, progress);
        // transcribed has kept the event loop running for a moment after the end, so a late report
        // would have been counted by now.
        QCOMPARE(outcome->progressAfterDone, 0);
        // No last sample time: cancelled and finished instead of finalized.
        QCOMPARE(speech.calls.finalized, hasSamples);
        // Exactly one of the two ways to finish is used.
        QCOMPARE(speech.calls.cancelled, !hasSamples);
    }

    void cancellationMidFileEndsWithNoText() {
        FakeSpeech speech;
        // A final result is delivered before the cancel, so the empty text checked below means
        // that collected words are dropped.
        speech.script.during = {final(QStringLiteral(" some words"), 0.3)};
        speech.script.holdAnalysis = true;
        // The run gets a copy of this token, and the test relies on cancelling the one reaching
        // the other.
        CancelToken token;
        const auto outcome = transcribe(m_oneSecond, &speech, token);
        // Waiting for the first progress makes sure that the analysis is under way before it is
        // cancelled.
        QVERIFY(QTest::qWaitFor([&] { return !outcome->progress.isEmpty(); }, 5000));
        token.cancel();
        QVERIFY(QTest::qWaitFor([&] { return outcome->done; }, 5000));
        QVERIFY(outcome->error.has_value());
        // A cancel ends the task with a Failure that isCancellation recognizes, not with an empty
        // success.
        QVERIFY(isCancellation(*outcome->error));
        QCOMPARE(outcome->text, QString());
        QVERIFY(speech.calls.cancelled);
        QVERIFY(!speech.calls.finalized);
    }

    void passesOnFailuresOfTheAnalysis_data() {
        QTest::addColumn<bool>("inFinalize");
        QTest::newRow("analysis") << false;
        QTest::newRow("finalizing") << true;
    }
    void passesOnFailuresOfTheAnalysis() {
        QFETCH(bool, inFinalize);
        FakeSpeech speech;
        // Text that arrived before the failure must not be returned as a partial transcript.
        speech.script.during = {final(QStringLiteral(" partial text"), 0.5)};
        // The two script fields have the same type, so the conditional below refers to the field
        // itself and the assignment lands in the chosen one.
        const SpeechError error{
            SpeechError::Kind::RecognitionFailed, QStringLiteral("It broke."), {}};
        (inFinalize ? speech.script.finalizeFails : speech.script.analysisFails) = error;
        const auto outcome = transcribed(m_oneSecond, &speech);
        QVERIFY(outcome->error.has_value());
        QCOMPARE(outcome->error->domain(), QString(QStringLiteral("Speech")));
        QCOMPARE(outcome->error->description(), QString(QStringLiteral("It broke.")));
        QCOMPARE(outcome->text, QString());
        // The analyzer is cancelled after either failure, even when finalizing had already begun.
        QVERIFY(speech.calls.cancelled);
    }

    // The language: saved choice, else the system's, else US English; each
    // asked only when needed. The test's system locale is US English or C.
    void choosesTheLanguage_data() {
        QTest::addColumn<std::optional<QString>>("saved");
        QTest::addColumn<QStringList>("supported");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("used");
        const QString system = QStringLiteral("en-US");
        // The saved language is accepted at once, so the system's is never asked for.
        QTest::newRow("saved and supported")
            << std::optional<QString>(QStringLiteral("de-DE"))
            << QStringList{QStringLiteral("de-DE"), QStringLiteral("en-US")}
            << QStringList{QStringLiteral("de-DE")} << QStringLiteral("de-DE");
        // The empty string is not passed to the backend as a question.
        QTest::newRow("empty counts as absent")
            << std::optional<QString>(QStringLiteral("")) << QStringList{QStringLiteral("en-US")}
            << QStringList{system} << QStringLiteral("en-US");
        QTest::newRow("absent") << std::optional<QString>() << QStringList{QStringLiteral("en-US")}
                                << QStringList{system} << "en-US";
        QTest::newRow("saved unsupported")
            << std::optional<QString>(QStringLiteral("fr-FR"))
            << QStringList{QStringLiteral("en-US")} << QStringList{QStringLiteral("fr-FR"), system}
            << QStringLiteral("en-US");
        // "en-US" is asked twice, once as the system's language and once as the last resort. With
        // no match, no analyzer is made and the used locale stays empty.
        QTest::newRow("nothing supported")
            << std::optional<QString>(QStringLiteral("fr-FR"))
            << QStringList{QStringLiteral("de-DE")}
            << QStringList{QStringLiteral("fr-FR"), system, QStringLiteral("en-US")}
            << QStringLiteral("");
    }
    void choosesTheLanguage() {
        QFETCH(std::optional<QString>, saved);
        QFETCH(QStringList, supported);
        QFETCH(QStringList, asked);
        QFETCH(QString, used);
        // An absent choice leaves the key unset, which differs from the row that stores an empty
        // string.
        if (saved)
            UserDefaults::shared().setValue(QStringLiteral("speechLanguage"), *saved);
        FakeSpeech speech;
        speech.supported = supported;
        speech.script.during = {final(QStringLiteral(" ok"), 1)};
        const auto outcome = transcribed(m_oneSecond, &speech);
        // Compares the order and number of questions, so a needless extra one fails too.
        QCOMPARE(speech.calls.asked, asked);
        QCOMPARE(speech.calls.analyzerLocale, used);
        if (used.isEmpty()) {
            QVERIFY(outcome->error.has_value());
            QCOMPARE(outcome->error->domain(), QString(TranscriberError::Domain));
            QCOMPARE(
                outcome->error->description(),
                QString(QStringLiteral("Speech transcription isn't available for your computer's "
                                       "language.")));
        } else {
            QCOMPARE(outcome->text, QString(QStringLiteral("ok")));
        }
    }

    void missingModelAndUnreadableFileFail() {
        FakeSpeech speech;
        speech.modelMissing = true;
        auto outcome = transcribed(m_oneSecond, &speech);
        QVERIFY(outcome->error.has_value());
        QVERIFY(outcome->error->description().contains(
            QStringLiteral("\u201Cpocketsphinx-en-us\u201D")));
        // The missing model stops the run before an analyzer is requested.
        QVERIFY(speech.calls.analyzerLocale.isEmpty());

        // A fresh fake, since the first one still reports its model as missing.
        FakeSpeech other;
        outcome = transcribed(m_dir.filePath(QStringLiteral("missing.m4a")), &other);
        QVERIFY(outcome->error.has_value());
        QCOMPARE(outcome->error->domain(), QString(QStringLiteral("Audio")));
        QCOMPARE(outcome->error->description(),
                 QString(QStringLiteral(
                     "\u201Cmissing.m4a\u201D couldn\u2019t be read: No such file or directory.")));
    }

    // Covers a name from the system, the special name for "mul-IN", and an unknown code, "qqq",
    // that serves as its own name.
    void listsLanguagesSortedByName() {
        FakeSpeech speech;
        speech.supported = {QStringLiteral("fr-FR"), QStringLiteral("mul-IN"),
                            QStringLiteral("en-US"), QStringLiteral("qqq")};
        LanguageList languages;
        bool done = false;
        // The captures live in this lambda object, not in the coroutine frame, so it has to stay a
        // named variable that outlives each call. A temporary would leave the references dangling
        // after the first suspension.
        auto list = [&]() -> QCoro::Task<> {
            languages = co_await Transcriber::speechLanguages(speech);
            done = true;
        };
        list();
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        QCOMPARE(languages,
                 (LanguageList{{QStringLiteral("en-US"), QStringLiteral("English (United States)")},
                               {QStringLiteral("fr-FR"), QStringLiteral("French (France)")},
                               {QStringLiteral("mul-IN"),
                                QStringLiteral("Mixed Indian languages (e.g. Hindi + English)")},
                               {QStringLiteral("qqq"), QStringLiteral("qqq")}}));

        speech.supported.clear();
        // Must be cleared before the second call, or the wait would end at once on the old value.
        done = false;
        list();
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        QVERIFY(languages.isEmpty());
    }

    // The ids give the input order. É sorts after "zeta", so names are compared composed: split
    // into E plus accent, it would land between "Alpha" and "Zeta". The last entry sorts by its
    // code point; its first UTF-16 unit, D83D, would put it before FB01.
    void sortsByScalarValuesAfterNormalisation() {
        LanguageList list{{QStringLiteral("1"), QStringLiteral("zeta")},
                          {QStringLiteral("2"), QStringLiteral("\u4E2D\u6587")},
                          {QStringLiteral("3"), QStringLiteral("\u00C9mile")},
                          {QStringLiteral("4"), QStringLiteral("Zeta")},
                          {QStringLiteral("5"), QStringLiteral("alpha")},
                          {QStringLiteral("6"), QStringLiteral("E\u0301mile")},
                          {QStringLiteral("7"), QStringLiteral("Alpha")},
                          {QStringLiteral("8"), QStringLiteral("\uFB01")},
                          {QStringLiteral("9"), QStringLiteral("\U0001F600")}};
        Transcriber::sortByName(list);
        QStringList ids;
        for (const auto &l : list)
            ids << l.id;
        // Upper-case basic Latin, then lower-case, then accented and other
        // scripts; composed and decomposed É are equal and keep their order;
        // a character beyond the basic plane sorts after U+FB01.
        QCOMPARE(ids, (QStringList{QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("5"),
                                   QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"),
                                   QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("9")}));
    }

    void namesTheCurrentLanguage_data() {
        QTest::addColumn<std::optional<QString>>("saved");
        QTest::addColumn<std::optional<QString>>("savedLanguage");
        QTest::addColumn<QString>("name");
        QTest::newRow("mixed Indian") << std::optional<QString>(QStringLiteral("mul-IN"))
                                      << std::optional<QString>(QStringLiteral("mul-IN"))
                                      << "Mixed Indian languages (e.g. Hindi + English)";
        // The name is found without asking a backend whether the language is supported.
        QTest::newRow("unsupported still named")
            << std::optional<QString>(QStringLiteral("fr-CA"))
            << std::optional<QString>(QStringLiteral("fr-CA")) << "French (Canada)";
        QTest::newRow("unknown to the system")
            << std::optional<QString>(QStringLiteral("qqq-ZZ"))
            << std::optional<QString>(QStringLiteral("qqq-ZZ")) << QStringLiteral("qqq-ZZ");
        // The spaces make it an unknown code, which is returned unchanged.
        QTest::newRow("not trimmed")
            << std::optional<QString>(QStringLiteral(" en "))
            << std::optional<QString>(QStringLiteral(" en ")) << QStringLiteral(" en ");
        // An empty stored value reads back as no saved language at all.
        QTest::newRow("empty means the system's")
            << std::optional<QString>(QStringLiteral("")) << std::optional<QString>()
            << QStringLiteral("English (United States)");
        QTest::newRow("absent means the system's")
            << std::optional<QString>() << std::optional<QString>() << "English (United States)";
    }
    void namesTheCurrentLanguage() {
        QFETCH(std::optional<QString>, saved);
        QFETCH(std::optional<QString>, savedLanguage);
        QFETCH(QString, name);
        if (saved)
            UserDefaults::shared().setValue(QStringLiteral("speechLanguage"), *saved);
        QCOMPARE(Transcriber::savedLanguage(), savedLanguage);
        QCOMPARE(Transcriber::currentSpeechLanguageName(), name);
    }

    // The real recognizer end to end, on espeak-ng speech in a WAV file and
    // in an MP4 movie with AAC sound.
    void transcribesRealSpeech_data() {
        QTest::addColumn<bool>("movie");
        QTest::newRow("wav") << false;
        QTest::newRow("mp4 with aac") << true;
    }
    void transcribesRealSpeech() {
        QFETCH(bool, movie);
        QString path = m_speech;
        // The movie is made from the same WAV file, so both rows are scored against the same
        // sentences.
        if (movie) {
            path = m_dir.filePath(QStringLiteral("speech.mp4"));
            QString error;
            QVERIFY2(MediaFixtures::movieFrom(m_speech, path, &error), qPrintable(error));
        }
        const auto outcome = transcribed(path, nullptr);
        QVERIFY2(!outcome->error, outcome->error ? qPrintable(outcome->error->description()) : "");
        const double wer =
            wordErrorRate(words(spokenSentences.join(QLatin1Char(' '))), words(outcome->text));
        qInfo("heard: %s\nword error rate %.2f", qPrintable(outcome->text), wer);
        int found = 0;
        const QStringList content = contentWords(words(spokenSentences.join(QLatin1Char(' '))));
        const QStringList heard = words(outcome->text);
        for (const QString &w : content)
            found += heard.contains(w) ? 1 : 0;
        qInfo("content words heard: %d of %d", found, int(content.size()));
        // Measured here: WAV and MP4 alike, word error rate 0.19 (WAV) and 0.22 (MP4),
        // 16 and 17 of 20 content words; the bounds leave room for other builds.
        QVERIFY2(wer <= 0.35, qPrintable(QString::number(wer)));
        // Two thirds in whole numbers: with 20 content words at least 14 must be heard, since 13 *
        // 3 is 39 and the limit is 40.
        QVERIFY(found * 3 >= content.size() * 2);
        QVERIFY(!outcome->progress.isEmpty());
        for (double p : outcome->progress)
            QVERIFY(p >= 0 && p <= 1);
        QCOMPARE(outcome->text, outcome->text.trimmed());
    }

    // Runs the built program as a separate process and checks its printed format: progress lines
    // first, the transcript on the last line.
    void toolPrintsProgressThenTranscript() {
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL), {QStringLiteral("transcribe"), m_speech});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        // Dropping empty parts keeps the final line break from counting as the last line.
        const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 2);
        QVERIFY(lines.first().startsWith(QStringLiteral("progress ")));
        QVERIFY(!lines.last().startsWith(QStringLiteral("progress ")));
        QVERIFY2(lines.last().contains(QStringLiteral("weather today")), qPrintable(lines.last()));

        // The same QProcess can be started again because the first run has finished.
        tool.start(QStringLiteral(QUILLORY_TOOL), {QStringLiteral("languages")});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(tool.readAllStandardOutput().contains("en-US\tEnglish (United States)\n"));
    }

    // The content decides, not the file name: plain text is refused in spite of its .mp3 ending,
    // before any progress is reported.
    void textRenamedAsAudioFails() {
        const QString path = m_dir.filePath(QStringLiteral("notes.mp3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Buy milk. Call the office.\n");
        // Closing flushes the text to disk before the transcriber opens the file.
        f.close();
        const auto outcome = transcribed(path, nullptr);
        QVERIFY(outcome->error.has_value());
        QCOMPARE(outcome->error->domain(), QString(QStringLiteral("Audio")));
        QCOMPARE(
            outcome->error->description(),
            QString(QStringLiteral("\u201Cnotes.mp3\u201D isn\u2019t an audio or movie file.")));
        QVERIFY(outcome->progress.isEmpty());
    }
};

QUILLORY_TEST_MAIN(TestTranscriber)
#include "tst_transcriber.moc"
