#pragma once

#include <QObject>
#include <QPointF>
#include <qqmlintegration.h>

// The hit area of a control drawn as a ThemeShape: points inside the
// outline of that radius in a width × height box. Set as containmentMask.
class ShapeHitArea : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal width MEMBER m_width NOTIFY changed)
    Q_PROPERTY(qreal height MEMBER m_height NOTIFY changed)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY changed)
public:
    using QObject::QObject;
    Q_INVOKABLE bool contains(const QPointF &point) const;

signals:
    void changed();

private:
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_radius = 0;
};
