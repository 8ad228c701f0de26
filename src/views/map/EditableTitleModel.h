#pragma once

#include "views/DocumentFollower.h"
#include "views/StoreConnection.h"

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class MindMapStore;

// The map screen's title and its in-place rename: a click starts editing
// with the title as it is now, Return or the field losing its focus saves
// through the store's rename, and Escape abandons the edit (so the focus
// loss that follows it saves nothing).
class EditableTitleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mapId READ mapId WRITE setMapId NOTIFY mapIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // What assistive technology reads for the title: a masked document's
    // title is never spoken.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY titleChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)

public:
    explicit EditableTitleModel(QObject *parent = nullptr);

    // The shared store unless a test sets one before the first use.
    MindMapStore &store();
    void setStore(MindMapStore *store) { m_store.set(store); }

    QString mapId() const { return m_follower.id(); }
    void setMapId(const QString &id);
    // The live document's title now; empty once it has left the list.
    QString title() const { return m_title; }
    QString accessibleName() const;
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool editing() const { return m_editing; }
    static QString help();
    static QString placeholder();

    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void commitTitle();
    Q_INVOKABLE void cancelEditing();
    // The field's focus changed: losing it saves.
    Q_INVOKABLE void focusChanged(bool focused);

signals:
    void mapIdChanged();
    void titleChanged();
    void textChanged();
    void editingChanged();

private:
    void refresh();
    void setEditing(bool editing);

    StoreConnection m_store{this};
    DocumentFollower m_follower{m_store};
    QString m_title;
    QString m_text;
    bool m_masked = false;
    bool m_editing = false;
};
