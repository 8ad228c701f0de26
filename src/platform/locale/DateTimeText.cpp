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

DateTimeText::~DateTimeText() {
    delete m_formatter;
}

QString DateTimeText::format(const QDateTime &date) const {
    if (!m_formatter->icu) // ICU could not load its data: fall back to Qt's form
        return QLocale::system().toString(date.toLocalTime(), QLocale::ShortFormat);
    icu::UnicodeString text;
    m_formatter->icu->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
