/*
 * Picks the largest unit that fits the distance between two moments, cuts the distance to whole
 * units and has ICU word it. If ICU fails, an English phrase is put together from the same unit
 * and amount.
 */
#include "platform/locale/RelativeDateText.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>

namespace RelativeDateText {

namespace {

struct Unit {
    qint64 seconds;
    URelativeDateTimeUnit icu;
    const char *english;
};

// Largest first; a month and a year by their average length.
constexpr Unit units[] = {
    {31556952, UDAT_REL_UNIT_YEAR, "year"}, {2629746, UDAT_REL_UNIT_MONTH, "month"},
    {604800, UDAT_REL_UNIT_WEEK, "week"},   {86400, UDAT_REL_UNIT_DAY, "day"},
    {3600, UDAT_REL_UNIT_HOUR, "hour"},     {60, UDAT_REL_UNIT_MINUTE, "minute"},
    {1, UDAT_REL_UNIT_SECOND, "second"},
};

} // namespace

QString format(const QDateTime &date, const QDateTime &now) {
    const qint64 distance = now.secsTo(date); // negative: in the past
    // A distance of 0 matches no entry, so seconds are the starting choice.
    const Unit *unit = &units[std::size(units) - 1];
    for (const Unit &u : units) {
        if (std::llabs(distance) >= u.seconds) {
            unit = &u;
            break;
        }
    }
    // The sign survives the division and tells past from future: 90 seconds ago is -90, the unit
    // is the minute, and -90 / 60 gives -1, "1 minute ago".
    const double amount = double(distance / unit->seconds); // whole units, toward zero
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale(QLocale().name().toUtf8().constData()),
                                             nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                                             status);
    icu::UnicodeString text;
    // format() may choose a named form such as "yesterday" for -1 day, where formatNumeric() would
    // keep the number.
    if (U_SUCCESS(status))
        formatter.format(amount, unit->icu, text, status);
    if (U_FAILURE(status)) { // no ICU data: a plain English form
        const qint64 n = std::llabs(qint64(amount));
        const QString units = QString::number(n) + u' ' + QLatin1String(unit->english) +
                              (n == 1 ? QString() : QStringLiteral("s"));
        return amount < 0 ? units + QStringLiteral(" ago") : QStringLiteral("in ") + units;
    }
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace RelativeDateText
