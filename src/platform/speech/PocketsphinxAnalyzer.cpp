#include "platform/speech/PocketsphinxAnalyzer.h"

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioFormat.h"
#include "platform/speech/Pocketsphinx.h"
#include "platform/speech/UtteranceText.h"

#include <QFile>

#include <memory>
#include <vector>

namespace {

using Pocketsphinx::api;

// Small blocks, so that the voice detection's short silences between two
// sentences are seen before speech resumes.
constexpr qint64 blockSamples = 512;
// Frames of silence (10 ms each) that end an utterance. The recognizer's
// default, half a second, runs the sentences of fluent speech together:
// espeak-ng at 130 to 170 words a minute pauses 0.33 to 0.5 s between
// sentences and under 0.2 s between words. Measured on six scripts of 15 or
// 16 sentences in its voices en-us and en-us+klatt: 0.25 s ends an utterance
// at every sentence and splits one sentence in two of 28 recordings; 0.3 s
// merges sentences at 170 words a minute; 0.2 s splits many.
constexpr const char *pauseEndingUtterance = "25";
constexpr qint64 partialEvery = AudioFormat::sampleRate; // one partial result a second

void silenceRecognizerLogging() {
    static std::once_flag once;
    std::call_once(once, [] { api().err_set_logfp(nullptr); });
}

struct DecoderDeleter {
    void operator()(ps_decoder_t *ps) const { api().ps_free(ps); }
};
using Decoder = std::unique_ptr<ps_decoder_t, DecoderDeleter>;

Decoder makeDecoder(const SpeechModels::Model &model) {
    silenceRecognizerLogging();
    const QByteArray hmm = QFile::encodeName(model.acousticModel);
    const QByteArray lm = QFile::encodeName(model.languageModel);
    const QByteArray dict = QFile::encodeName(model.dictionary);
    // No "-logfn": the recognizer would swap its one process-wide log file
    // on every start, closing the file that other analyzers' threads are
    // writing to (a crash with analyses side by side). Logging is off.
    cmd_ln_t *config = api().cmd_ln_init(nullptr, api().ps_args(), TRUE, "-hmm", hmm.constData(),
                                         "-lm", lm.constData(), "-dict", dict.constData(),
                                         "-vad_postspeech", pauseEndingUtterance, nullptr);
    if (!config)
        return nullptr;
    Decoder ps(api().ps_init(config));
    api().cmd_ln_free_r(config); // the decoder keeps its own reference
    return ps;
}

QString hypothesis(ps_decoder_t *ps) {
    int32 score = 0;
    const char *text = api().ps_get_hyp(ps, &score);
    return text ? QString::fromUtf8(text).simplified() : QString();
}

SpeechError recognitionError(const char *step) {
    return {SpeechError::Kind::RecognitionFailed,
            QStringLiteral("Speech recognition failed (%1).").arg(QLatin1String(step)),
            {}};
}

double seconds(qint64 samples) {
    return double(samples) / AudioFormat::sampleRate;
}

} // namespace

PocketsphinxAnalyzer::PocketsphinxAnalyzer(SpeechModels::Model model, QObject *parent)
    : SpeechAnalyzer(parent), m_model(std::move(model)) {
    qRegisterMetaType<SpeechResult>();
    qRegisterMetaType<SpeechError>();
}

PocketsphinxAnalyzer::~PocketsphinxAnalyzer() {
    m_cancelled = true;
    {
        std::lock_guard lock(m_mutex);
        m_command = Command::Cancel;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void PocketsphinxAnalyzer::analyzeSequence(const QString &path) {
    if (m_worker.joinable() || m_finished)
        return;
    m_worker = std::thread([this, path] { run(path); });
}

void PocketsphinxAnalyzer::finalizeAndFinish(double through) {
    if (m_finished)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_command = Command::Finalize;
        m_through = through;
    }
    m_wake.notify_all();
}

void PocketsphinxAnalyzer::cancelAndFinishNow() {
    if (m_finished)
        return;
    m_finished = true;
    m_cancelled = true;
    {
        std::lock_guard lock(m_mutex);
        m_command = Command::Cancel;
    }
    m_wake.notify_all();
    QMetaObject::invokeMethod(
        this, [this] { emit resultsEnded(); }, Qt::QueuedConnection);
}

// Reports reach the owner's thread through its event queue, in order; after
// a cancel they are dropped there.
void PocketsphinxAnalyzer::post(std::function<void()> emitter) {
    QMetaObject::invokeMethod(
        this,
        [this, emitter = std::move(emitter)] {
            if (!m_cancelled)
                emitter();
        },
        Qt::QueuedConnection);
}

void PocketsphinxAnalyzer::run(QString path) {
    AudioFileReader reader;
    if (!reader.open(path)) {
        const AudioError audio = reader.error();
        post([this, audio] {
            emit analysisFailed({SpeechError::Kind::AudioFile, audio.description, audio});
        });
        return;
    }
    QString missing;
    if (!Pocketsphinx::load(&missing)) {
        const SpeechError error{SpeechError::Kind::RecognitionFailed,
                                QStringLiteral("Speech recognition failed (%1).").arg(missing),
                                {}};
        post([this, error] { emit analysisFailed(error); });
        return;
    }
    Decoder ps = makeDecoder(m_model);
    if (!ps) {
        const SpeechError error{
            SpeechError::Kind::ModelLoadFailed,
            QStringLiteral("The speech model for %1 couldn\u2019t be loaded. Reinstall the "
                           "package \u201C%2\u201D.")
                .arg(m_model.locale, m_model.package),
            {}};
        post([this, error] { emit analysisFailed(error); });
        return;
    }
    if (api().ps_start_utt(ps.get()) < 0) {
        post([this] { emit analysisFailed(recognitionError("ps_start_utt")); });
        return;
    }

    std::vector<int16_t> block(blockSamples);
    qint64 position = 0;       // samples fed so far
    qint64 utteranceStart = 0; // where the open utterance began
    qint64 lastReport = 0;
    bool inSpeech = false;
    for (;;) {
        if (m_cancelled)
            return;
        const qint64 n = reader.read(block.data(), blockSamples);
        if (n < 0) {
            const AudioError audio = reader.error();
            post([this, audio] {
                emit analysisFailed({SpeechError::Kind::AudioFile, audio.description, audio});
            });
            return;
        }
        if (n == 0)
            break;
        if (api().ps_process_raw(ps.get(), block.data(), size_t(n), FALSE, FALSE) < 0) {
            post([this] { emit analysisFailed(recognitionError("ps_process_raw")); });
            return;
        }
        position += n;
        const bool speech = api().ps_get_in_speech(ps.get()) != 0;
        if (speech) {
            inSpeech = true;
        } else if (inSpeech) {
            // Silence after speech: the utterance is complete.
            if (api().ps_end_utt(ps.get()) < 0) {
                post([this] { emit analysisFailed(recognitionError("ps_end_utt")); });
                return;
            }
            const QString text = UtteranceText::resultText(hypothesis(ps.get()), m_model.locale);
            const SpeechResult r{!text.isEmpty(), text, seconds(utteranceStart), seconds(position)};
            post([this, r] { emit result(r); });
            if (api().ps_start_utt(ps.get()) < 0) {
                post([this] { emit analysisFailed(recognitionError("ps_start_utt")); });
                return;
            }
            utteranceStart = position;
            lastReport = position;
            inSpeech = false;
            continue;
        }
        if (position - lastReport >= partialEvery) {
            const SpeechResult r{false, inSpeech ? hypothesis(ps.get()) : QString(),
                                 seconds(utteranceStart), seconds(position)};
            post([this, r] { emit result(r); });
            lastReport = position;
        }
    }

    const bool hasSamples = position > 0;
    const double last = seconds(position);
    post([this, hasSamples, last] { emit analysisReturned(hasSamples, last); });

    Command command;
    double through;
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_command != Command::None; });
        command = m_command;
        through = m_through;
    }
    if (command == Command::Cancel)
        return;
    if (api().ps_end_utt(ps.get()) < 0) {
        post([this] {
            emit finalizeFailed(recognitionError("ps_end_utt"));
            m_finished = true;
            emit resultsEnded();
        });
        return;
    }
    const QString text = UtteranceText::resultText(hypothesis(ps.get()), m_model.locale);
    if (!text.isEmpty()) {
        const SpeechResult r{true, text, seconds(utteranceStart),
                             qMin(seconds(position), qMax(seconds(utteranceStart), through))};
        post([this, r] { emit result(r); });
    }
    post([this] {
        m_finished = true;
        emit finalized();
        emit resultsEnded();
    });
}
