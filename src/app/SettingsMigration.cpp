#include "app/SettingsMigration.h"

#include "model/AppSettings.h"
#include "platform/settings/UserDefaults.h"

#include <BuildInfo.h>

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace SettingsMigration {

namespace {

// Copied as stored, of whatever type, so this works on the defaults under
// the typed settings.
constexpr QLatin1String migratedKeys[] = {
    AppSettings::aiEngineKey, AppSettings::fontStyleKey,  AppSettings::fontStyleModernKey,
    AppSettings::appThemeKey, AppSettings::homeLayoutKey, AppSettings::mapOrientationKey};

} // namespace

QString earlierIdentifier() {
    return QStringLiteral("local.veltrane.quillory");
}

QString earlierSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + earlierIdentifier() + QStringLiteral(".conf");
}

Outcome migrate(UserDefaults &defaults, const QString &runningIdentifier,
                const QString &earlierPath) {
    if (defaults.boolean(AppSettings::migratedFromOldIDKey))
        return Outcome::AlreadyDone;
    if (runningIdentifier == earlierIdentifier())
        return Outcome::SameIdentifier;

    // A missing file is an empty suite; one that is there but cannot be
    // read as settings (not a file, unreadable, malformed) is left for the
    // next launch.
    const QFileInfo info(earlierPath);
    if (info.exists() && (!info.isFile() || !info.isReadable()))
        return Outcome::Unreadable;
    QSettings earlier(earlierPath, QSettings::IniFormat);
    if (earlier.status() != QSettings::NoError)
        return Outcome::Unreadable;

    for (const QString key : migratedKeys) {
        if (defaults.contains(key) || !earlier.contains(key))
            continue;
        defaults.setValue(key, earlier.value(key));
    }
    defaults.setValue(AppSettings::migratedFromOldIDKey, true);
    return Outcome::Migrated;
}

void migrateSettings() {
    migrate(UserDefaults::shared(), QString::fromUtf8(BuildInfo::bundleIdentifier),
            earlierSettingsPath());
}

} // namespace SettingsMigration
