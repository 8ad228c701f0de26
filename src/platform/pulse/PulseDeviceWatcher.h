#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class PulseContext;
struct pa_context;
struct pa_server_info;
struct pa_sink_info;

// Follows the server's default input and output and the active port of the
// default output, and reports their changes on the main thread. Other server
// events (volumes, new streams, other devices' ports) are not reported.
//
// Made and used on the main thread; the server's events arrive on the
// watcher's own PulseAudio thread and are posted to it.
class PulseDeviceWatcher : public QObject {
    Q_OBJECT
public:
    explicit PulseDeviceWatcher(QObject *parent = nullptr);
    ~PulseDeviceWatcher() override;

    // Connects and subscribes; 0 or a PulseAudio error code. The devices in
    // use now are the ones later changes are measured against.
    int start();

signals:
    void defaultSourceChanged();
    void defaultSinkChanged();
    // The active port of the default output changed (headphones plugged in
    // or out of a sound card).
    void defaultSinkPortChanged();

private:
    // These run on the PulseAudio thread with its lock held.
    static void onEvent(pa_context *context, int type, uint32_t index, void *self);
    static void onServerInfo(pa_context *context, const pa_server_info *info, void *self);
    static void onSinkInfo(pa_context *context, const pa_sink_info *info, int eol, void *self);
    void askServer();
    void post(void (PulseDeviceWatcher::*signal)());

    std::unique_ptr<PulseContext> m_context;
    // Touched only with the PulseAudio lock held.
    bool m_primed = false;
    int m_sinkQueries = 0; // asked about the default output, not answered yet
    QString m_defaultSource;
    QString m_defaultSink;
    QHash<QString, QString> m_activePorts; // sink name -> active port name
};
