#include "platform/files/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace DataFolder {

QString path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillory");
}

void overrideDataHome(const QString &dir) {
    qputenv("XDG_DATA_HOME", QDir(dir).absolutePath().toLocal8Bit());
}

} // namespace DataFolder
