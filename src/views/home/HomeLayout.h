#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

// How the home screen shows its documents: as cards in a grid or as rows in
// a list, in this order. Kept in the user defaults under "homeLayout".
class HomeLayoutNames : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeLayout)
    QML_UNCREATABLE("HomeLayout only holds an enumeration")
public:
    enum class Value { Grid, List };
    Q_ENUM(Value)
};

using HomeLayout = HomeLayoutNames::Value;

// "grid" or "list".
QString rawValue(HomeLayout layout);
// Only the two exact raw values name a layout.
std::optional<HomeLayout> homeLayoutFromRawValue(const QString &text);
// The stored choice; grid when absent or unrecognised.
HomeLayout loadHomeLayout();
void storeHomeLayout(HomeLayout layout);
