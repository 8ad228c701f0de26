/*
 * Holds one ICU date formatter, made either from fixed styles or from a skeleton, and runs each
 * date through it. Both constructors leave a null formatter when ICU fails, which sends format()
 * to Qt's short form.
 */
#include "platform/locale/DateTimeText.h"

#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include <memory>

struct DateTimeText::Formatter {
    std::unique_ptr<icu::DateFormat> icu;
};

DateTimeText::DateTimeText()
    : m_formatter(
          new Formatter{std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(
              icu::DateFormat::kMedium, icu::DateFormat::kShort))}) {}

DateTimeText::DateTimeText(const QString &skeleton) : m_formatter(new Formatter) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString fields(reinterpret_cast<const char16_t *>(skeleton.utf16()),
                                    int32_t(skeleton.size()));
    // ICU hands over a formatter the caller must delete, so it goes straight into the unique_ptr.
    m_formatter->icu.reset(icu::DateFormat::createInstanceForSkeleton(fields, status));
    if (U_FAILURE(status))
        m_formatter->icu.reset();
}

DateTimeText::~DateTimeText() {
    // The header holds a raw pointer, so the Formatter, and the ICU object it owns, is freed here.
    delete m_formatter;
}

QString DateTimeText::format(const QDateTime &date) const {
    if (!m_formatter->icu) // ICU could not load its data: fall back to Qt's form
        return QLocale::system().toString(date.toLocalTime(), QLocale::ShortFormat);
    icu::UnicodeString text;
    m_formatter->icu->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
