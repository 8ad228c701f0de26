#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <qqmlintegration.h>

// A rectangle with the theme's continuous corners, filled and/or stroked,
// drawn with the painter's antialiasing. The outline is inset by `inset` so
// that a stroke centred on it fits inside the item. A multisampled shape
// would cost an offscreen pass and a resolve for every one on screen.
class PaintedShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)
public:
    explicit PaintedShape(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal inset() const { return m_inset; }
    void setInset(qreal inset);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T> void change(T &field, const T &value);

    qreal m_radius = 0;
    qreal m_inset = 0;
    QColor m_fillColor = Qt::transparent;
    QColor m_strokeColor = Qt::transparent;
    qreal m_strokeWidth = 0;
};
