/*
 * Gives the home screen's measures for a theme: the struct's member defaults stand unless the
 * theme is Modern, whose branch replaces each one.
 */
#include "views/home/HomeLook.h"

HomeLook HomeLook::forTheme(AppTheme theme) {
    HomeLook look;
    if (theme == AppTheme::Modern) {
        look.upperCase = false;
        look.radius = 10;
        look.ruleHeight = 1;
        look.cardStroke = 1;
        look.rowStroke = 1;
        look.toggleStroke = 1;
        look.selectedStroke = 2.5;
        look.dropStroke = 3;
        look.productTracking = 0;
        look.titleTracking = 0;
        look.chipTracking = 0;
        look.softLift = true;
    }
    return look;
}
