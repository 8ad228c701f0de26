#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

// The home screen's placement and selection rules, as plain functions.
namespace HomeRules {

inline constexpr qreal menuWidth = 190;

// Where the card menu opens for a secondary click at location inside a
// cell whose top-left corner is at cellOrigin: under the pointer.
QPointF menuPointAtClick(const QPointF &cellOrigin, const QPointF &location);
// Where it opens for the More button with that frame: right edges in line,
// 6 points below the button.
QPointF menuPointBelowButton(const QRectF &buttonFrame);

// The hovered document after the pointer entered or left the cell of id.
// A cell that is left clears it only while it still names that cell, since
// the next cell's enter can come first.
QString hoverAfter(const QString &current, const QString &id, bool inside);

// "Select None" shows when every listed document, and only those, is
// selected, and something is listed.
bool selectsNone(const QSet<QString> &selected, const QSet<QString> &listed);
// The selection after "Select All" or "Select None".
QSet<QString> toggledAll(const QSet<QString> &selected, const QSet<QString> &listed);

// The width the header leaves to its button row: the screen's width less
// the insets, the logo mark, the title, the least space and the spacing.
qreal headerButtonRoom(qreal headerWidth, qreal titleWidth);

} // namespace HomeRules
