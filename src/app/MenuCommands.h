#pragma once

#include "app/ContentViewModel.h"
#include "store/MindMapStore.h"
#include "views/StoreConnection.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

// The menu bar's commands. New Recording and Settings only raise a request
// on the root view's model, which answers it; both are disabled while the
// store is busy, so neither their items nor their shortcuts act then. About
// and Quit always work.
class MenuCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MindMapStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The root view's model, which the requests go to; none while the root
    // view is not made (the gallery).
    Q_PROPERTY(ContentViewModel *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(bool newRecordingEnabled READ newRecordingEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool settingsEnabled READ settingsEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString helpMenuTitle READ helpMenuTitle CONSTANT)
    Q_PROPERTY(QString fileMenuTitle READ fileMenuTitle CONSTANT)
    Q_PROPERTY(QString newRecordingText READ newRecordingText CONSTANT)
    Q_PROPERTY(QString newRecordingShortcut READ newRecordingShortcut CONSTANT)
    Q_PROPERTY(QString aboutText READ aboutText CONSTANT)
    Q_PROPERTY(QString settingsText READ settingsText CONSTANT)
    Q_PROPERTY(QString settingsShortcut READ settingsShortcut CONSTANT)
    Q_PROPERTY(QString quitText READ quitText CONSTANT)
    Q_PROPERTY(QString quitShortcut READ quitShortcut CONSTANT)

public:
    // On the shared store.
    explicit MenuCommands(QObject *parent = nullptr);
    explicit MenuCommands(MindMapStore *store, QObject *parent = nullptr);

    MindMapStore *store() const { return m_store; }
    void setStore(MindMapStore *store) { m_store.set(store); }
    ContentViewModel *root() const { return m_root; }
    void setRoot(ContentViewModel *root);

    bool newRecordingEnabled() const { return notBusy(); }
    bool settingsEnabled() const { return notBusy(); }

    QString helpMenuTitle() const { return QStringLiteral("&Help"); }
    QString fileMenuTitle() const { return QStringLiteral("&File"); }
    QString newRecordingText() const { return QStringLiteral("New Recording"); }
    QString newRecordingShortcut() const { return QStringLiteral("Ctrl+N"); }
    QString aboutText() const { return QStringLiteral("About Quillory"); }
    QString settingsText() const { return QStringLiteral("Settings\u2026"); }
    QString settingsShortcut() const { return QStringLiteral("Ctrl+,"); }
    QString quitText() const { return QStringLiteral("Quit"); }
    QString quitShortcut() const { return QStringLiteral("Ctrl+Q"); }

    // Asks the root view for a recording screen; nothing while disabled.
    Q_INVOKABLE void newRecording();
    // Asks the root view for the settings panel; nothing while disabled.
    Q_INVOKABLE void openSettings();

signals:
    void storeChanged();
    void rootChanged();
    void enabledChanged();

private:
    bool notBusy() const;

    StoreConnection m_store{this};
    QPointer<ContentViewModel> m_root;
};
