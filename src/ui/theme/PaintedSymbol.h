#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <qqmlintegration.h>

// A small filled or stroked figure drawn with the painter's antialiasing.
// It replaces shapes that needed a multisampled layer for smooth edges:
// such a layer costs an offscreen pass and a resolve in every first frame.
class PaintedSymbol : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    enum class Kind {
        // Filled, inscribed in the item, pointing up.
        Triangle,
        // A stroked glass and handle.
        Magnifier
    };
    Q_ENUM(Kind)

    explicit PaintedSymbol(QQuickItem *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void kindChanged();
    void colorChanged();

private:
    Kind m_kind = Kind::Triangle;
    QColor m_color = Qt::black;
};
