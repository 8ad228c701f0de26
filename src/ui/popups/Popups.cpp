/*
 * Hands the popup rules and wording to QML. Calls go on to the plain functions of PopupRules and
 * PopupTexts, and the work done here is converting types: integers become Qt enums and flags, a
 * width and height become a size, and a missing value travels as an empty QVariant on the QML side
 * and an empty optional on the C++ side. The functions are static and keep no state, so results
 * depend only on the arguments.
 */
#include "ui/popups/Popups.h"

#include "ui/popups/PopupRules.h"
#include "ui/popups/PopupTexts.h"

#include <QColor>
#include <QSizeF>

namespace {
// Turns the QML value into an optional index. Undefined arrives as an invalid variant and null as
// a null one, and both mean that no colour was chosen.
std::optional<qint64> chosenIndex(const QVariant &chosen) {
    if (!chosen.isValid() || chosen.isNull())
        return std::nullopt;
    bool ok = false;
    // Without the ok flag, a value that cannot be converted would come back as 0 and pass for a
    // choice of the first swatch.
    const qint64 index = chosen.toLongLong(&ok);
    return ok ? std::optional<qint64>(index) : std::nullopt;
}
} // namespace

qreal Popups::menuWidth() {
    return PopupRules::menuWidth;
}
qreal Popups::menuRowHeight() {
    return PopupRules::menuRowHeight;
}
QString Popups::renameTitle() {
    return PopupTexts::renameTitle();
}
QString Popups::changeCoverColour() {
    return PopupTexts::changeCoverColour();
}
QString Popups::coverColour() {
    return PopupTexts::coverColour();
}
QString Popups::automatic() {
    return PopupTexts::automatic();
}
QString Popups::automaticHelp() {
    return PopupTexts::automaticHelp();
}
QString Popups::namePlaceholder() {
    return PopupTexts::namePlaceholder();
}
QString Popups::swatchName(int index) {
    return PopupTexts::swatchName(index);
}
QString Popups::cancel() {
    return PopupTexts::cancel();
}
QString Popups::rename() {
    return PopupTexts::rename();
}
QString Popups::deleteTitle() {
    return PopupTexts::deleteTitle();
}
QString Popups::yesDelete() {
    return PopupTexts::yesDelete();
}
QString Popups::deleteExplanation() {
    return PopupTexts::deleteExplanation();
}

qreal Popups::menuHeight(int count) {
    return PopupRules::menuHeight(count);
}

QPointF Popups::menuOrigin(const QPointF &point, qreal areaWidth, qreal areaHeight, int count) {
    return PopupRules::menuOrigin(point, QSizeF(areaWidth, areaHeight), count);
}

// The keys are the names by which QML reads the colours from the resulting object, so renaming one
// here breaks its bindings without a compile error.
QVariantMap Popups::menuRowColors(AppTheme theme, bool destructive, bool hovered) {
    const auto colors = PopupRules::menuRowColors(theme, destructive, hovered);
    return {{QStringLiteral("text"), colors.text},
            {QStringLiteral("background"), colors.background},
            {QStringLiteral("marker"), colors.marker}};
}

// QML passes key modifiers as a plain integer, which is turned back into flags so that the rule
// can mask and compare them.
bool Popups::isMenuKey(int key, int modifiers) {
    return PopupRules::isMenuKey(key, Qt::KeyboardModifiers(modifiers));
}

int Popups::menuRowAfterKey(int count, int current, int key) {
    return PopupRules::rowAfterKey(count, current, key);
}

bool Popups::isSecondaryClick(int button, int modifiers) {
    return PopupRules::isSecondaryClick(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
}

qreal Popups::dialogPanelHeight(qreal contentHeight, qreal areaHeight) {
    return PopupRules::dialogPanelHeight(contentHeight, areaHeight);
}

qreal Popups::dialogPanelWidth(qreal maxWidth, qreal areaWidth) {
    return PopupRules::dialogPanelWidth(maxWidth, areaWidth);
}

PopupLook Popups::look(AppTheme theme) {
    return PopupRules::look(theme);
}

QString Popups::label(AppTheme theme, const QString &text) {
    return PopupRules::label(theme, text);
}

// An unusable choice counts as automatic, so the position decides: with nothing chosen, position 9
// and 8 swatches, the result is 1.
int Popups::shownColorIndex(const QVariant &chosen, int position, int swatchCount) {
    return PopupRules::shownColorIndex(chosenIndex(chosen), position, swatchCount);
}

// Shares its conversion with shownColorIndex, so both agree on what counts as a choice. An index
// beyond the palette still counts, since the range is not checked here.
bool Popups::hasChosenColor(const QVariant &chosen) {
    return chosenIndex(chosen).has_value();
}

bool Popups::canRename(const QString &text) {
    return PopupRules::canRename(text);
}

// An invalid QVariant reaches QML as undefined, which lets the caller tell a rejected title from a
// string.
QVariant Popups::submittedTitle(const QString &text) {
    const auto title = PopupRules::submittedTitle(text);
    return title ? QVariant(*title) : QVariant();
}

QString Popups::deleteQuestion(const QString &title) {
    return PopupTexts::deleteQuestion(title);
}
