#include "ui/popups/PopupMenuState.h"

#include "ui/popups/Logging.h"
#include "ui/popups/PopupMenuItem.h"
#include "ui/popups/PopupRules.h"

#include <QJSValue>

void PopupMenuState::enter(const QString &uuid) {
    setHovered(PopupRules::hoverAfterEnter(m_hovered, uuid));
}

void PopupMenuState::leave(const QString &uuid) {
    setHovered(PopupRules::hoverAfterLeave(m_hovered, uuid));
}

void PopupMenuState::choose(PopupMenuItem *item) {
    // Taken first: whoever handles the dismissal may remove this menu with
    // its items, and the entry still acts.
    QJSValue action = item ? item->action() : QJSValue();
    emit dismissRequested();
    // This object may be gone now; touch nothing of it.
    if (!action.isCallable())
        return;
    const QJSValue result = action.call();
    if (result.isError())
        qCWarning(popupsLog, "Popup menu action: %s", qPrintable(result.toString()));
}

void PopupMenuState::setHovered(const QString &uuid) {
    if (uuid == m_hovered)
        return;
    m_hovered = uuid;
    emit hoveredChanged();
}
