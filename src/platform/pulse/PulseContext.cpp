/*
 * Wraps one libpulse connection and turns its asynchronous calls into blocking ones. A threaded
 * main loop runs the callbacks on its own thread; a caller takes the loop's lock, starts an
 * operation and waits until a callback signals and the operation has ended. The constructor only
 * prepares the loop and context, and connect() must succeed before the queries can answer. Results
 * are collected in a struct on the caller's stack and copied out on success, so on an error the
 * caller's variables stay as they were.
 */
#include "platform/pulse/PulseContext.h"

#include "platform/pulse/Libpulse.h"

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/thread-mainloop.h>

using Libpulse::api;

namespace {

// A type the server itself reports as unknown stays apart from one that is known to the server but
// not listed here, which becomes other.
PulsePortType portTypeOf(uint32_t type) {
    switch (type) {
    case PA_DEVICE_PORT_TYPE_UNKNOWN:
        return PulsePortType::unknown;
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
        return PulsePortType::headphones;
    case PA_DEVICE_PORT_TYPE_HEADSET:
        return PulsePortType::headset;
    case PA_DEVICE_PORT_TYPE_HDMI:
        return PulsePortType::hdmi;
    case PA_DEVICE_PORT_TYPE_NETWORK:
        return PulsePortType::network;
    case PA_DEVICE_PORT_TYPE_BLUETOOTH:
        return PulsePortType::bluetooth;
    case PA_DEVICE_PORT_TYPE_USB:
        return PulsePortType::usb;
    default:
        return PulsePortType::other;
    }
}

// Wakes connect(), which then reads the new state for itself, and also finish() when the
// connection drops.
void wakeOnStateChange(pa_context *, void *loop) {
    api().pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
}

struct ServerDefaults {
    pa_threaded_mainloop *loop;
    QString sink;
    QString source;
    bool answered = false;
};

struct SinkQuery {
    pa_threaded_mainloop *loop;
    PulseSinkInfo *info;
    bool found = false;
    bool failed = false;
};

// Copies the text, because the list belongs to the library and lasts only for the callback. Values
// that are not valid text come back null and are left out.
QHash<QString, QString> copyProperties(const pa_proplist *list) {
    QHash<QString, QString> out;
    void *state = nullptr;
    while (const char *key = api().pa_proplist_iterate(list, &state)) {
        if (const char *value = api().pa_proplist_gets(list, key))
            out.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    return out;
}

// Runs a started operation to its end; the lock is held.
void finish(pa_threaded_mainloop *loop, pa_operation *op) {
    // The wait gives up the lock while it sleeps, which lets the callback run. A wake-up can have
    // another cause, so the state is checked again each time. A lost connection cancels the
    // operation and ends the loop as well.
    while (api().pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        api().pa_threaded_mainloop_wait(loop);
    api().pa_operation_unref(op);
}

} // namespace

PulseContext::PulseContext(const QString &clientName) {
    // Without the library the context stays empty, as when the loop cannot
    // be made: connect() reports the failure.
    if (!Libpulse::load())
        return;
    m_loop = api().pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    m_context = api().pa_context_new(api().pa_threaded_mainloop_get_api(m_loop),
                                     clientName.toUtf8().constData());
    if (m_context)
        api().pa_context_set_state_callback(m_context, wakeOnStateChange, m_loop);
}

PulseContext::~PulseContext() {
    if (m_context) {
        // The lock matters only once the loop's thread exists; before that nothing else touches
        // the context.
        if (m_running)
            lock();
        // Cleared first, so the state change caused by disconnecting does not call back.
        api().pa_context_set_state_callback(m_context, nullptr, nullptr);
        api().pa_context_disconnect(m_context);
        api().pa_context_unref(m_context);
        if (m_running)
            unlock();
    }
    // The context goes before the loop it runs on. Stopping waits for the loop's thread to end, so
    // the lock must have been released by now, or that thread could never finish.
    if (m_loop) {
        if (m_running)
            api().pa_threaded_mainloop_stop(m_loop);
        api().pa_threaded_mainloop_free(m_loop);
    }
}

int PulseContext::connect() {
    if (!m_loop || !m_context)
        return PA_ERR_INTERNAL;
    // The thread starts once and keeps running even if connecting fails; the destructor stops it.
    if (!m_running) {
        if (api().pa_threaded_mainloop_start(m_loop) < 0)
            return PA_ERR_INTERNAL;
        m_running = true;
    }
    Locker locker(*this);
    // Only a fresh context is connected. A second call on a ready one returns 0 from the loop
    // below, and on a failed one returns its error, as a context cannot be connected twice. The
    // flag keeps libpulse from starting a server when none runs.
    if (api().pa_context_get_state(m_context) == PA_CONTEXT_UNCONNECTED &&
        api().pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return api().pa_context_errno(m_context);
    for (;;) {
        const pa_context_state_t state = api().pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            return 0;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            // 0 means success to callers, so a context that ended without an error code still
            // needs a nonzero one.
            const int error = api().pa_context_errno(m_context);
            return error ? error : PA_ERR_CONNECTIONTERMINATED;
        }
        wait();
    }
}

bool PulseContext::isConnected() const {
    // m_running is set only by connect(), after it has checked the loop and context, so past this
    // line both exist.
    if (!m_running)
        return false;
    Locker locker(*this);
    return api().pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

int PulseContext::serverDefaults(QString *sink, QString *source) {
    if (!isConnected())
        return lastError();
    ServerDefaults query{m_loop, {}, {}};
    Locker locker(*this);
    pa_operation *op = api().pa_context_get_server_info(
        m_context,
        [](pa_context *, const pa_server_info *info, void *data) {
            auto *q = static_cast<ServerDefaults *>(data);
            // On failure info is null and answered stays false. A default name the server does not
            // have becomes an empty string, which the two callers below report as PA_ERR_NOENTITY.
            if (info) {
                q->sink = QString::fromUtf8(info->default_sink_name);
                q->source = QString::fromUtf8(info->default_source_name);
                q->answered = true;
            }
            api().pa_threaded_mainloop_signal(q->loop, 0);
        },
        &query);
    // The connection can drop after the check above, and then no operation is made.
    if (!op)
        return api().pa_context_errno(m_context);
    finish(m_loop, op);
    if (!query.answered)
        return api().pa_context_errno(m_context) ? api().pa_context_errno(m_context)
                                                 : PA_ERR_UNKNOWN;
    if (sink)
        *sink = query.sink;
    if (source)
        *source = query.source;
    return 0;
}

int PulseContext::defaultSinkName(QString *name) {
    QString sink;
    if (const int error = serverDefaults(&sink, nullptr))
        return error;
    if (sink.isEmpty())
        return PA_ERR_NOENTITY;
    *name = sink;
    return 0;
}

int PulseContext::defaultSourceName(QString *name) {
    QString source;
    if (const int error = serverDefaults(nullptr, &source))
        return error;
    if (source.isEmpty())
        return PA_ERR_NOENTITY;
    *name = source;
    return 0;
}

int PulseContext::sinkInfo(const QString &name, PulseSinkInfo *info) {
    if (!isConnected())
        return lastError();
    PulseSinkInfo result;
    SinkQuery query{m_loop, &result};
    Locker locker(*this);
    pa_operation *op = api().pa_context_get_sink_info_by_name(
        m_context, name.toUtf8().constData(),
        [](pa_context *, const pa_sink_info *sink, int eol, void *data) {
            auto *q = static_cast<SinkQuery *>(data);
            // The callback runs for the entry and again with a positive eol and no sink to mark
            // the end; a negative eol means the query failed, for example on an unknown name.
            if (eol < 0) {
                q->failed = true;
            } else if (sink && !q->found) {
                q->found = true;
                q->info->name = QString::fromUtf8(sink->name);
                q->info->description = QString::fromUtf8(sink->description);
                q->info->monitorSource = QString::fromUtf8(sink->monitor_source_name);
                // A sink may have no active port; the port fields then keep their defaults.
                if (const pa_sink_port_info *port = sink->active_port) {
                    q->info->activePortName = QString::fromUtf8(port->name);
                    q->info->activePortDescription = QString::fromUtf8(port->description);
                    q->info->activePortType = portTypeOf(port->type);
                }
                q->info->properties = copyProperties(sink->proplist);
            }
            api().pa_threaded_mainloop_signal(q->loop, 0);
        },
        &query);
    if (!op)
        return api().pa_context_errno(m_context);
    finish(m_loop, op);
    if (!query.found) {
        const int error = api().pa_context_errno(m_context);
        return error ? error : PA_ERR_NOENTITY;
    }
    *info = std::move(result);
    return 0;
}

namespace {
// Points at the locals of sourceFormat(), which outlive the callback because finish() waits for
// the operation to end.
struct SourceQuery {
    pa_threaded_mainloop *loop;
    pa_sample_spec *spec;
    pa_channel_map *map;
    bool found = false;
};
} // namespace

int PulseContext::sourceFormat(const QString &name, pa_sample_spec *spec, pa_channel_map *map) {
    if (!isConnected())
        return lastError();
    pa_sample_spec foundSpec{};
    pa_channel_map foundMap{};
    SourceQuery query{m_loop, &foundSpec, &foundMap};
    Locker locker(*this);
    pa_operation *op = api().pa_context_get_source_info_by_name(
        m_context, name.toUtf8().constData(),
        [](pa_context *, const pa_source_info *source, int eol, void *data) {
            auto *q = static_cast<SourceQuery *>(data);
            if (eol == 0 && source && !q->found) {
                q->found = true;
                *q->spec = source->sample_spec;
                *q->map = source->channel_map;
            }
            api().pa_threaded_mainloop_signal(q->loop, 0);
        },
        &query);
    if (!op)
        return api().pa_context_errno(m_context);
    finish(m_loop, op);
    if (!query.found) {
        const int error = api().pa_context_errno(m_context);
        return error ? error : PA_ERR_NOENTITY;
    }
    // The map must have as many channels as the sample format: a stereo map with a mono format is
    // refused here, before a stream is built on it.
    if (!api().pa_sample_spec_valid(&foundSpec) ||
        !api().pa_channel_map_compatible(&foundMap, &foundSpec))
        return PA_ERR_NOTSUPPORTED;
    *spec = foundSpec;
    *map = foundMap;
    return 0;
}

int PulseContext::defaultSink(PulseSinkInfo *info) {
    QString name;
    if (const int error = defaultSinkName(&name))
        return error;
    return sinkInfo(name, info);
}

// Gives a nonzero code on every path, so a query that returns it cannot be taken for a success. It
// takes the lock itself, and the queries call it before their own Locker.
int PulseContext::lastError() const {
    if (!m_context)
        return PA_ERR_INTERNAL;
    if (!m_running)
        return PA_ERR_BADSTATE;
    Locker locker(*this);
    const int error = api().pa_context_errno(m_context);
    return error ? error : PA_ERR_UNKNOWN;
}

QString PulseContext::errorText(int code) {
    QString missing;
    // Without the library there is no pa_strerror to ask, so the text says what is missing
    // instead.
    if (!Libpulse::load(&missing))
        return missing;
    return QString::fromUtf8(api().pa_strerror(code));
}

// Not for use inside callbacks: they run on the loop's thread, which already holds this lock.
void PulseContext::lock() const {
    api().pa_threaded_mainloop_lock(m_loop);
}

void PulseContext::unlock() const {
    api().pa_threaded_mainloop_unlock(m_loop);
}

// The lock must be held; it is released during the sleep and held again on return. Callers check
// their condition in a loop.
void PulseContext::wait() const {
    api().pa_threaded_mainloop_wait(m_loop);
}

void PulseContext::signal() const {
    // The 0 means the signalling thread does not pause until the woken one has responded.
    api().pa_threaded_mainloop_signal(m_loop, 0);
}
