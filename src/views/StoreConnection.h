#pragma once

#include "model/AppTheme.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>

class MindMapStore;

// A view model's link to the store: the store it reads, and the store
// signals it listens to, which reach it from the store that is set now and
// from no other. It reads like a pointer to that store (null when none is
// set). The model names its handlers once with listen(); every set() moves
// them to the new store and then emits storeChanged, which the model passes
// on as its own.
class StoreConnection : public QObject {
    Q_OBJECT

public:
    // receiver is the model: the handlers run as its slots and end with it.
    explicit StoreConnection(QObject *receiver);
    ~StoreConnection() override;

    // Out of line: a header that holds a connection need not know the store.
    MindMapStore *get() const;
    operator MindMapStore *() const { return get(); }
    MindMapStore *operator->() const { return get(); }
    MindMapStore &operator*() const { return *get(); }

    // False, and nothing happens, when it is the store already.
    bool set(MindMapStore *store);
    // The store that is set, else the shared one, which is then set: for
    // models that take the shared store unless a test sets its own before
    // their first use.
    MindMapStore &orShared();
    // The store's theme; vintage, the first theme, when no store is set.
    AppTheme appTheme() const;

    // Handler: a member function of the receiver, or any callable.
    template <typename Signal, typename Handler> void listen(Signal signal, Handler handler) {
        listen(m_receiver, signal, handler);
    }
    // The same for a part of the model that may go before it: the handler
    // ends with context.
    template <typename Signal, typename Handler>
    void listen(QObject *context, Signal signal, Handler handler) {
        link(
            context, [](MindMapStore *store) { return store; }, signal, handler);
    }
    // A signal of one of the store's parts (appearance(), processing(), …),
    // which live as long as the store.
    template <typename Part, typename Signal, typename Handler>
    void listen(Part *(MindMapStore::*part)() const, Signal signal, Handler handler) {
        link(
            m_receiver, [part](MindMapStore *store) { return (store->*part)(); }, signal, handler);
    }

signals:
    void storeChanged();

private:
    // sender: the store, or the part of it whose signal is meant.
    template <typename Sender, typename Signal, typename Handler>
    void link(QObject *context, Sender sender, Signal signal, Handler handler) {
        m_links.append([context = QPointer<QObject>(context), sender, signal,
                        handler](MindMapStore *store) -> QMetaObject::Connection {
            if (!context)
                return {};
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                using Receiver = typename QtPrivate::FunctionPointer<Handler>::Object;
                return QObject::connect(sender(store), signal,
                                        static_cast<Receiver *>(context.data()), handler);
            } else {
                return QObject::connect(sender(store), signal, context.data(), handler);
            }
        });
        if (m_store)
            m_connections.append(m_links.constLast()(m_store));
    }

    void disconnectAll();

    QObject *m_receiver;
    QPointer<MindMapStore> m_store;
    QList<std::function<QMetaObject::Connection(MindMapStore *)>> m_links;
    QList<QMetaObject::Connection> m_connections;
};
