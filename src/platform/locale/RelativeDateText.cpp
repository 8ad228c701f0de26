#include "platform/locale/RelativeDateText.h"

#include <QLocale>

#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace RelativeDateText {

QString format(const QDateTime &date, const QDateTime &now) {
    const double seconds = double(now.msecsTo(date)) / 1000.0;
    const double size = std::abs(seconds);
    double amount;
    URelativeDateTimeUnit unit;
    if (size < 60) {
        amount = seconds;
        unit = UDAT_REL_UNIT_SECOND;
    } else if (size < 3600) {
        amount = seconds / 60;
        unit = UDAT_REL_UNIT_MINUTE;
    } else if (size < 86400) {
        amount = seconds / 3600;
        unit = UDAT_REL_UNIT_HOUR;
    } else if (size < 7 * 86400) {
        amount = seconds / 86400;
        unit = UDAT_REL_UNIT_DAY;
    } else if (size < 30 * 86400) {
        amount = seconds / (7 * 86400);
        unit = UDAT_REL_UNIT_WEEK;
    } else if (size < 365 * 86400) {
        amount = seconds / (30 * 86400);
        unit = UDAT_REL_UNIT_MONTH;
    } else {
        amount = seconds / (365 * 86400);
        unit = UDAT_REL_UNIT_YEAR;
    }
    amount = std::trunc(amount);

    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale::getDefault(), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    if (U_SUCCESS(status))
        formatter.format(amount, unit, text, status);
    if (U_FAILURE(status))
        return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace RelativeDateText
