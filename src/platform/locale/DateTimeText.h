#pragma once

#include <QDateTime>
#include <QString>

// Dates as the user reads them: ICU's medium date and short time styles in
// the process's locale, calendar and time zone ("Jan 5, 2025, 3:04 PM" in
// US English).
class DateTimeText {
public:
    DateTimeText();
    // Dates in the fields an ICU skeleton names (such as "dMMMjmm": day,
    // abbreviated month, hour in the locale's cycle, minute), in the
    // locale's own order and punctuation.
    explicit DateTimeText(const QString &skeleton);
    ~DateTimeText();
    DateTimeText(const DateTimeText &) = delete;
    DateTimeText &operator=(const DateTimeText &) = delete;

    QString format(const QDateTime &date) const;

private:
    struct Formatter;
    Formatter *m_formatter;
};
