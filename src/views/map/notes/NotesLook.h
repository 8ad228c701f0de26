#pragma once

#include "model/AppTheme.h"

#include <QObject>
#include <qqmlintegration.h>

// How each theme draws the notes page: dividers, cards, markers, check boxes,
// small headings and the width toggle.
struct NotesLook {
    Q_GADGET
    QML_VALUE_TYPE(notesLook)
    Q_PROPERTY(qreal listDividerHeight MEMBER listDividerHeight)
    Q_PROPERTY(qreal overviewLineWidth MEMBER overviewLineWidth)
    Q_PROPERTY(qreal markerRadius MEMBER markerRadius)
    Q_PROPERTY(bool markerUsesText MEMBER markerUsesText)
    Q_PROPERTY(qreal nextStepsRadius MEMBER nextStepsRadius)
    Q_PROPERTY(qreal nextStepsOutlineWidth MEMBER nextStepsOutlineWidth)
    Q_PROPERTY(qreal checkRadius MEMBER checkRadius)
    Q_PROPERTY(qreal checkOutlineWidth MEMBER checkOutlineWidth)
    Q_PROPERTY(qreal headingTracking MEMBER headingTracking)
    Q_PROPERTY(qreal toggleTracking MEMBER toggleTracking)
    Q_PROPERTY(qreal toggleRadius MEMBER toggleRadius)
    Q_PROPERTY(qreal toggleOutlineWidth MEMBER toggleOutlineWidth)
public:
    qreal listDividerHeight = 0;
    qreal overviewLineWidth = 0;
    qreal markerRadius = 0;
    // A section marker takes its branch swatch's text colour (else its fill).
    bool markerUsesText = false;
    qreal nextStepsRadius = 0;
    qreal nextStepsOutlineWidth = 0;
    qreal checkRadius = 0;
    qreal checkOutlineWidth = 0;
    qreal headingTracking = 0;
    qreal toggleTracking = 0;
    qreal toggleRadius = 0;
    qreal toggleOutlineWidth = 0;

    static NotesLook forTheme(AppTheme theme);
};
