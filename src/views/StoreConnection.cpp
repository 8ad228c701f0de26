/*
 * Keeps each handler as a recipe in m_links and its live connections in m_connections, so a change
 * of store drops the connections and replays the recipes.
 */
#include "views/StoreConnection.h"

#include "store/AppearanceSettings.h"
#include "store/MindMapStore.h"

StoreConnection::StoreConnection(QObject *receiver) : m_receiver(receiver) {}

MindMapStore *StoreConnection::get() const {
    return m_store;
}

StoreConnection::~StoreConnection() {
    // The model's members go before the model does: no handler may run in
    // between.
    disconnectAll();
}

bool StoreConnection::set(MindMapStore *store) {
    if (store == m_store)
        return false;
    disconnectAll();
    m_store = store;
    if (store) {
        for (const auto &link : std::as_const(m_links))
            m_connections.append(link(store));
    }
    // Comes last, so a receiver already sees the new store with its handlers attached.
    emit storeChanged();
    return true;
}

MindMapStore &StoreConnection::orShared() {
    // Emits storeChanged on that first use, possibly in the middle of a caller's read.
    if (!m_store)
        set(&MindMapStore::shared());
    return *m_store;
}

void StoreConnection::disconnectAll() {
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}

AppTheme StoreConnection::appTheme() const {
    return m_store ? m_store->appearance()->appTheme() : AppTheme::Vintage;
}
