#include "views/home/HomeLayout.h"

#include "platform/settings/UserDefaults.h"

namespace {
const QString key = QStringLiteral("homeLayout");
}

QString rawValue(HomeLayout layout) {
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
    return homeLayoutFromRawValue(UserDefaults::shared().string(key).value_or(QString()))
        .value_or(HomeLayout::Grid);
}

void storeHomeLayout(HomeLayout layout) {
    UserDefaults::shared().setValue(key, rawValue(layout));
}
