#pragma once

#include <QObject>
#include <qqmlintegration.h>

// How a theme draws the popup menu, the dialog frame and the dialogs' parts.
struct PopupLook {
    Q_GADGET
    QML_VALUE_TYPE(popupLook)
    Q_PROPERTY(qreal panelLineWidth MEMBER panelLineWidth)
    Q_PROPERTY(qreal dividerHeight MEMBER dividerHeight)
    Q_PROPERTY(bool upperCase MEMBER upperCase)
    Q_PROPERTY(qreal menuTracking MEMBER menuTracking)
    Q_PROPERTY(qreal titleTracking MEMBER titleTracking)
    Q_PROPERTY(qreal markRadius MEMBER markRadius)
    Q_PROPERTY(qreal markStrokeWidth MEMBER markStrokeWidth)
    Q_PROPERTY(qreal swatchRadius MEMBER swatchRadius)
    Q_PROPERTY(qreal sectionRadius MEMBER sectionRadius)
    Q_PROPERTY(qreal sectionStrokeWidth MEMBER sectionStrokeWidth)
public:
    qreal panelLineWidth = 0; // themeCard line width of menu and dialog panels
    qreal dividerHeight = 0;  // under the dialog's header
    bool upperCase = false;   // menu entries, dialog title, colour header
    qreal menuTracking = 0;   // menu entries
    qreal titleTracking = 0;  // dialog title and colour header
    qreal markRadius = 0;     // the accent mark button's square
    qreal markStrokeWidth = 0;
    qreal swatchRadius = 0;  // a cell of the colour grid
    qreal sectionRadius = 0; // the colour section's outline
    qreal sectionStrokeWidth = 0;
};
