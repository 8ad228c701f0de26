#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the embedded writer produces, before it is poured into the record
// type that a request asks for.
struct WrittenSection {
    QString heading;
    QStringList points;

    friend bool operator==(const WrittenSection &, const WrittenSection &) = default;
};

struct WrittenNote {
    QString title;
    QString overview;
    QList<WrittenSection> sections;
    QStringList actionItems;

    friend bool operator==(const WrittenNote &, const WrittenNote &) = default;
};
