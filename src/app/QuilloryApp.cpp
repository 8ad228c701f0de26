#include "app/QuilloryApp.h"

#include "app/SettingsMigration.h"
#include "platform/windowing/WindowActivation.h"
#include "store/MindMapStore.h"
#include "ui/theme/FontService.h"

namespace QuilloryApp {

void startUp() {
    SettingsMigration::migrateSettings();
    FontService::shared().registerFonts();
    MindMapStore::shared();
}

void bringToFront(QWindow *window) {
    WindowActivation::activate(window);
}

} // namespace QuilloryApp
