/*
 * Transcribes an audio file through a speech backend, and lists, names and sorts the languages for
 * it. A transcription settles on a locale, measures the file, connects to the analyzer's signals
 * and only then starts the analysis. While the coroutine waits for the analysis and then the
 * finalizing, ResultCollector gathers text and reports progress from the same analyzer. Backend
 * errors are turned into Failure before they reach the caller, so a single catch handles errors
 * and cancellation alike.
 */
#include "capture/Transcriber.h"

#include "model/AppSettings.h"
#include "platform/async/Async.h"
#include "platform/audio/AudioDuration.h"
#include "platform/speech/LanguageNames.h"
#include "platform/speech/SpeechBackend.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString mixedIndianId = QStringLiteral("mul-IN");
const QString mixedIndianName = QStringLiteral("Mixed Indian languages (e.g. Hindi + English)");

Failure audioFailure(const AudioError &error) {
    return Failure(QStringLiteral("Audio"), int(error.kind), error.description);
}

// An audio file problem met by the recognizer is reported in the "Audio" domain, the same as one
// met while probing the duration.
Failure speechFailure(const SpeechError &error) {
    if (error.kind == SpeechError::Kind::AudioFile)
        return audioFailure(error.audio);
    return Failure(QStringLiteral("Speech"), int(error.kind), error.description);
}

// The platform's whitespace-and-newline set: Unicode separators (Zs, Zl,
// Zp), tab, U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c) {
    if (c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85)
        return true;
    // A no-break space is a space separator and is trimmed; a zero-width space (U+200B) is a
    // format character and stays.
    const auto category = QChar::category(c);
    return category == QChar::Separator_Space || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// Works on whole code points, so a surrogate pair is never split. For "  hi\n", begin stops at 2
// and end at 4, leaving two characters. If all is whitespace, begin meets end and the result is
// empty.
QString trimmed(const QString &text) {
    const QList<uint> scalars = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = scalars.size();
    while (begin < end && isWhitespaceOrNewline(scalars[begin]))
        ++begin;
    while (end > begin && isWhitespaceOrNewline(scalars[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(scalars.constData() + begin),
                             end - begin);
}

// Collects the text of the final results, and moves the progress with every
// result, until the results end. It runs beside the analysis on the main
// thread and is tied to the caller only through cancel().
class ResultCollector {
public:
    // Both lambdas capture this without a context object, so Qt won't drop them when the collector
    // dies; the destructor has to disconnect them through cancel().
    ResultCollector(SpeechAnalyzer &analyzer, double duration, Transcriber::Progress progress)
        : m_duration(duration), m_progress(std::move(progress)) {
        m_onResult = QObject::connect(&analyzer, &SpeechAnalyzer::result,
                                      [this](const SpeechResult &r) { take(r); });
        m_onEnd = QObject::connect(&analyzer, &SpeechAnalyzer::resultsEnded,
                                   [this] { m_done.resolve(m_text); });
    }
    ~ResultCollector() { cancel(); }

    // Disconnects before failing the completion, so no later signal can add text or call progress.
    // The destructor calls this as well, so fail() also reaches a completion that is already
    // settled, after a normal finish or an earlier cancel().
    void cancel() {
        QObject::disconnect(m_onResult);
        QObject::disconnect(m_onEnd);
        m_done.fail(Failure::cancellation());
    }

    Async::Completion<QString> &result() { return m_done; }

private:
    // Interim results move the progress but add no text; only final ones are appended, in order of
    // arrival.
    void take(const SpeechResult &r) {
        if (r.isFinal)
            m_text += r.text;
        // Guards the division against a zero duration and skips an end time that is not finite.
        // With a duration of 20, an end of 5 reports 0.25 and an end of 21 is held at 1.0.
        if (m_duration > 0 && std::isfinite(r.end) && m_progress)
            m_progress(std::min(1.0, std::max(0.0, r.end / m_duration)));
    }

    double m_duration;
    Transcriber::Progress m_progress;
    QString m_text;
    // Settled with the collected text when the results end, or with a cancellation.
    Async::Completion<QString> m_done;
    QMetaObject::Connection m_onResult;
    QMetaObject::Connection m_onEnd;
};

} // namespace

TranscriberError TranscriberError::languageUnsupported() {
    return TranscriberError(
        Domain.toString(), LanguageUnsupported,
        QStringLiteral("Speech transcription isn't available for your computer's language."));
}

// Uses the code alone because equality compares nothing else.
size_t qHash(const TranscriberError &error, size_t seed) {
    return ::qHash(int(error.code()), seed);
}

// Awaits the inner task instead of returning it, so that speech stays alive in this coroutine's
// frame until the work that refers to it is done.
QCoro::Task<QString> Transcriber::transcribeFile(QString path, Progress progress,
                                                 CancelToken token) {
    SystemSpeech speech;
    co_return co_await transcribeFile(std::move(path), std::move(progress), std::move(token),
                                      speech);
}

QCoro::Task<QString> Transcriber::transcribeFile(QString path, Progress progress, CancelToken token,
                                                 SpeechBackend &speech) {
    // The language: the user's choice, else the system's, else US English,
    // each asked only when the one before found no recognizer.
    std::optional<QString> locale;
    if (const auto saved = savedLanguage())
        locale = speech.supportedLocale(*saved);
    if (!locale)
        locale = speech.supportedLocale(LanguageNames::systemLocaleIdentifier());
    if (!locale)
        locale = speech.supportedLocale(QStringLiteral("en-US"));
    if (!locale)
        throw TranscriberError::languageUnsupported();

    if (const auto request = speech.assetInstallationRequest(*locale))
        throw speechFailure(request->downloadAndInstall());

    std::unique_ptr<SpeechAnalyzer> analyzer = speech.makeAnalyzer(*locale);
    AudioError audioError;
    const auto duration = AudioDuration::probe(path, &audioError);
    if (!duration)
        throw audioFailure(audioError);

    // Outcomes of the analyzer's steps, settled by its signals.
    Async::Completion<std::optional<double>> analysed;
    // The lambdas below hold copies of these two completions, so a signal never reaches into a
    // dead frame. This relies on copies sharing one outcome with the original awaited here.
    Async::Completion<void> finalized;
    QObject::connect(analyzer.get(), &SpeechAnalyzer::analysisReturned,
                     [analysed](bool hasSamples, double last) {
                         // No samples is a normal outcome, not a failure: it resolves to an empty
                         // optional, which takes the branch without finalizing.
                         analysed.resolve(hasSamples ? std::optional<double>(last) : std::nullopt);
                     });
    QObject::connect(analyzer.get(), &SpeechAnalyzer::analysisFailed,
                     [analysed](const SpeechError &e) { analysed.fail(speechFailure(e)); });
    QObject::connect(analyzer.get(), &SpeechAnalyzer::finalized,
                     [finalized] { finalized.resolve(); });
    QObject::connect(analyzer.get(), &SpeechAnalyzer::finalizeFailed,
                     [finalized](const SpeechError &e) { finalized.fail(speechFailure(e)); });

    // Declared after the analyzer, so it is destroyed first and disconnects while the analyzer
    // still exists. It must also be connected before analyzeSequence(), or early results could be
    // missed.
    ResultCollector collector(*analyzer, *duration, std::move(progress));
    analyzer->analyzeSequence(path);
    try {
        const std::optional<double> last = co_await analysed.wait(token);
        if (!last) {
            // There is nothing to finalize, but the wait on the collector below still needs
            // resultsEnded to arrive.
            analyzer->cancelAndFinishNow();
        } else {
            // Catches a cancellation made by the time the analysis returned, before finalizing
            // begins.
            token.throwIfCancelled();
            analyzer->finalizeAndFinish(*last);
            co_await finalized.wait(token);
        }
    } catch (const Failure &) {
        // Stops the analyzer and detaches the collector before rethrowing, so progress is not
        // called once the caller has seen the failure.
        analyzer->cancelAndFinishNow();
        collector.cancel();
        throw;
    }
    // The collector is not tied to the caller's token: it ends with the results.
    const QString text = co_await collector.result().wait();
    co_return trimmed(text);
}

QCoro::Task<QList<SpeechLanguage>> Transcriber::speechLanguages() {
    SystemSpeech speech;
    co_return co_await speechLanguages(speech);
}

QCoro::Task<QList<SpeechLanguage>> Transcriber::speechLanguages(SpeechBackend &speech) {
    QList<SpeechLanguage> languages;
    for (const QString &id : speech.supportedLocales())
        languages.append({id, languageName(id)});
    sortByName(languages);
    co_return languages;
}

QString Transcriber::currentSpeechLanguageName() {
    return languageName(savedLanguage().value_or(LanguageNames::systemLocaleIdentifier()));
}

std::optional<QString> Transcriber::savedLanguage() {
    const QString value = AppSettings::shared().speechLanguage();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

QString Transcriber::languageName(const QString &id) {
    if (id == mixedIndianId)
        return mixedIndianName;
    return LanguageNames::displayName(id).value_or(id);
}

// Each distinct name is normalized once, not at every comparison, and entries with equal names
// share a key. Keys compare code point by code point: "Zulu" (Z is 90) comes before "afrikaans" (a
// is 97), and a composed É (201) after both.
void Transcriber::sortByName(QList<SpeechLanguage> &languages) {
    QHash<QString, QList<uint>> keys;
    for (const SpeechLanguage &language : languages) {
        if (!keys.contains(language.name))
            keys.insert(language.name,
                        language.name.normalized(QString::NormalizationForm_C).toUcs4());
    }
    std::stable_sort(languages.begin(), languages.end(),
                     [&keys](const SpeechLanguage &a, const SpeechLanguage &b) {
                         return keys.value(a.name) < keys.value(b.name);
                     });
}
