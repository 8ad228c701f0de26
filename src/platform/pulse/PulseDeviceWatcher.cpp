/*
 * Turns sound server events into signals by asking the server for its current state and comparing
 * the answer with the one stored before. start() subscribes, then blocks until the first answers
 * have filled that stored state. Later, onEvent() sends a query, its answer reaches onServerInfo()
 * or onSinkInfo(), and a difference goes out through post(). The stored names, ports and query
 * count are shared by both threads under the loop lock.
 */
#include "platform/pulse/PulseDeviceWatcher.h"

#include "platform/pulse/Libpulse.h"
#include "platform/pulse/PulseContext.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/subscribe.h>

#include <QMetaObject>

using Libpulse::api;

PulseDeviceWatcher::PulseDeviceWatcher(QObject *parent) : QObject(parent) {}

PulseDeviceWatcher::~PulseDeviceWatcher() {
    // The inner scope releases the lock before the context is destroyed, since the Locker still
    // refers to it.
    if (m_context && m_context->isConnected()) {
        PulseContext::Locker locker(*m_context);
        api().pa_context_set_subscribe_callback(m_context->context(), nullptr, nullptr);
    }
    // Dropping the context stops its thread: no callback runs after this.
    m_context.reset();
}

int PulseDeviceWatcher::start() {
    if (m_context)
        return 0;
    m_context = std::make_unique<PulseContext>(QStringLiteral("Quillory"));
    if (const int error = m_context->connect())
        return error;
    PulseContext::Locker locker(*m_context);
    pa_context *context = m_context->context();
    api().pa_context_set_subscribe_callback(
        context,
        [](pa_context *c, pa_subscription_event_type_t type, uint32_t index, void *self) {
            onEvent(c, int(type), index, self);
        },
        this);
    pa_operation *op = api().pa_context_subscribe(
        context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK),
        nullptr, nullptr);
    if (!op)
        return api().pa_context_errno(context);
    // Drops only this reference; the request itself goes on.
    api().pa_operation_unref(op);
    // The first answers record the devices in use now (and the output's
    // port); changes are counted from there.
    askServer();
    // wait() gives up the lock while it sleeps, which lets the callbacks run. Other answers wake
    // it too, so both conditions are checked again each time.
    for (;;) {
        if (m_primed && m_sinkQueries == 0)
            return 0;
        if (api().pa_context_get_state(context) != PA_CONTEXT_READY)
            return api().pa_context_errno(context);
        m_context->wait();
    }
}

void PulseDeviceWatcher::askServer() {
    if (pa_operation *op = api().pa_context_get_server_info(
            m_context->context(), &PulseDeviceWatcher::onServerInfo, this))
        api().pa_operation_unref(op);
}

void PulseDeviceWatcher::post(void (PulseDeviceWatcher::*signal)()) {
    // Queued onto the main thread; dropped if the watcher is gone by then.
    QMetaObject::invokeMethod(
        this, [this, signal] { emit(this->*signal)(); }, Qt::QueuedConnection);
}

void PulseDeviceWatcher::onEvent(pa_context *context, int type, uint32_t index, void *self) {
    auto *me = static_cast<PulseDeviceWatcher *>(self);
    // The type packs two fields: 0x17 is a change (0x10) of the server (7). A sink's facility is
    // 0, so it can only be recognised by comparing the masked value.
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        me->askServer();
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && kind == PA_SUBSCRIPTION_EVENT_CHANGE) {
        if (pa_operation *op = api().pa_context_get_sink_info_by_index(
                context, index, &PulseDeviceWatcher::onSinkInfo, me))
            api().pa_operation_unref(op);
    }
}

void PulseDeviceWatcher::onServerInfo(pa_context *context, const pa_server_info *info, void *self) {
    auto *me = static_cast<PulseDeviceWatcher *>(self);
    if (!info)
        return;
    const QString source = QString::fromUtf8(info->default_source_name);
    const QString sink = QString::fromUtf8(info->default_sink_name);
    // The first answer sets the baseline: with sink A it reports nothing but asks for A's port. A
    // later answer with B reports and asks; B once more does neither.
    const bool sourceChanged = me->m_primed && source != me->m_defaultSource;
    const bool sinkChanged = me->m_primed && sink != me->m_defaultSink;
    const bool askSink = !me->m_primed || sink != me->m_defaultSink;
    me->m_primed = true;
    me->m_defaultSource = source;
    me->m_defaultSink = sink;
    if (askSink && !sink.isEmpty()) {
        // Learn the new output's port, so that its later changes count.
        auto onDefaultSink = [](pa_context *c, const pa_sink_info *sinkInfo, int eol, void *data) {
            auto *watcher = static_cast<PulseDeviceWatcher *>(data);
            if (eol != 0)
                --watcher->m_sinkQueries;
            onSinkInfo(c, sinkInfo, eol, data);
        };
        if (pa_operation *op = api().pa_context_get_sink_info_by_name(
                context, info->default_sink_name, onDefaultSink, me)) {
            // Counted only if the query went out, or start() would wait for an answer that never
            // comes. The answer cannot overtake the increment, because this callback occupies the
            // loop thread.
            ++me->m_sinkQueries;
            api().pa_operation_unref(op);
        }
    }
    me->m_context->signal();
    if (sourceChanged)
        me->post(&PulseDeviceWatcher::defaultSourceChanged);
    if (sinkChanged)
        me->post(&PulseDeviceWatcher::defaultSinkChanged);
}

void PulseDeviceWatcher::onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *self) {
    auto *me = static_cast<PulseDeviceWatcher *>(self);
    me->m_context->signal();
    if (eol != 0 || !info)
        return;
    const QString name = QString::fromUtf8(info->name);
    const QString port = info->active_port ? QString::fromUtf8(info->active_port->name) : QString();
    // A sink seen for the first time is only recorded. The comparison comes before insert(), which
    // may invalidate the iterator. Ports of other sinks are stored as well, but not reported.
    const auto known = me->m_activePorts.constFind(name);
    const bool changed = known != me->m_activePorts.constEnd() && *known != port;
    me->m_activePorts.insert(name, port);
    if (changed && name == me->m_defaultSink)
        me->post(&PulseDeviceWatcher::defaultSinkPortChanged);
}
