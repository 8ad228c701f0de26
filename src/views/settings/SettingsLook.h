#pragma once

#include "model/AppTheme.h"

#include <QObject>
#include <qqmlintegration.h>

// How a theme draws the settings panel's frame, headings, rules, small
// buttons and section parts: the vintage theme in capitals with tracking
// and heavier lines, the modern theme as written with hairlines and
// rounded corners.
struct SettingsLook {
    Q_GADGET
    QML_VALUE_TYPE(settingsLook)
    Q_PROPERTY(bool upperCase MEMBER upperCase)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal headingTracking MEMBER headingTracking)
    Q_PROPERTY(qreal cardLineWidth MEMBER cardLineWidth)
    Q_PROPERTY(qreal sectionRuleHeight MEMBER sectionRuleHeight)
    Q_PROPERTY(qreal keyRuleHeight MEMBER keyRuleHeight)
    Q_PROPERTY(qreal smallButtonTracking MEMBER smallButtonTracking)
    Q_PROPERTY(qreal smallButtonStrokeWidth MEMBER smallButtonStrokeWidth)
    Q_PROPERTY(qreal engineLabelTracking MEMBER engineLabelTracking)
    Q_PROPERTY(qreal engineRowStrokeWidth MEMBER engineRowStrokeWidth)
    Q_PROPERTY(qreal keyFieldStrokeWidth MEMBER keyFieldStrokeWidth)
    Q_PROPERTY(qreal trashRowStrokeWidth MEMBER trashRowStrokeWidth)
    Q_PROPERTY(qreal badgeStrokeWidth MEMBER badgeStrokeWidth)
    Q_PROPERTY(qreal noteLabelTracking MEMBER noteLabelTracking)
public:
    bool upperCase = false;        // titles, headings, small buttons, engine labels
    qreal radius = 0;              // rounded outlines of rows, fields, badges
    qreal headingTracking = 0;     // panel title and section headings
    qreal cardLineWidth = 0;       // the panel card's themeCard line width
    qreal sectionRuleHeight = 0;   // rules between sections and under the title bar
    qreal keyRuleHeight = 0;       // the rule above the API key section
    qreal smallButtonTracking = 0; // SmallButton's title
    qreal smallButtonStrokeWidth = 0;
    qreal engineLabelTracking = 0;  // the engine options
    qreal engineRowStrokeWidth = 0; // the engine row's outline
    qreal keyFieldStrokeWidth = 0;
    qreal trashRowStrokeWidth = 0;
    qreal badgeStrokeWidth = 0;  // the Trash count badge
    qreal noteLabelTracking = 0; // the update prompt's "What's new" label

    static SettingsLook of(AppTheme theme);
};
