/*
 * Builds one ICU formatter in the constructor, from the best pattern the default locale has for
 * the skeleton, and reuses it for each date. An ICU error at any step leaves the inner pointer
 * null, and format() takes that as the sign to use Qt's short form.
 */
#include "platform/locale/DateSkeletonText.h"

#include <QLocale>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

struct DateSkeletonText::Formatter {
    std::unique_ptr<icu::SimpleDateFormat> icu;
};

DateSkeletonText::DateSkeletonText(const QString &skeleton) : m_formatter(new Formatter) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return;
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString(reinterpret_cast<const char16_t *>(skeleton.utf16()), skeleton.size()),
        status);
    if (U_FAILURE(status))
        return;
    // The pattern settles order and punctuation; the locale is still needed here for the month
    // names and AM/PM marker.
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_SUCCESS(status))
        m_formatter->icu = std::move(format);
}

DateSkeletonText::~DateSkeletonText() = default;

QString DateSkeletonText::format(const QDateTime &date) const {
    if (!m_formatter->icu) // ICU could not load its data: fall back to Qt's form
        return QLocale::system().toString(date.toLocalTime(), QLocale::ShortFormat);
    icu::UnicodeString text;
    // Both sides count milliseconds since 1970 in UTC; the formatter applies the time zone.
    m_formatter->icu->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
