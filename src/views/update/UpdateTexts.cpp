#include "views/update/UpdateTexts.h"

#include "BuildInfo.h"

namespace UpdateTexts {

QString promptTitle() {
    return QStringLiteral("Update");
}
QString offerHeadline(const QString &newVersion) {
    return QStringLiteral("A new version is available: Quillory ") + newVersion;
}
QString offerText(const QString &version) {
    return QStringLiteral("You have version ") + version +
           QStringLiteral(". Your mind maps stay exactly as they are.");
}
QString whatsNew() {
    return QStringLiteral("What's new");
}
QString ignore() {
    return QStringLiteral("Ignore");
}
QString download() {
    return QStringLiteral("Download");
}
QString downloadHelp() {
    return QStringLiteral("Downloads and installs the new version, then opens it");
}
QString downloading() {
    return QStringLiteral("Downloading Quillory…");
}
QString installing() {
    return QStringLiteral("Installing… Quillory will open again in a moment.");
}
QString cancel() {
    return QStringLiteral("Cancel");
}
QString ok() {
    return QStringLiteral("OK");
}
QString upToDateTitle() {
    return QStringLiteral("You're on the latest version");
}
QString upToDateText(const QString &version) {
    return QStringLiteral("Quillory ") + version +
           QStringLiteral(" is the newest version. There's nothing to update.");
}
QString offlineTitle() {
    return QStringLiteral("Couldn't check for updates");
}
QString offlineText(const QString &version) {
    return QStringLiteral("Quillory couldn't reach the internet. Check your connection and try "
                          "again from Settings. You have version ") +
           version + QLatin1Char('.');
}
QString failedTitle() {
    return QStringLiteral("The update didn't download");
}
QString checkFailedTitle() {
    return QStringLiteral("Couldn't check for updates");
}
QString failedText(const QString &message) {
    return message + QStringLiteral(" You can try again from Settings.");
}

QString sectionTitle() {
    return QStringLiteral("Updates");
}
QString checkNow() {
    return QStringLiteral("Check Now");
}
QString checking() {
    return QStringLiteral("Checking…");
}
QString automaticChecksLabel() {
    return QStringLiteral("Check for new versions when Quillory opens");
}
QString status(const QString &version, const QString &relativeTime) {
    QString text = QStringLiteral("Version ") + version + QLatin1Char('.');
    if (!relativeTime.isEmpty())
        text += QStringLiteral(" Last checked ") + relativeTime + QLatin1Char('.');
    return text;
}

QString currentVersion() {
    return QString::fromUtf8(BuildInfo::version);
}

} // namespace UpdateTexts
