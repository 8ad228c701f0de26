#include "views/map/EditableTitleModel.h"

#include "store/MindMapStore.h"
#include "views/home/HomeTexts.h"
#include "views/map/MapScreenTexts.h"

#include <QUuid>

EditableTitleModel::EditableTitleModel(QObject *parent) : QObject(parent) {}

MindMapStore &EditableTitleModel::store() {
    if (!m_store)
        setStore(&MindMapStore::shared());
    return *m_store;
}

void EditableTitleModel::setStore(MindMapStore *store) {
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &MindMapStore::mapsChanged, this, &EditableTitleModel::refresh);
    refresh();
}

void EditableTitleModel::setMapId(const QString &id) {
    if (id == m_mapId)
        return;
    m_mapId = id;
    emit mapIdChanged();
    refresh();
}

void EditableTitleModel::refresh() {
    const QUuid id(m_mapId);
    const auto document = id.isNull() ? std::nullopt : store().findMap(id);
    const QString title = document ? document->title : QString();
    const bool masked = document && document->masked.value_or(false);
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
    refresh();
    setText(m_title);
    setEditing(true);
}

void EditableTitleModel::commitTitle() {
    if (!m_editing)
        return;
    // The store trims the text and ignores a blank or unchanged one, or a
    // document that has left the list meanwhile.
    store().rename(m_mapId, m_text);
    setEditing(false);
}

void EditableTitleModel::cancelEditing() {
    setEditing(false);
}

void EditableTitleModel::focusChanged(bool focused) {
    if (!focused)
        commitTitle();
}

void EditableTitleModel::setEditing(bool editing) {
    if (editing == m_editing)
        return;
    m_editing = editing;
    emit editingChanged();
}
