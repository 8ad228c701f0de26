/*
 * Works out where the card menu opens, which card counts as hovered, what the select-all button
 * does and how wide the header's button row may be, from the arguments alone and with no state
 * kept.
 */
#include "views/home/HomeRules.h"

namespace HomeRules {

namespace {
constexpr qreal headerInset = 32;
constexpr qreal headerSpacing = 14;
constexpr qreal markWidth = 3 * 26 + 8;
constexpr qreal leastSpace = 16;
} // namespace

QPointF menuPointAtClick(const QPointF &cellOrigin, const QPointF &location) {
    return cellOrigin + location;
}

QPointF menuPointBelowButton(const QRectF &buttonFrame) {
    return {buttonFrame.right() - menuWidth, buttonFrame.bottom() + 6};
}

QString hoverAfter(const QString &current, const QString &id, bool inside) {
    if (inside)
        return id;
    return current == id ? QString() : current;
}

bool selectsNone(const QSet<QString> &selected, const QSet<QString> &listed) {
    return !listed.isEmpty() && selected == listed;
}

// A partial selection goes to all listed, and ids outside the list are dropped: selected {A},
// listed {B, C} gives {B, C}.
QSet<QString> toggledAll(const QSet<QString> &selected, const QSet<QString> &listed) {
    return selected == listed ? QSet<QString>() : listed;
}

// For a header of 1000 and a title of 200: 1000 - 64 - 86 - 200 - 16 - 42 = 592. The result turns
// negative in a narrow header, as with 400, which gives -8.
qreal headerButtonRoom(qreal headerWidth, qreal titleWidth) {
    return headerWidth - 2 * headerInset - markWidth - titleWidth - leastSpace - 3 * headerSpacing;
}

} // namespace HomeRules
