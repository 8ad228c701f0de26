/*
 * Ties the commands' enabled state to the store's processing queue and hands accepted requests to
 * the root view's model as flags.
 */
#include "app/MenuCommands.h"

#include "store/MindMapStore.h"

MenuCommands::MenuCommands(QObject *parent) : MenuCommands(&MindMapStore::shared(), parent) {}

MenuCommands::MenuCommands(MindMapStore *store, QObject *parent) : QObject(parent) {
    m_store.listen(&MindMapStore::processing, &ProcessingQueue::isBusyChanged,
                   &MenuCommands::enabledChanged);
    connect(&m_store, &StoreConnection::storeChanged, this, &MenuCommands::storeChanged);
    // Another store may differ in being busy, so a swap also refreshes the enabled state.
    connect(&m_store, &StoreConnection::storeChanged, this, &MenuCommands::enabledChanged);
    m_store.set(store);
}

bool MenuCommands::notBusy() const {
    // Without a store both commands are disabled.
    return m_store && !m_store->processing()->isBusy();
}

void MenuCommands::setRoot(ContentViewModel *root) {
    if (root == m_root)
        return;
    m_root = root;
    emit rootChanged();
}

void MenuCommands::newRecording() {
    if (newRecordingEnabled() && m_root)
        m_root->setRequestNewRecording(true);
}

void MenuCommands::openSettings() {
    if (settingsEnabled() && m_root)
        m_root->setShowSettings(true);
}
