#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class PopupMenuItem;

// What an open popup menu remembers: the row under the pointer. Also runs a
// choice in its order: the menu is dismissed first, then the entry acts.
class PopupMenuState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)
public:
    using QObject::QObject;

    QString hovered() const { return m_hovered; }
    Q_INVOKABLE void enter(const QString &uuid);
    Q_INVOKABLE void leave(const QString &uuid);
    // Emits dismissRequested, then runs the item's action. Whoever handles
    // the dismissal may destroy this menu and the item; the action still runs.
    Q_INVOKABLE void choose(PopupMenuItem *item);

signals:
    void hoveredChanged();
    void dismissRequested();

private:
    void setHovered(const QString &uuid);

    QString m_hovered;
};
