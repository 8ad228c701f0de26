#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

// Holds the place of the updater in the main window until the real one is
// wired in: a stage name the root view reads, and a start that only counts.
class UpdaterStandIn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString stage READ stage WRITE setStage NOTIFY stageChanged)

public:
    static UpdaterStandIn &shared();
    static UpdaterStandIn *create(QQmlEngine *, QJSEngine *);

    QString stage() const { return m_stage; }
    void setStage(const QString &stage);
    void start() { ++m_starts; }
    int starts() const { return m_starts; }
    // What the prompt's button does: back to idle.
    Q_INVOKABLE void dismiss() { setStage(QStringLiteral("idle")); }

signals:
    void stageChanged();

private:
    UpdaterStandIn() = default;
    QString m_stage = QStringLiteral("idle");
    int m_starts = 0;
};
