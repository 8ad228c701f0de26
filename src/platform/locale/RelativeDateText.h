#pragma once

#include <QDateTime>
#include <QString>

// How long ago (or ahead) a moment is, in the process's locale, with named
// forms where the locale has them ("yesterday", "now") and unit names
// written out ("5 minutes ago").
namespace RelativeDateText {

QString format(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace RelativeDateText
