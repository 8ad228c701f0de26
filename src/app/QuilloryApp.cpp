#include "app/QuilloryApp.h"

#include "app/SettingsMigration.h"
#include "platform/windowing/WindowActivation.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"
#include "ui/theme/FontService.h"
#include "ui/theme/SceneDrawing.h"

namespace QuilloryApp {

void startUp() {
    prepareViews();
    openStore();
}

void prepareViews() {
    SettingsMigration::migrateSettings();
    FontService::shared().registerFonts();
    FontService::useDesktopTextRendering();
    SceneDrawing::drawWithoutDepthOrStencil();
}

void openStore() {
    // The sync engine listens to the store: every stored change asks for a
    // pass and a purged Trash queues its remote deletions; it keeps its
    // state in the store's data folder.
    CloudSync &sync = CloudSync::shared();
    sync.setStore(&MindMapStore::shared());
}

QStringList firstWindowQmlModules() {
    return {QStringLiteral("QtQml.WorkerScript"),     QStringLiteral("QtQuick.Window"),
            QStringLiteral("QtQuick.Templates"),      QStringLiteral("QtQuick.Controls.impl"),
            QStringLiteral("QtQuick.Controls.Basic"), QStringLiteral("QtQuick.Layouts")};
}

void bringToFront(QWindow *window) {
    WindowActivation::activate(window);
}

} // namespace QuilloryApp
