/*
 * Keeps a copy of one document current by looking it up afresh on each signal instead of tracking
 * what changed.
 */
#include "views/DocumentFollower.h"

#include "store/MindMapStore.h"
#include "views/StoreConnection.h"

#include <QUuid>

DocumentFollower::DocumentFollower(StoreConnection &store, QObject *parent)
    : QObject(parent), m_store(store) {
    connect(&store, &StoreConnection::storeChanged, this, &DocumentFollower::refresh);
    store.listen(this, &MindMapStore::mapsChanged, &DocumentFollower::refresh);
}

void DocumentFollower::setId(const QString &id) {
    if (id == m_id)
        return;
    m_id = id;
    emit idChanged();
    refresh();
}

std::optional<MindMapDocument> DocumentFollower::lookUp() const {
    const QUuid id(m_id);
    if (id.isNull())
        return std::nullopt;
    // The first call may set the shared store, whose storeChanged runs refresh() before findMap()
    // is reached here.
    return m_store.orShared().findMap(id);
}

void DocumentFollower::refresh() {
    m_document = lookUp();
    emit documentChanged();
}
