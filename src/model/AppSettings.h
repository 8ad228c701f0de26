#pragma once

#include <QDateTime>
#include <QLatin1String>
#include <QObject>
#include <QString>

#include <optional>

class UserDefaults;

// The user's settings, one typed accessor per key of the user defaults.
// Each key is written here and nowhere else, apart from the updater's own
// two (SoftwareUpdater, in the platform layer below this folder). The keys
// and the form of their values are the ones earlier builds stored, so
// existing settings files keep working. Nothing is cached: every read goes
// to the defaults, so a value written straight into them (by the settings
// migration, or a test) is seen at once, and the signals below fire for it
// too. A text that is absent, or not text, reads as empty; the owners of
// the values decide what an empty or unknown text means.
class AppSettings : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1String aiEngineKey{"aiEngine"};
    static constexpr QLatin1String appThemeKey{"appTheme"};
    static constexpr QLatin1String fontStyleKey{"fontStyle"};
    static constexpr QLatin1String fontStyleModernKey{"fontStyleModern"};
    static constexpr QLatin1String homeLayoutKey{"homeLayout"};
    static constexpr QLatin1String mapOrientationKey{"mapOrientation"};
    static constexpr QLatin1String notesCenteredKey{"notesCentered"};
    static constexpr QLatin1String notesTextScaleKey{"notesTextScale"};
    static constexpr QLatin1String recordCallAudioKey{"recordCallAudio"};
    static constexpr QLatin1String recordingWidgetOriginKey{"recordingWidgetOrigin"};
    static constexpr QLatin1String speechLanguageKey{"speechLanguage"};
    static constexpr QLatin1String syncEnabledKey{"iCloudSyncEnabled"};
    static constexpr QLatin1String lastSyncedKey{"iCloudLastSynced"};
    // Set once the one-time copy from the earlier identifier's settings has
    // run; that copy works on the defaults themselves (it keeps values as
    // they were stored), so it is the only reader of this key.
    static constexpr QLatin1String migratedFromOldIDKey{"migratedFromOldID"};

    // Over the shared user defaults.
    static AppSettings &shared();
    explicit AppSettings(UserDefaults &defaults, QObject *parent = nullptr);

    // The raw value of the chosen note writer.
    QString aiEngine() const;
    void setAiEngine(const QString &raw);

    // The raw values of the theme and of each theme's font style.
    QString appTheme() const;
    void setAppTheme(const QString &raw);
    QString fontStyle() const;
    void setFontStyle(const QString &raw);
    QString fontStyleModern() const;
    void setFontStyleModern(const QString &raw);

    // The raw values of the home screen's layout and the map's orientation.
    QString homeLayout() const;
    void setHomeLayout(const QString &raw);
    QString mapOrientation() const;
    void setMapOrientation(const QString &raw);

    // The notes page: a centred column (true when absent) and the text size
    // as stored; no size when absent or not a number.
    bool notesCentered() const;
    void setNotesCentered(bool centered);
    std::optional<double> notesTextScale() const;
    void setNotesTextScale(double scale);

    // Meeting Mode.
    bool recordCallAudio() const;
    void setRecordCallAudio(bool on);

    // Where the user last left the floating recording widget, as text.
    QString recordingWidgetOrigin() const;
    void setRecordingWidgetOrigin(const QString &origin);

    // The chosen spoken language; empty stands for the computer's own.
    QString speechLanguage() const;
    void setSpeechLanguage(const QString &id);

    // Cloud Sync's switch, and the end of its last successful pass (invalid
    // when none is stored, or the stored value is no date).
    bool syncEnabled() const;
    void setSyncEnabled(bool enabled);
    QDateTime lastSynced() const;
    void setLastSynced(const QDateTime &when);

signals:
    // Each is emitted on every write or removal of its key, also when the
    // value stays the same.
    void aiEngineChanged();
    void notesCenteredChanged();
    void notesTextScaleChanged();
    void recordCallAudioChanged();

private:
    QString text(QLatin1String key) const;

    UserDefaults &m_defaults;
};
