/*
 * Computes menu and dialog geometry, row highlighting, key and click tests, theme looks and title
 * checks from the arguments alone. Nothing is remembered between calls, so the caller holds the
 * hovered row and passes it back in. Sizes build on the constants of the header, and menuHeight
 * and menuOrigin must count rows and dividers alike, or the margins to the edges no longer hold.
 * Label casing follows the same look record that the theme's other measures come from.
 */
#include "ui/popups/PopupRules.h"

#include "ui/theme/ThemeColors.h"

#include <algorithm>

namespace PopupRules {

// Dividers lie only between rows, hence one fewer than rows: 3 entries give 3 * 38 + 2 * 1 = 116.
qreal menuHeight(int count) {
    if (count <= 0)
        return 0;
    return count * menuRowHeight + (count - 1) * menuDividerHeight;
}

QPointF menuOrigin(const QPointF &point, const QSizeF &area, int count) {
    const qreal x = std::min(point.x(), area.width() - menuWidth - menuRightMargin);
    // One row and one divider per entry, plus the bottom margin less the
    // divider the first row lacks.
    const qreal perRow = menuRowHeight + menuDividerHeight;
    // With 3 entries in an area 400 high the limit is 400 - 39 * 3 - 12 = 271; the menu of 116
    // then ends at 387, which is 13 above the bottom edge.
    const qreal y = std::min(point.y(), area.height() - perRow * count -
                                            (menuBottomMargin - menuDividerHeight));
    return {x, y};
}

QString hoverAfterEnter(const QString &, const QString &entered) {
    return entered;
}

QString hoverAfterLeave(const QString &current, const QString &left) {
    return current == left ? QString() : current;
}

// The keypad flag is masked out before comparing, so it does not matter, while a further modifier
// such as Control with Shift+F10 makes the test fail.
bool isMenuKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Menu)
        return true;
    return key == Qt::Key_F10 && (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

int rowAfterKey(int count, int current, int key) {
    if (count <= 0)
        return -1;
    switch (key) {
    case Qt::Key_Down:
        return current < 0 ? 0 : (current + 1) % count;
    case Qt::Key_Up:
        // The count is added before the remainder because % keeps the sign of a negative number in
        // C++: from row 0 of 4, (0 - 1 + 4) % 4 gives row 3.
        return current < 0 ? count - 1 : (current - 1 + count) % count;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    default:
        return -1;
    }
}

// Hovering swaps the row's text and background colours; the marker depends on the destructive flag
// alone and keeps its colour.
MenuRowColors menuRowColors(AppTheme theme, bool destructive, bool hovered) {
    const QColor accent = destructive ? ThemeColors::red(theme) : ThemeColors::ink(theme);
    MenuRowColors colors;
    colors.marker = destructive ? ThemeColors::red(theme) : ThemeColors::blue(theme);
    colors.text = hovered ? ThemeColors::paper(theme) : accent;
    colors.background = hovered ? accent : ThemeColors::paper(theme);
    return colors;
}

bool isSecondaryClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button == Qt::RightButton)
        return true;
    return button == Qt::LeftButton && modifiers.testFlag(Qt::ControlModifier);
}

// The outer maximum stops a small area from giving a negative height: content of 500 in an area of
// 400 gives 376, and an area of 20 gives 0.
qreal dialogPanelHeight(qreal contentHeight, qreal areaHeight) {
    return qMax(0.0, qMin(contentHeight, areaHeight - 2 * 12));
}

qreal dialogPanelWidth(qreal maxWidth, qreal areaWidth) {
    return std::max<qreal>(0, std::min(maxWidth, areaWidth - 24));
}

// A field that a branch leaves out keeps its default of zero or false, so the radii stay 0 outside
// Modern, and Modern has no tracking and no upper case.
PopupLook look(AppTheme theme) {
    PopupLook l;
    if (theme == AppTheme::Modern) {
        l.panelLineWidth = 1;
        l.dividerHeight = 1;
        l.markRadius = 4;
        l.markStrokeWidth = 1;
        l.swatchRadius = 6;
        l.sectionRadius = 10;
        l.sectionStrokeWidth = 1;
    } else {
        l.panelLineWidth = 3;
        l.dividerHeight = 3;
        l.upperCase = true;
        l.menuTracking = 1;
        l.titleTracking = 1.5;
        l.markStrokeWidth = 1.5;
        l.sectionStrokeWidth = 1.5;
    }
    return l;
}

QString label(AppTheme theme, const QString &text) {
    return look(theme).upperCase ? text.toUpper() : text;
}

// A chosen index beyond the palette wraps too: with 8 swatches, 10 shows swatch 2 and -1 gives (-1
// + 8) % 8 = 7. The early return also avoids a remainder by zero.
int shownColorIndex(std::optional<qint64> chosen, int position, int swatchCount) {
    if (swatchCount <= 0)
        return 0;
    const qint64 index = chosen.value_or(position);
    // Stored indexes are never negative; wrap one anyway rather than index
    // before the palette.
    return int(((index % swatchCount) + swatchCount) % swatchCount);
}

// Stops at the first character that is neither a space nor a tab. submittedTitle trims other
// whitespace as well, so it can still return nothing for text accepted here.
bool canRename(const QString &text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

std::optional<QString> submittedTitle(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace PopupRules
