#pragma once

#include <QString>

// The words of the update prompt and the Updates section. version is the
// version the user runs (empty when the build has none).
namespace UpdateTexts {

QString promptTitle();
QString offerHeadline(const QString &newVersion);
QString offerText(const QString &version);
QString whatsNew();
QString ignore();
QString download();
QString downloadHelp();
QString downloading();
QString installing();
QString cancel();
QString ok();
QString upToDateTitle();
QString upToDateText(const QString &version);
QString offlineTitle();
QString offlineText(const QString &version);
QString failedTitle();
// A check that failed for a reason other than the network.
QString checkFailedTitle();
QString failedText(const QString &message);

QString sectionTitle();
QString checkNow();
QString checking();
QString automaticChecksLabel();
// "Version 1.2." or, with a last check, "Version 1.2. Last checked 5
// minutes ago." (relativeTime as the locale words it).
QString status(const QString &version, const QString &relativeTime = {});

// The version the user runs: the build's short version, or empty.
QString currentVersion();

} // namespace UpdateTexts
