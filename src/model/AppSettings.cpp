/*
 * Typed access to the user defaults, with change signals for some of the keys. A setter only
 * writes to the defaults; their own change signal comes back to the constructor's handler, which
 * emits the matching signal here. Writes made through this class and writes made elsewhere thus
 * take the same path. Getters differ mainly in how they treat an absent value or one of the wrong
 * type.
 */
#include "model/AppSettings.h"

#include "platform/settings/UserDefaults.h"

AppSettings &AppSettings::shared() {
    static AppSettings instance(UserDefaults::shared());
    return instance;
}

// Keeps a reference, so the defaults must outlive this object.
AppSettings::AppSettings(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults) {
    // Turns a changed key into its typed signal. Keys not listed, such as the theme's, change
    // without one; a new signal needs a branch here, since no setter emits.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == aiEngineKey)
            emit aiEngineChanged();
        else if (key == notesCenteredKey)
            emit notesCenteredChanged();
        else if (key == notesTextScaleKey)
            emit notesTextScaleChanged();
        else if (key == recordCallAudioKey)
            emit recordCallAudioChanged();
    });
}

// Shared by all text getters, so an absent value and a stored empty text look the same to callers.
QString AppSettings::text(QLatin1String key) const {
    return m_defaults.string(key).value_or(QString());
}

QString AppSettings::aiEngine() const {
    return text(aiEngineKey);
}

void AppSettings::setAiEngine(const QString &raw) {
    m_defaults.setValue(aiEngineKey, raw);
}

QString AppSettings::appTheme() const {
    return text(appThemeKey);
}

void AppSettings::setAppTheme(const QString &raw) {
    m_defaults.setValue(appThemeKey, raw);
}

QString AppSettings::fontStyle() const {
    return text(fontStyleKey);
}

void AppSettings::setFontStyle(const QString &raw) {
    m_defaults.setValue(fontStyleKey, raw);
}

QString AppSettings::fontStyleModern() const {
    return text(fontStyleModernKey);
}

void AppSettings::setFontStyleModern(const QString &raw) {
    m_defaults.setValue(fontStyleModernKey, raw);
}

QString AppSettings::homeLayout() const {
    return text(homeLayoutKey);
}

void AppSettings::setHomeLayout(const QString &raw) {
    m_defaults.setValue(homeLayoutKey, raw);
}

QString AppSettings::mapOrientation() const {
    return text(mapOrientationKey);
}

void AppSettings::setMapOrientation(const QString &raw) {
    m_defaults.setValue(mapOrientationKey, raw);
}

// Absence is tested first because an invalid QVariant converts to false, which would turn the
// default of true around.
bool AppSettings::notesCentered() const {
    return !m_defaults.contains(notesCenteredKey) || m_defaults.value(notesCenteredKey).toBool();
}

void AppSettings::setNotesCentered(bool centered) {
    m_defaults.setValue(notesCenteredKey, centered);
}

// Any stored value that converts to a number counts: the text "1.25" gives 1.25, "large" gives no
// size. Zero and negative numbers come back as they are, so limits are up to the caller.
std::optional<double> AppSettings::notesTextScale() const {
    const QVariant stored = m_defaults.value(notesTextScaleKey);
    bool ok = false;
    const double scale = stored.toDouble(&ok);
    if (!stored.isValid() || !ok)
        return std::nullopt;
    return scale;
}

void AppSettings::setNotesTextScale(double scale) {
    m_defaults.setValue(notesTextScaleKey, scale);
}

bool AppSettings::recordCallAudio() const {
    return m_defaults.boolean(recordCallAudioKey);
}

void AppSettings::setRecordCallAudio(bool on) {
    m_defaults.setValue(recordCallAudioKey, on);
}

QString AppSettings::recordingWidgetOrigin() const {
    return text(recordingWidgetOriginKey);
}

void AppSettings::setRecordingWidgetOrigin(const QString &origin) {
    m_defaults.setValue(recordingWidgetOriginKey, origin);
}

QString AppSettings::speechLanguage() const {
    return text(speechLanguageKey);
}

// An empty id is written like any other rather than removing the key; both read back as empty.
void AppSettings::setSpeechLanguage(const QString &id) {
    m_defaults.setValue(speechLanguageKey, id);
}

// The stored key is "iCloudSyncEnabled", so that is the name to look for in a settings file.
bool AppSettings::syncEnabled() const {
    return m_defaults.boolean(syncEnabledKey);
}

void AppSettings::setSyncEnabled(bool enabled) {
    m_defaults.setValue(syncEnabledKey, enabled);
}

QDateTime AppSettings::lastSynced() const {
    const QVariant stored = m_defaults.value(lastSyncedKey);
    // The type is checked exactly because toDateTime() would also parse a suitable text or accept
    // a plain date; here those count as no date.
    if (stored.typeId() != QMetaType::QDateTime)
        return {};
    return stored.toDateTime();
}

void AppSettings::setLastSynced(const QDateTime &when) {
    m_defaults.setValue(lastSyncedKey, when);
}
