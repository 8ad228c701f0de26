/*
 * Keeps one process-wide instance, shared by C++ and QML, whose stage notifies on real changes.
 */
#include "app/standins/UpdaterStandIn.h"

#include <QQmlEngine>

UpdaterStandIn &UpdaterStandIn::shared() {
    static UpdaterStandIn instance;
    return instance;
}

UpdaterStandIn *UpdaterStandIn::create(QQmlEngine *, QJSEngine *) {
    // Without this the QML engine could try to delete a static object.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void UpdaterStandIn::setStage(const QString &stage) {
    if (stage == m_stage)
        return;
    m_stage = stage;
    emit stageChanged();
}
