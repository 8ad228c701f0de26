#pragma once

#include <QObject>
#include <qqmlintegration.h>

class Updater;

// The Updates section's state: the Check Now button, the status line and
// the automatic-check switch, over the shared updater. While it exists it
// asks for the settings panel to close whenever the update flow comes to
// need its prompt, so that the prompt can show.
class UpdatesSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusIsFailure READ statusIsFailure NOTIFY changed)
    Q_PROPERTY(bool automaticChecks READ automaticChecks WRITE setAutomaticChecks NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString switchLabel READ switchLabel CONSTANT)

public:
    explicit UpdatesSectionModel(QObject *parent = nullptr);
    explicit UpdatesSectionModel(Updater &updater, QObject *parent = nullptr);

    bool checking() const;
    QString buttonTitle() const;
    QString statusText() const;
    bool statusIsFailure() const;
    bool automaticChecks() const;
    void setAutomaticChecks(bool on);
    static QString title();
    static QString switchLabel();

    Q_INVOKABLE void checkNow();

signals:
    void changed();
    // The settings panel is to close.
    void panelCloseRequested();

private:
    void stageChanged();

    Updater &m_updater;
    bool m_neededPrompt = false;
};
