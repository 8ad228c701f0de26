#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class CloudSync;

// The "Cloud Sync" section of the settings panel: the switch, "Sync Now"
// and the status line. It keeps nothing of its own; everything is read from
// the sync engine, and every action is the engine's.
class SyncSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    // The Sync Now button and the status line show in the header row.
    Q_PROPERTY(bool showsHeaderControls READ showsHeaderControls NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusIsProblem READ statusIsProblem NOTIFY changed)
    Q_PROPERTY(QString switchLabel READ switchLabel CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)
public:
    // On the shared engine and the real clock.
    explicit SyncSectionModel(QObject *parent = nullptr);
    SyncSectionModel(CloudSync &sync, std::function<QDateTime()> now, QObject *parent = nullptr);

    static QString heading();
    bool available() const;
    bool enabled() const;
    // Assigns the engine's switch, which handles it as any assignment.
    void setEnabled(bool enabled);
    bool showsHeaderControls() const;
    QString buttonTitle() const;
    bool buttonEnabled() const;
    QString statusText() const;
    bool statusIsProblem() const;
    static QString switchLabel();
    static QString caption();
    static QString unavailableText();

    // The status line: the problem, else "Not synced yet.", else when the
    // last pass ended, relative to now.
    static QString statusText(const std::optional<QString> &problem,
                              const std::optional<QDateTime> &lastSynced, const QDateTime &now);

    // Starts a pass without waiting for it.
    Q_INVOKABLE void syncNow();

signals:
    void changed();

private:
    QPointer<CloudSync> m_sync;
    std::function<QDateTime()> m_now;
};
