#pragma once

#include "model/AppTheme.h"

#include <QObject>
#include <qqmlintegration.h>

// The home screen's measures that differ by theme: line widths, corner
// radius, letter case and tracking.
struct HomeLook {
    Q_GADGET
    QML_VALUE_TYPE(homeLook)
    Q_PROPERTY(bool upperCase MEMBER upperCase)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal ruleHeight MEMBER ruleHeight)
    Q_PROPERTY(qreal cardStroke MEMBER cardStroke)
    Q_PROPERTY(qreal rowStroke MEMBER rowStroke)
    Q_PROPERTY(qreal toggleStroke MEMBER toggleStroke)
    Q_PROPERTY(qreal selectedStroke MEMBER selectedStroke)
    Q_PROPERTY(qreal dropStroke MEMBER dropStroke)
    Q_PROPERTY(qreal productTracking MEMBER productTracking)
    Q_PROPERTY(qreal titleTracking MEMBER titleTracking)
    Q_PROPERTY(qreal chipTracking MEMBER chipTracking)
    Q_PROPERTY(bool softLift MEMBER softLift)
public:
    bool upperCase = true;
    qreal radius = 0;
    qreal ruleHeight = 3;     // under the header, and a card's divider
    qreal cardStroke = 3;     // a card's outline
    qreal rowStroke = 2;      // a row's, the selection box's
    qreal toggleStroke = 2;   // the layout toggle's
    qreal selectedStroke = 4; // a selected cell's blue outline
    qreal dropStroke = 8;     // the drop highlight
    qreal productTracking = 3;
    qreal titleTracking = 2; // "All Mind Maps"
    qreal chipTracking = 1;  // chips, status labels, the selection count
    bool softLift = false;   // hover lifts with a soft shadow, not an ink block

    static HomeLook forTheme(AppTheme theme);
};
