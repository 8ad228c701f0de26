#pragma once

#include "platform/pulse/PulseSinkInfo.h"

#include <QString>

struct pa_channel_map;
struct pa_context;
struct pa_sample_spec;
struct pa_threaded_mainloop;

// One connection to the sound server with its own thread (libpulse's
// threaded main loop). Streams made on it deliver their audio on that thread.
//
// Every call returns 0 on success or a PulseAudio error code (PA_ERR_*), the
// code the server or the library reported. Calls block the calling thread
// until the server answers; never call them from the context's own thread
// (a stream's block handler).
class PulseContext {
public:
    explicit PulseContext(const QString &clientName = QStringLiteral("Quillory"));
    ~PulseContext();
    PulseContext(const PulseContext &) = delete;
    PulseContext &operator=(const PulseContext &) = delete;

    // Starts the thread and connects to the server named by the usual client
    // configuration ($PULSE_SERVER, client.conf). Never spawns a server.
    int connect();
    bool isConnected() const;

    // The name of the default output, then what the server knows of it.
    int defaultSinkName(QString *name);
    int sinkInfo(const QString &name, PulseSinkInfo *info);
    int defaultSink(PulseSinkInfo *info);
    // The name of the default input.
    int defaultSourceName(QString *name);
    // The sample format, rate and channel map a source records in.
    int sourceFormat(const QString &name, pa_sample_spec *spec, pa_channel_map *map);

    // The context's error code now (PA_ERR_BADSTATE before connect()).
    int lastError() const;
    static QString errorText(int code);

    // For streams built on this context: the loop lock (held by libpulse
    // while it runs callbacks), waiting for and waking a waiter.
    pa_threaded_mainloop *mainloop() const { return m_loop; }
    pa_context *context() const { return m_context; }
    void lock() const;
    void unlock() const;
    void wait() const;
    void signal() const;

    class Locker {
    public:
        explicit Locker(const PulseContext &c) : m_c(c) { m_c.lock(); }
        ~Locker() { m_c.unlock(); }
        Locker(const Locker &) = delete;
        Locker &operator=(const Locker &) = delete;

    private:
        const PulseContext &m_c;
    };

private:
    int serverDefaults(QString *sink, QString *source);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_running = false;
};
