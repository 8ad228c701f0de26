#pragma once

#include "engines/AIEngine.h"
#include "model/AppTheme.h"

#include <QString>

// The words of the settings panel.
namespace SettingsTexts {

QString settingsTitle();
QString close();

QString theme();
QString font();
QString themeName(AppTheme theme);
QString themeCaption(AppTheme theme);
// "Saved for the Vintage theme" after the active theme.
QString fontCaption(AppTheme theme);
// The cell name: the style's raw value with its first letter in upper case.
QString fontCellName(FontStyle style);

QString engineHeading();
QString engineIntro();
QString engineName(AIEngine engine);
QString engineDescription(AIEngine engine);

QString apiKeyHeading();
QString apiKeyCaption();
QString savedKeyPlaceholder();
// The provider's key prefix followed by "…".
QString keyPrefixPlaceholder();
QString saved();
QString saveKey();
QString savingKey();

QString trash();
QString emptyTrash();
QString emptyTrashCaption();
QString restore();
QString cancel();
QString yesEmptyTrash();
// "Permanently delete 1 mind map?" or with the count for any other number.
QString emptyTrashQuestion(qsizetype count);
QString emptyTrashExplanation();
// "Deleted " and the date as the user reads it (day, short month, time).
QString deletedOn(const QString &formattedDate);
// "1 recording", otherwise "N recordings".
QString recordingCount(qsizetype count);
QString detailsSeparator();

// "Version " + version + " · Quillory".
QString versionLine(const QString &version);

// The footer's link buttons.
struct FooterLink {
    QString label;
    QString help;
    QString url;
};
QList<FooterLink> footerLinks();

} // namespace SettingsTexts
