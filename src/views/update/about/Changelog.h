#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The release history built into the application, newest first. Constant
// data: nothing builds or changes it at run time.
namespace Changelog {

struct Release {
    QString version; // as shown, e.g. "1.4"
    QString summary; // one sentence
    QStringList changes;
};

const QList<Release> &releases();

} // namespace Changelog
