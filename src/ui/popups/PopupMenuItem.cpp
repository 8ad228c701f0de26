/*
 * Gives each entry a fresh random identity at construction and lets its setters signal only real
 * changes, so bindings are not re-evaluated for equal values.
 */
#include "ui/popups/PopupMenuItem.h"

#include "model/DocumentCoding.h"

#include <QUuid>

PopupMenuItem::PopupMenuItem(QObject *parent)
    : QObject(parent), m_uuid(DocumentCoding::uuidText(QUuid::createUuid())) {}

void PopupMenuItem::setTitle(const QString &title) {
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void PopupMenuItem::setDestructive(bool destructive) {
    if (destructive == m_destructive)
        return;
    m_destructive = destructive;
    emit destructiveChanged();
}

// Compared as JavaScript's === does: two separate functions with identical source count as
// different actions, so the change is stored and signalled.
void PopupMenuItem::setAction(const QJSValue &action) {
    if (action.strictlyEquals(m_action))
        return;
    m_action = action;
    emit actionChanged();
}
