#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <QCoroTask>

// The recording screen's spoken-language block: the languages the
// transcriber supports, loaded once per screen, the name of the stored
// choice, and the choice itself, stored at once in "speechLanguage".
// Confined to the main thread.
class SpokenLanguageChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The recording screen makes it.")
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // Entries {id, name}, sorted by name; empty until loaded.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)
    Q_PROPERTY(QString spokenName READ spokenName NOTIFY spokenNameChanged)
    // "Spoken: " and the name.
    Q_PROPERTY(QString label READ label NOTIFY spokenNameChanged)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)

public:
    QVariantMap texts() const;
    explicit SpokenLanguageChoice(QObject *parent = nullptr);

    QVariantList languages() const { return m_languages; }
    QString spokenName() const { return m_spokenName; }
    QString label() const;
    bool isEnabled() const { return !m_saving; }
    void setSaving(bool saving);

    // Fills languages from the transcriber; runs on by itself.
    QCoro::Task<> loadLanguages();
    Q_INVOKABLE void load();
    // Stores the identifier (empty: the computer's language) and names it.
    Q_INVOKABLE void choose(const QString &id);

signals:
    void languagesChanged();
    void spokenNameChanged();
    void enabledChanged();

private:
    QVariantList m_languages;
    QString m_spokenName;
    bool m_saving = false;
};
