/*
 * Gives the line widths, letter tracking, corner radius and capitals for a theme by starting from
 * the struct's defaults and setting only the fields that theme needs, so a field left out stays 0
 * or false.
 */
#include "views/settings/SettingsLook.h"

SettingsLook SettingsLook::of(AppTheme theme) {
    SettingsLook look;
    if (theme == AppTheme::Modern) {
        look.radius = 10;
        look.cardLineWidth = 1;
        look.sectionRuleHeight = 1;
        look.keyRuleHeight = 1;
        look.smallButtonStrokeWidth = 1;
        look.engineRowStrokeWidth = 1;
        look.keyFieldStrokeWidth = 1;
        look.trashRowStrokeWidth = 1;
        look.badgeStrokeWidth = 1;
        return look;
    }
    // Every theme other than Modern gets these values; radius keeps its default of 0, which means
    // square corners.
    look.upperCase = true;
    look.headingTracking = 1.5;
    look.cardLineWidth = 3;
    look.sectionRuleHeight = 3;
    look.keyRuleHeight = 2;
    look.smallButtonTracking = 0.8;
    look.smallButtonStrokeWidth = 1.5;
    look.engineLabelTracking = 1;
    look.engineRowStrokeWidth = 3;
    look.keyFieldStrokeWidth = 2;
    look.trashRowStrokeWidth = 2;
    look.badgeStrokeWidth = 1.5;
    look.noteLabelTracking = 1;
    return look;
}
