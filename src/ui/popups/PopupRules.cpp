#include "ui/popups/PopupRules.h"

#include "ui/theme/ThemeColors.h"

#include <algorithm>

namespace PopupRules {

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

qreal dialogPanelWidth(qreal maxWidth, qreal areaWidth) {
    return std::max<qreal>(0, std::min(maxWidth, areaWidth - 24));
}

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

int shownColorIndex(std::optional<qint64> chosen, int position, int swatchCount) {
    if (swatchCount <= 0)
        return 0;
    const qint64 index = chosen.value_or(position);
    // Stored indexes are never negative; wrap one anyway rather than index
    // before the palette.
    return int(((index % swatchCount) + swatchCount) % swatchCount);
}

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
