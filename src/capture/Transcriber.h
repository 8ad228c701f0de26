#pragma once

#include "platform/async/CancelToken.h"
#include "platform/async/Failure.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class SpeechBackend;

// The one error of transcription's own: no recognizer for the chosen
// language, the system's, or US English.
class TranscriberError : public Failure {
public:
    static constexpr QLatin1String Domain{"Transcriber"};
    enum Code { LanguageUnsupported = 1 };

    static TranscriberError languageUnsupported();
    Code code() const { return Code(Failure::code()); }
    friend bool operator==(const TranscriberError &a, const TranscriberError &b) {
        return a.code() == b.code();
    }

private:
    using Failure::Failure;
};

size_t qHash(const TranscriberError &error, size_t seed = 0);

// A language the recognizer can transcribe, for the spoken-language choice.
struct SpeechLanguage {
    QString id;   // BCP-47, "en-US"
    QString name; // in the user's locale
    friend bool operator==(const SpeechLanguage &, const SpeechLanguage &) = default;
};

// Turns audio files into text on this machine, in the language the user chose
// ("speechLanguage"), else the system's, else US English. Main thread only.
//
// Failures are thrown: TranscriberError, the audio file's and the
// recognizer's own Failures (domains "Audio" and "Speech", their
// descriptions shown as they are), and the cancellation of token.
namespace Transcriber {

using Progress = std::function<void(double fraction)>;

// The transcript, trimmed, possibly empty. progress is called on the main
// thread with min(1, max(0, end of a result / duration)) as results arrive,
// never for a file of duration 0, and never after this returns.
QCoro::Task<QString> transcribeFile(QString path, Progress progress, CancelToken token = {});
// The same with a given recognizer; speech must outlive the task.
QCoro::Task<QString> transcribeFile(QString path, Progress progress, CancelToken token,
                                    SpeechBackend &speech);

// The languages the recognizer supports, sorted by name.
QCoro::Task<QList<SpeechLanguage>> speechLanguages();
QCoro::Task<QList<SpeechLanguage>> speechLanguages(SpeechBackend &speech);

// The display name of the current choice, supported or not.
QString currentSpeechLanguageName();

// "speechLanguage" from the user defaults; nothing when absent or empty.
std::optional<QString> savedLanguage();

// The name shown for an identifier: the fixed name of "mul-IN", else its name
// in the user's locale, else the identifier itself.
QString languageName(const QString &id);

// A stable sort by name, comparing Unicode scalar values after canonical
// (NFC) normalisation: case-sensitive, no locale-aware collation.
void sortByName(QList<SpeechLanguage> &languages);

} // namespace Transcriber
