#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

// Dates in the process's locale and time zone, built from a skeleton of
// the fields wanted ("dMMMjmm": day, short month, hour with the locale's
// AM/PM marker where it uses one, minute); the locale picks their order
// and punctuation.
class DateSkeletonText {
public:
    explicit DateSkeletonText(const QString &skeleton);
    ~DateSkeletonText();
    DateSkeletonText(const DateSkeletonText &) = delete;
    DateSkeletonText &operator=(const DateSkeletonText &) = delete;

    QString format(const QDateTime &date) const;

private:
    struct Formatter;
    std::unique_ptr<Formatter> m_formatter;
};
