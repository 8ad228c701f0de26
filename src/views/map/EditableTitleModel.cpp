/*
 * Keeps the displayed title and the text being edited apart, so changes to the document during an
 * edit don't overwrite what was typed. The follower's signals update the title, beginEditing
 * copies it into the text, and commitTitle passes the text to the store. The editing flag decides
 * whether a commit counts.
 */
#include "views/map/EditableTitleModel.h"

#include "store/MindMapStore.h"
#include "views/home/HomeTexts.h"
#include "views/map/MapScreenTexts.h"

EditableTitleModel::EditableTitleModel(QObject *parent) : QObject(parent) {
    connect(&m_follower, &DocumentFollower::idChanged, this, &EditableTitleModel::mapIdChanged);
    connect(&m_follower, &DocumentFollower::documentChanged, this, &EditableTitleModel::refresh);
}

MindMapStore &EditableTitleModel::store() {
    return m_store.orShared();
}

void EditableTitleModel::setMapId(const QString &id) {
    m_follower.setId(id);
}

void EditableTitleModel::refresh() {
    const std::optional<MindMapDocument> &document = m_follower.document();
    const QString title = document ? document->title : QString();
    const bool masked = document && document->masked.value_or(false);
    // The mask is compared as well, because accessibleName depends on it and shares titleChanged.
    if (title != m_title || masked != m_masked) {
        m_title = title;
        m_masked = masked;
        emit titleChanged();
    }
}

QString EditableTitleModel::accessibleName() const {
    return m_masked ? HomeTexts::maskedAccessibleName() : m_title;
}

void EditableTitleModel::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

QString EditableTitleModel::help() {
    return MapScreenTexts::renameHelp();
}

QString EditableTitleModel::placeholder() {
    return MapScreenTexts::namePlaceholder();
}

void EditableTitleModel::beginEditing() {
    // The follower is refreshed before m_title is copied, so that a change it reports through
    // documentChanged reaches the title first.
    m_follower.refresh();
    setText(m_title);
    setEditing(true);
}

void EditableTitleModel::commitTitle() {
    // After Return or Escape the flag is already false, so the focus loss that follows doesn't
    // save again or revive an abandoned edit.
    if (!m_editing)
        return;
    // The store trims the text and ignores a blank or unchanged one, or a
    // document that has left the list meanwhile.
    store().rename(m_follower.id(), m_text);
    setEditing(false);
}

void EditableTitleModel::cancelEditing() {
    // The typed text stays in m_text until the next beginEditing replaces it.
    setEditing(false);
}

void EditableTitleModel::focusChanged(bool focused) {
    if (!focused)
        commitTitle();
}

void EditableTitleModel::setEditing(bool editing) {
    if (editing == m_editing)
        return;
    // Set before the signal, so a handler that moves the focus and re-enters commitTitle finds
    // editing already over.
    m_editing = editing;
    emit editingChanged();
}
