#pragma once

#include <QQuickItem>
#include <QUuid>

// The recovery prompt's row of the unfinished session with this id, found
// below the item; null while no such row shows.
inline QQuickItem *sessionRow(QQuickItem *item, const QUuid &id) {
    if (item->objectName() == QStringLiteral("session") &&
        QUuid(item->property("sessionId").toString()) == id)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = sessionRow(child, id))
            return found;
    return nullptr;
}
