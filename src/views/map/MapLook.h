#pragma once

#include "model/AppTheme.h"

#include <QObject>
#include <qqmlintegration.h>

// How each theme draws the map screen's header: the divider under it, the
// tab picker and the title field.
struct MapLook {
    Q_GADGET
    QML_VALUE_TYPE(mapLook)
    Q_PROPERTY(qreal dividerHeight MEMBER dividerHeight)
    Q_PROPERTY(qreal tabTracking MEMBER tabTracking)
    Q_PROPERTY(qreal tabOutlineRadius MEMBER tabOutlineRadius)
    Q_PROPERTY(qreal tabOutlineWidth MEMBER tabOutlineWidth)
    Q_PROPERTY(qreal titleFieldRadius MEMBER titleFieldRadius)
    Q_PROPERTY(qreal titleFieldOutlineWidth MEMBER titleFieldOutlineWidth)
public:
    qreal dividerHeight = 0;
    qreal tabTracking = 0;
    qreal tabOutlineRadius = 0;
    qreal tabOutlineWidth = 0;
    qreal titleFieldRadius = 0;
    qreal titleFieldOutlineWidth = 0;

    static MapLook forTheme(AppTheme theme);
};
