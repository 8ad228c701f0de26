#include "platform/speech/SpeechBackend.h"

#include "platform/speech/PocketsphinxAnalyzer.h"

std::unique_ptr<SpeechAnalyzer> SystemSpeech::makeAnalyzer(const QString &locale) {
    // Only called once the model is known to be complete.
    return std::make_unique<PocketsphinxAnalyzer>(
        m_models.model(locale).value_or(SpeechModels::Model{locale, {}, {}, {}, {}, {}, false}));
}
