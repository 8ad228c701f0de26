#include "app/MenuCommands.h"

#include "store/MindMapStore.h"

MenuCommands::MenuCommands(QObject *parent) : MenuCommands(&MindMapStore::shared(), parent) {}

MenuCommands::MenuCommands(MindMapStore *store, QObject *parent) : QObject(parent) {
    setStore(store);
}

void MenuCommands::setStore(MindMapStore *store) {
    if (store == m_store)
        return;
    disconnect(m_busy);
    m_store = store;
    if (store)
        m_busy = connect(store->processing(), &ProcessingQueue::isBusyChanged, this,
                         &MenuCommands::enabledChanged);
    emit storeChanged();
    emit enabledChanged();
}

bool MenuCommands::notBusy() const {
    return m_store && !m_store->processing()->isBusy();
}

void MenuCommands::newRecording() {
    if (newRecordingEnabled())
        m_store->setRequestNewRecording(true);
}

void MenuCommands::openSettings() {
    if (settingsEnabled())
        m_store->setShowSettings(true);
}
