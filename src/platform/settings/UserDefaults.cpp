#include "platform/settings/UserDefaults.h"

#include "platform/files/DataFolder.h"
#include "platform/files/RegularFile.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

UserDefaults::UserDefaults()
    : m_settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/Quillory/Quillory.ini"),
                 QSettings::IniFormat) {
    // The settings are the user's alone: their folder is made 0700 and the
    // file 0600 before anything is written, and each write keeps the
    // permissions of the file it replaces.
    const QString path = m_settings.fileName();
    DataFolder::makePrivate(QFileInfo(path).absolutePath());
    int error = 0;
    const int fd = RegularFile::createNew(path, &error);
    if (fd >= 0)
        ::close(fd);
    else if (error == EEXIST)
        RegularFile::makePrivate(path);
}

UserDefaults &UserDefaults::shared() {
    static UserDefaults instance;
    return instance;
}

bool UserDefaults::contains(const QString &key) const {
    return m_settings.contains(key);
}

QVariant UserDefaults::value(const QString &key) const {
    return m_settings.value(key);
}

std::optional<QString> UserDefaults::string(const QString &key) const {
    const QVariant v = m_settings.value(key);
    // The INI file keeps no types: after a restart every value reads back as
    // text, so anything that converts to text counts as text.
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

bool UserDefaults::boolean(const QString &key) const {
    const QVariant v = m_settings.value(key);
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("YES");
    }
    return v.toBool();
}

void UserDefaults::setValue(const QString &key, const QVariant &value) {
    m_settings.setValue(key, value);
    m_settings.sync();
    emit valueChanged(key);
}

void UserDefaults::remove(const QString &key) {
    m_settings.remove(key);
    m_settings.sync();
    emit valueChanged(key);
}

void UserDefaults::clear() {
    m_settings.clear();
    m_settings.sync();
}
