#pragma once

#include "model/AppTheme.h"
#include "ui/popups/PopupLook.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <optional>

// The measures and rules of the application's own popup menu, dialog frame
// and rename and delete dialogs, as plain functions of their inputs.
namespace PopupRules {

// ---- popup menu
inline constexpr qreal menuWidth = 190;
inline constexpr qreal menuRowHeight = 38;
inline constexpr qreal menuDividerHeight = 1;
// The menu ends at least this far before the right and bottom edges.
inline constexpr qreal menuRightMargin = 10;
inline constexpr qreal menuBottomMargin = 13;

// Height of a menu of count rows: the rows and the dividers between them.
qreal menuHeight(int count);
// Where the menu's top-left corner goes for a click at point in an area of
// that size: at the point, moved left or up so that the menu keeps its
// margins to the right and bottom edges. No lower bound: in a too small area
// the corner lies beyond the left or top edge.
QPointF menuOrigin(const QPointF &point, const QSizeF &area, int count);

// The highlighted row after the pointer entered or left the row of id. A
// row that is left clears the highlight only while it still holds it, so
// the row just entered stays lit whichever of the two events comes first.
QString hoverAfterEnter(const QString &current, const QString &entered);
QString hoverAfterLeave(const QString &current, const QString &left);

// The key that opens a context menu from the keyboard: the Menu key, or
// Shift+F10.
bool isMenuKey(int key, Qt::KeyboardModifiers modifiers);
// The row a key moves the highlight of a menu of count rows to from
// current (-1 for none): Up and Down step and wrap round, Home and End go
// to the ends. -1 for any other key.
int rowAfterKey(int count, int current, int key);

struct MenuRowColors {
    QColor text;
    QColor background;
    QColor marker;
};
MenuRowColors menuRowColors(AppTheme theme, bool destructive, bool hovered);

// ---- right-click catcher
// A secondary click: the right button, or the left one while Control is held.
bool isSecondaryClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

// ---- dialog frame
// The panel takes the offered width up to maxWidth and keeps 12 points to
// each side of the covered area.
qreal dialogPanelWidth(qreal maxWidth, qreal areaWidth);
// The panel is as high as its content up to the covered area less 12
// points above and below; a taller content scrolls inside it.
qreal dialogPanelHeight(qreal contentHeight, qreal areaHeight);

PopupLook look(AppTheme theme);
// A label as the theme writes it: upper case in the vintage theme.
QString label(AppTheme theme, const QString &text);

// ---- rename dialog
// The colour the dialog shows: the chosen index, else the automatic one of
// the position, wrapped to the palette.
int shownColorIndex(std::optional<qint64> chosen, int position, int swatchCount);
// "Rename" is enabled unless the text is empty once spaces and tabs are
// removed from both ends.
bool canRename(const QString &text);
// The title that a submit hands on: the text without whitespace and line
// breaks at either end; nothing when that leaves it empty.
std::optional<QString> submittedTitle(const QString &text);

} // namespace PopupRules
