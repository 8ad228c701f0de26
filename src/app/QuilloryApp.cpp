#include "app/QuilloryApp.h"

#include "app/SettingsMigration.h"
#include "app/theme/FontService.h"
#include "store/MindMapStore.h"

namespace QuilloryApp {

void startUp() {
    SettingsMigration::migrateSettings();
    FontService::shared().registerFonts();
    MindMapStore::shared();
}

} // namespace QuilloryApp
