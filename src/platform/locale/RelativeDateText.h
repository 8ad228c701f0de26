#pragma once

#include <QDateTime>
#include <QString>

// A moment told relative to another, in the process's locale, with full
// unit names and named forms where the language has them ("2 minutes ago",
// "yesterday", "now"). The unit is the largest whole one that fits the
// distance: seconds, minutes, hours, days, weeks, months or years.
namespace RelativeDateText {

QString format(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace RelativeDateText
