/*
 * Lists the transcriber's languages for the screen and stores the user's pick in the shared
 * settings. The displayed name is asked of the transcriber, not looked up in the list, so choosing
 * works before the list has loaded.
 */
#include "views/recording/SpokenLanguageChoice.h"

#include "capture/Transcriber.h"
#include "model/AppSettings.h"
#include "views/recording/RecordingTexts.h"

#include <QPointer>

SpokenLanguageChoice::SpokenLanguageChoice(QObject *parent)
    : QObject(parent), m_spokenName(Transcriber::currentSpeechLanguageName()) {}

QString SpokenLanguageChoice::label() const {
    return RecordingTexts::spokenPrefix + m_spokenName;
}

void SpokenLanguageChoice::setSaving(bool saving) {
    if (std::exchange(m_saving, saving) != saving)
        emit enabledChanged();
}

QCoro::Task<> SpokenLanguageChoice::loadLanguages() {
    const QPointer<SpokenLanguageChoice> self(this);
    auto listing = Transcriber::speechLanguages();
    const QList<SpeechLanguage> found = co_await std::move(listing);
    // The block may have been destroyed with its screen during the wait.
    if (!self)
        co_return;
    // Built aside and assigned whole, so a repeated load replaces the entries instead of adding to
    // them.
    QVariantList languages;
    for (const SpeechLanguage &language : found)
        languages.append(QVariantMap{{QStringLiteral("id"), language.id},
                                     {QStringLiteral("name"), language.name}});
    m_languages = languages;
    emit languagesChanged();
}

void SpokenLanguageChoice::load() {
    loadLanguages();
}

void SpokenLanguageChoice::choose(const QString &id) {
    if (m_saving)
        return;
    // The empty text is stored as such: it stands for the computer's own
    // language.
    AppSettings::shared().setSpeechLanguage(id);
    // Read after storing, so that the name reflects the new setting; an unchanged name sends no
    // signal.
    const QString name = Transcriber::currentSpeechLanguageName();
    if (std::exchange(m_spokenName, name) != name)
        emit spokenNameChanged();
}

QVariantMap SpokenLanguageChoice::texts() const {
    return RecordingTexts::table();
}
