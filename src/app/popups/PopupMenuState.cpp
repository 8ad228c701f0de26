/*
 * Tracks which menu item is hovered, leaving the decision to PopupRules, and carries out a choice
 * by asking for dismissal first and triggering the item afterwards, provided the item outlived the
 * dismissal.
 */
#include "PopupMenuState.h"

#include "PopupMenuItem.h"
#include "PopupRules.h"

#include <QPointer>

void PopupMenuState::enter(const QString &uuid) {
    setHovered(PopupRules::hoverAfterEnter(m_hovered, uuid));
}

void PopupMenuState::leave(const QString &uuid) {
    setHovered(PopupRules::hoverAfterLeave(m_hovered, uuid));
}

void PopupMenuState::choose(PopupMenuItem *item) {
    const QPointer<PopupMenuItem> chosen(item);
    emit dismissRequested();
    // This object may be gone now; touch nothing of it.
    if (chosen)
        emit chosen->triggered();
}

void PopupMenuState::setHovered(const QString &uuid) {
    if (uuid == m_hovered)
        return;
    m_hovered = uuid;
    emit hoveredChanged();
}
