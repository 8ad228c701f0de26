/*
 * Chooses the header's measurements: Modern gets thin outlines and rounded corners, every other
 * theme heavier outlines, square corners and nonzero tab tracking.
 */
#include "views/map/MapLook.h"

MapLook MapLook::forTheme(AppTheme theme) {
    MapLook look;
    const bool modern = theme == AppTheme::Modern;
    look.dividerHeight = modern ? 1 : 3;
    look.tabTracking = modern ? 0 : 1.2;
    look.tabOutlineRadius = modern ? 10 : 0;
    look.tabOutlineWidth = modern ? 1 : 3;
    look.titleFieldRadius = modern ? 10 : 0;
    look.titleFieldOutlineWidth = modern ? 1 : 2;
    return look;
}
