#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// One entry of a popup menu. Each item made has a new identity (uuid).
// Its action is a function value rather than a signal handler: the menu's
// owner removes the menu, items and all, when it is dismissed, which comes
// before the action, and a handler declared in the removed menu would no
// longer run.
class PopupMenuItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool destructive READ destructive WRITE setDestructive NOTIFY destructiveChanged)
    Q_PROPERTY(QJSValue action READ action WRITE setAction NOTIFY actionChanged)
public:
    explicit PopupMenuItem(QObject *parent = nullptr);

    QString uuid() const { return m_uuid; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool destructive() const { return m_destructive; }
    void setDestructive(bool destructive);
    QJSValue action() const { return m_action; }
    void setAction(const QJSValue &action);

signals:
    void titleChanged();
    void destructiveChanged();
    void actionChanged();

private:
    QString m_uuid;
    QString m_title;
    bool m_destructive = false;
    QJSValue m_action;
};
