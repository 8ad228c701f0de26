#include "views/settings/SettingsTexts.h"

namespace {

// The word the texts use for the user's computer.
const QString computer = QStringLiteral("computer");
// Where the user gets a Claude API key, and how such a key begins.
const QString keyConsole = QStringLiteral("console.anthropic.com");
const QString keyPrefix = QStringLiteral("sk-ant-");

} // namespace

namespace SettingsTexts {

QString settingsTitle() {
    return QStringLiteral("Settings");
}
QString close() {
    return QStringLiteral("Close");
}

QString theme() {
    return QStringLiteral("Theme");
}
QString font() {
    return QStringLiteral("Font");
}
QString themeName(AppTheme theme) {
    return theme == AppTheme::Modern ? QStringLiteral("Modern") : QStringLiteral("Vintage");
}
QString themeCaption(AppTheme theme) {
    return theme == AppTheme::Modern ? QStringLiteral("Clean & white")
                                     : QStringLiteral("Bold colours & lines");
}
QString fontCaption(AppTheme theme) {
    return QStringLiteral("Saved for the %1 theme").arg(themeName(theme));
}
QString fontCellName(FontStyle style) {
    QString name = rawValue(style);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QString engineHeading() {
    return QStringLiteral("Voice Processing Engine");
}
QString engineIntro() {
    return QStringLiteral("Your voice is always transcribed on this ") + computer +
           QStringLiteral(". Choose what writes the note and builds the mind map.");
}
QString engineName(AIEngine engine) {
    return engine == AIEngine::claude ? QStringLiteral("Claude API")
                                      : QStringLiteral("On this computer");
}
QString engineDescription(AIEngine engine) {
    if (engine == AIEngine::claude)
        return QStringLiteral(
            "Better at long, rambling recordings and meetings, and at translating "
            "speech that isn't English. Costs a few cents per recording and sends "
            "the transcript to Anthropic.");
    return QStringLiteral("Free, private and works offline. "
                          "Best for short to medium recordings. For long meetings, or speech that "
                          "isn't English, Claude writes the best notes.");
}

QString apiKeyHeading() {
    return QStringLiteral("Claude API Key");
}
QString apiKeyCaption() {
    return QStringLiteral("Stored in your ") + computer +
           QStringLiteral("'s keyring. Get one at ") + keyConsole + QLatin1Char('.');
}
QString savedKeyPlaceholder() {
    return QStringLiteral("Key saved · type a new key to replace it");
}
QString keyPrefixPlaceholder() {
    return keyPrefix + QStringLiteral("…");
}
QString saved() {
    return QStringLiteral("Saved");
}
QString saveKey() {
    return QStringLiteral("Save Key");
}
QString savingKey() {
    return QStringLiteral("Saving…");
}

QString trash() {
    return QStringLiteral("Trash");
}
QString emptyTrash() {
    return QStringLiteral("Empty Trash");
}
QString emptyTrashCaption() {
    return QStringLiteral(
        "Deleted mind maps stay here, with their audio, until you empty the Trash.");
}
QString restore() {
    return QStringLiteral("Restore");
}
QString cancel() {
    return QStringLiteral("Cancel");
}
QString yesEmptyTrash() {
    return QStringLiteral("Yes, Empty Trash");
}
QString emptyTrashQuestion(qsizetype count) {
    if (count == 1)
        return QStringLiteral("Permanently delete 1 mind map?");
    return QStringLiteral("Permanently delete %1 mind maps?").arg(count);
}
QString emptyTrashExplanation() {
    return QStringLiteral(
        "Their notes, mind maps and audio are erased for good. This can't be undone.");
}
QString deletedOn(const QString &formattedDate) {
    return QStringLiteral("Deleted ") + formattedDate;
}
QString recordingCount(qsizetype count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" recording") : QStringLiteral(" recordings"));
}
QString detailsSeparator() {
    return QStringLiteral("·");
}

QString versionLine(const QString &version) {
    return QStringLiteral("Version ") + version + QStringLiteral(" · Quillory");
}

QList<FooterLink> footerLinks() {
    return {
        {QStringLiteral("Help & Support"), QStringLiteral("Opens Quillory's support page"),
         QStringLiteral("https://quillory.app/support")},
        {QStringLiteral("Mastodon"), QStringLiteral("Opens Veltrane on Mastodon"),
         QStringLiteral("https://mastodon.social/@veltrane")},
        {QStringLiteral("Bluesky"), QStringLiteral("Opens Veltrane on Bluesky"),
         QStringLiteral("https://bsky.app/profile/veltrane.bsky.social")},
    };
}

} // namespace SettingsTexts
