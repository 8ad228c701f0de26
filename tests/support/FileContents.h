#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of the file at path; "<missing>" when it cannot be read, so a
// missing file never compares equal to an empty one.
inline QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
