#pragma once

#include "capture/Recorder.h"
#include "views/StoreConnection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

class MindMapStore;

// The recording screen's Meeting Mode block: the switch over the
// "recordCallAudio" setting, the choice between headphones and speakers, the
// recorder's short-lived notice about a changed output, the caption, and the
// call-audio problem. Reads and drives the screen's recorder; confined to the
// main thread.
class MeetingModeControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The recording screen makes it.")
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(bool on READ isOn NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(QString switchLabel READ switchLabel NOTIFY changed)
    Q_PROPERTY(qreal labelTracking READ labelTracking NOTIFY changed)
    // One entry per option, left to right: key ("headphones", "speakers"),
    // title, tooltip, selected, detected.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    // The notice to show; empty when none is shown.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // The call-audio problem to show; empty when none is shown.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)

public:
    QVariantMap texts() const;
    // How long a notice stays.
    static constexpr int noticeMilliseconds = 6000;

    // On the recording screen's recorder and store, for its whole life.
    MeetingModeControls(Recorder &recorder, MindMapStore &store, QObject *parent = nullptr);

    bool isOn() const;
    bool isEnabled() const { return !m_saving; }
    QString switchLabel() const;
    qreal labelTracking() const;
    QVariantList options() const;
    QString notice() const;
    QString caption() const;
    QString problem() const;

    // The effective output: the user's choice, else the detected one.
    Recorder::Output effectiveOutput() const;

    // While saving the switch and the choice do not react.
    void setSaving(bool saving);

    // The switch: stores the opposite setting, clears the problem and has the
    // recorder start or stop the call capture.
    Q_INVOKABLE void toggle();
    // An option by its key; the recorder drops a choice of the detected one.
    Q_INVOKABLE void choose(const QString &key);

    // For tests: how long a notice stays.
    void setNoticeDuration(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

signals:
    void changed();

private:
    void noticeMayHaveChanged();
    void noticeTimeUp();

    Recorder &m_recorder;
    StoreConnection m_store{this};
    bool m_saving = false;
    // The notice whose time runs, and its timer.
    QString m_noticeKey;
    QTimer m_noticeTimer;
};
