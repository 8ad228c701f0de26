#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

class Updater;

// What the update prompt shows for the updater's stage: an offer (found),
// a progress block (downloading, installing), a message block (upToDate,
// offline, failed), or nothing (idle, checking); and its answers.
class UpdatePromptModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "offer", "progress", "message" or "" for no content.
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The offer's note lines as shown (at most 8).
    Q_PROPERTY(QStringList notes READ notes NOTIFY changed)
    Q_PROPERTY(bool showsCancel READ showsCancel NOTIFY changed)
    // A progress fraction, or undefined for an indeterminate bar.
    Q_PROPERTY(QVariant fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    static constexpr int shownNoteLines = 8;

    // On the shared updater.
    explicit UpdatePromptModel(QObject *parent = nullptr);
    UpdatePromptModel(Updater &updater, QObject *parent = nullptr);

    QString content() const;
    QString title() const;
    QString text() const;
    QStringList notes() const;
    bool showsCancel() const;
    QVariant fraction() const;
    static QVariantMap texts();

    Q_INVOKABLE void download();
    Q_INVOKABLE void ignore();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void ok();

signals:
    void changed();

private:
    Updater &m_updater;
};
