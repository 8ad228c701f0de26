#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// One entry of a popup menu. Its action is the triggered signal; each item
// made has a new identity (uuid).
class PopupMenuItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool destructive READ destructive WRITE setDestructive NOTIFY destructiveChanged)
public:
    explicit PopupMenuItem(QObject *parent = nullptr);

    QString uuid() const { return m_uuid; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool destructive() const { return m_destructive; }
    void setDestructive(bool destructive);

signals:
    void triggered();
    void titleChanged();
    void destructiveChanged();

private:
    QString m_uuid;
    QString m_title;
    bool m_destructive = false;
};
