/*
 * Converts the home screen's layout to and from the text kept in the settings, with the grid as
 * the fallback when loading.
 */
#include "views/home/HomeLayout.h"

#include "model/AppSettings.h"

QString rawValue(HomeLayout layout) {
    // Any value other than List is written as "grid", so a new layout needs its own word here and
    // in the parser below.
    return layout == HomeLayout::List ? QStringLiteral("list") : QStringLiteral("grid");
}

std::optional<HomeLayout> homeLayoutFromRawValue(const QString &text) {
    if (text == QLatin1String("grid"))
        return HomeLayout::Grid;
    if (text == QLatin1String("list"))
        return HomeLayout::List;
    return std::nullopt;
}

HomeLayout loadHomeLayout() {
    return homeLayoutFromRawValue(AppSettings::shared().homeLayout()).value_or(HomeLayout::Grid);
}

void storeHomeLayout(HomeLayout layout) {
    AppSettings::shared().setHomeLayout(rawValue(layout));
}
