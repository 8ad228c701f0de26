/*
 * Hands the QML engine the process-wide store, sync and updater as its singletons, each marked as
 * C++-owned before it is returned, since the engine otherwise takes ownership of what create gives
 * it.
 */
#include "app/CoreQmlTypes.h"

#include <QJSEngine>

MindMapStore *ForeignMindMapStore::create(QQmlEngine *, QJSEngine *) {
    MindMapStore *store = &MindMapStore::shared();
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

CloudSync *ForeignCloudSync::create(QQmlEngine *, QJSEngine *) {
    CloudSync *sync = &CloudSync::shared();
    QJSEngine::setObjectOwnership(sync, QJSEngine::CppOwnership);
    return sync;
}

Updater *ForeignUpdater::create(QQmlEngine *, QJSEngine *) {
    Updater *updater = &Updater::shared();
    QJSEngine::setObjectOwnership(updater, QJSEngine::CppOwnership);
    return updater;
}
