#pragma once

#include "platform/speech/SpeechError.h"

#include <QString>
#include <QStringList>

#include <optional>

// The recognizer models installed on this machine, found at run time in the
// folders "pocketsphinx/model" of the XDG data folders ($XDG_DATA_HOME first,
// then $XDG_DATA_DIRS, such as /usr/share). Each subfolder named after a
// locale ("en-us") is one language; it is complete when it holds the
// acoustic model folder, "<name>.lm.bin" and a ".dict" pronunciation list,
// as Debian's pocketsphinx-<name> packages lay them out.
class SpeechModels {
public:
    // The files one recognizer needs.
    struct Model {
        QString locale; // BCP-47, "en-US"
        QString folder;
        QString acousticModel;
        QString languageModel;
        QString dictionary;
        QString package; // the Debian package that installs it
        bool complete = false;
    };

    // A language whose model files are missing. They cannot be fetched from
    // here, so installing fails with a description naming the package.
    struct AssetInstallationRequest {
        QString locale;
        QString package;
        SpeechError downloadAndInstall() const;
    };

    SpeechModels();
    explicit SpeechModels(QStringList roots);

    // BCP-47 identifiers of the installed languages, in folder order.
    QStringList supportedLocales() const;
    // The supported locale that is the same as identifier (ignoring case and
    // "_" for "-"), else the first one of the same language, else nothing.
    std::optional<QString> supportedLocale(const QString &equivalentTo) const;
    // Nothing when the locale's model is complete; else a request.
    std::optional<AssetInstallationRequest> assetInstallationRequest(const QString &locale) const;
    std::optional<Model> model(const QString &locale) const;

private:
    QList<Model> m_models;
};
