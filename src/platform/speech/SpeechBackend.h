#pragma once

#include "platform/speech/SpeechAnalyzer.h"
#include "platform/speech/SpeechModels.h"

#include <QStringList>

#include <memory>
#include <optional>

// The speech operations a transcription uses, behind one interface so that a
// scripted recognizer can stand in for the real one.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;

    virtual QStringList supportedLocales() = 0;
    virtual std::optional<QString> supportedLocale(const QString &equivalentTo) = 0;
    virtual std::optional<SpeechModels::AssetInstallationRequest>
    assetInstallationRequest(const QString &locale) = 0;
    virtual std::unique_ptr<SpeechAnalyzer> makeAnalyzer(const QString &locale) = 0;
};

// The recognizer models installed on this machine, with pocketsphinx.
class SystemSpeech : public SpeechBackend {
public:
    SystemSpeech() = default;
    explicit SystemSpeech(SpeechModels models) : m_models(std::move(models)) {}

    QStringList supportedLocales() override { return m_models.supportedLocales(); }
    std::optional<QString> supportedLocale(const QString &equivalentTo) override {
        return m_models.supportedLocale(equivalentTo);
    }
    std::optional<SpeechModels::AssetInstallationRequest>
    assetInstallationRequest(const QString &locale) override {
        return m_models.assetInstallationRequest(locale);
    }
    std::unique_ptr<SpeechAnalyzer> makeAnalyzer(const QString &locale) override;

private:
    SpeechModels m_models;
};
