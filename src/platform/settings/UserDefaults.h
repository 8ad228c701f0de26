#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>

#include <optional>

// The user defaults: one INI file under $XDG_CONFIG_HOME, read and written
// under the application's plain keys. Every write is flushed at once, and
// views that need it hear of changes through valueChanged.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    static UserDefaults &shared();

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    // The stored value as text, or an empty optional when the key is absent.
    std::optional<QString> string(const QString &key) const;
    // The stored Boolean (false when absent).
    bool boolean(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Drops every value; for tests that start from a clean slate.
    void clear();

signals:
    void valueChanged(const QString &key);

private:
    UserDefaults();
    QSettings m_settings;
};
