#pragma once

#include <QColor>
#include <QQuickItem>
#include <qqmlintegration.h>

// A box with corners of `radius` (square at 0; only those in
// `roundedCorners` rounded), circular or, with `continuousCorners`, the
// theme's continuous ones, filled and/or stroked, the stroke centred on its
// edge. It is drawn as plain coloured triangles (see BoxTriangles.h): with
// the software rasterizer, a painted shape (a texture of its own, sampled
// over its whole area) and a smoothed or bordered Rectangle each cost a
// frame several times as much as the box's pixels. Even a plain Rectangle
// costs more where many are drawn: Qt Quick joins them into one strip,
// whose triangles the rasterizer cannot take for rectangles as it takes a
// square box's (the home screen's marks, rules and preview bars as boxes
// spare its frame some 0.5 ms).
class BoxShape : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(
        int roundedCorners READ roundedCorners WRITE setRoundedCorners NOTIFY appearanceChanged)
    Q_PROPERTY(bool continuousCorners READ continuousCorners WRITE setContinuousCorners NOTIFY
                   appearanceChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)
public:
    // Which corners `radius` rounds, as a sum of these.
    enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
    Q_ENUM(Corner)

    explicit BoxShape(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    int roundedCorners() const { return m_roundedCorners; }
    void setRoundedCorners(int corners);
    bool continuousCorners() const { return m_continuousCorners; }
    void setContinuousCorners(bool continuous);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

signals:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    template <typename T> void change(T &field, const T &value);

    qreal m_radius = 0;
    int m_roundedCorners = TopLeft | TopRight | BottomRight | BottomLeft;
    bool m_continuousCorners = false;
    QColor m_fillColor = Qt::transparent;
    QColor m_strokeColor = Qt::transparent;
    qreal m_strokeWidth = 0;
};
