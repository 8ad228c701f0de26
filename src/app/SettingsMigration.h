#pragma once

#include <QString>

class UserDefaults;

// The one-time copy of the user's choices from the settings that builds
// under the earlier identifier kept (an INI file named after that
// identifier in the config folder) into the current user defaults.
namespace SettingsMigration {

// The identifier under which earlier builds kept their settings.
QString earlierIdentifier();
// Where those settings are: $XDG_CONFIG_HOME/<earlier identifier>.conf.
QString earlierSettingsPath();

enum class Outcome {
    AlreadyDone,    // migratedFromOldID was set
    SameIdentifier, // running under the earlier identifier itself
    Unreadable,     // the earlier settings could not be opened; try again next launch
    Migrated,       // keys copied where wanted, flag set
};

// Copies aiEngine, fontStyle, fontStyleModern, appTheme, homeLayout and
// mapOrientation, in that order, from the settings file at earlierPath into
// defaults wherever defaults hold no value yet, unchanged; then sets
// migratedFromOldID. An empty runningIdentifier counts as a different one.
Outcome migrate(UserDefaults &defaults, const QString &runningIdentifier,
                const QString &earlierPath);

// The launch's run: the shared user defaults, this build's identifier and
// the earlier settings file.
void migrateSettings();

} // namespace SettingsMigration
