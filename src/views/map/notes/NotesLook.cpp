/*
 * Fills a table of drawing measures from a single test, so any theme other than Modern gets the
 * second value of each pair.
 */
#include "views/map/notes/NotesLook.h"

NotesLook NotesLook::forTheme(AppTheme theme) {
    const bool modern = theme == AppTheme::Modern;
    // The members start at zero or false, so a new one needs a line here too.
    NotesLook look;
    look.listDividerHeight = modern ? 1 : 3;
    look.overviewLineWidth = modern ? 1 : 3;
    look.markerRadius = modern ? 4 : 0;
    look.markerUsesText = modern;
    look.nextStepsRadius = modern ? 10 : 0;
    look.nextStepsOutlineWidth = modern ? 1 : 2;
    look.checkRadius = modern ? 3 : 0;
    look.checkOutlineWidth = modern ? 1 : 2;
    look.headingTracking = modern ? 0 : 2;
    look.toggleTracking = modern ? 0 : 1;
    look.toggleRadius = modern ? 10 : 0;
    look.toggleOutlineWidth = modern ? 1 : 2;
    return look;
}
