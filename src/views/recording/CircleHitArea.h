#pragma once

#include <QObject>
#include <QPointF>
#include <qqmlintegration.h>

// The hit area of a round control: points inside the circle of `diameter`
// centred in a width × height box. Set as containmentMask.
class CircleHitArea : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal width MEMBER m_width NOTIFY changed)
    Q_PROPERTY(qreal height MEMBER m_height NOTIFY changed)
    Q_PROPERTY(qreal diameter MEMBER m_diameter NOTIFY changed)
public:
    using QObject::QObject;
    Q_INVOKABLE bool contains(const QPointF &point) const;

signals:
    void changed();

private:
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_diameter = 0;
};
