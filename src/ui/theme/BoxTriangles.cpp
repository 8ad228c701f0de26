#include "ui/theme/BoxTriangles.h"

#include <QPointF>
#include <QtMath>

#include <algorithm>
#include <array>

namespace {

using Vertex = QSGGeometry::ColoredPoint2D;

struct Corner {
    QPointF center; // of its arc, or the corner itself when square
    qreal radius = 0;
    qreal startAngle = 0; // where the arc begins, going clockwise on screen
    QPointF outward;      // the diagonal a square corner is offset along
    int segments = 0;
};

// The corners in clockwise order from the top left, as the outlines run.
std::array<Corner, 4> cornersOf(const BoxLook &look) {
    const qreal w = look.size.width();
    const qreal h = look.size.height();
    const qreal top = std::clamp(look.radius, 0.0, qMin(w, h) / 2);
    const qreal bottom = look.squareBottom ? 0 : top;
    std::array<Corner, 4> corners{{
        {{top, top}, top, M_PI, {-1, -1}},
        {{w - top, top}, top, 1.5 * M_PI, {1, -1}},
        {{w - bottom, h - bottom}, bottom, 0, {1, 1}},
        {{bottom, h - bottom}, bottom, 0.5 * M_PI, {-1, 1}},
    }};
    for (Corner &c : corners) {
        // As many segments as Qt Quick gives a Rectangle of that radius.
        if (c.radius > 0)
            c.segments = std::clamp(qCeil(c.radius * M_PI / 6), 3, 18);
    }
    return corners;
}

// The outline moved `offset` outwards (inwards when negative): the same
// number of points for every offset, so that two outlines pair up.
QList<QPointF> outline(const std::array<Corner, 4> &corners, qreal offset) {
    QList<QPointF> points;
    for (const Corner &c : corners) {
        if (c.segments == 0) {
            points.append(c.center + offset * c.outward);
            continue;
        }
        const qreal reach = qMax(0.0, c.radius + offset);
        for (int i = 0; i <= c.segments; ++i) {
            const qreal angle = c.startAngle + i * (M_PI / 2) / c.segments;
            points.append(c.center + reach * QPointF(qCos(angle), qSin(angle)));
        }
    }
    return points;
}

class Builder {
public:
    explicit Builder(QList<Vertex> &out) : m_out(out) {}

    void setColor(const QColor &color) { m_color = color; }

    void triangle(QPointF a, qreal aAlpha, QPointF b, qreal bAlpha, QPointF c, qreal cAlpha) {
        add(a, aAlpha);
        add(b, bAlpha);
        add(c, cAlpha);
    }

    void quad(const QRectF &r) {
        triangle(r.topLeft(), 1, r.topRight(), 1, r.bottomLeft(), 1);
        triangle(r.topRight(), 1, r.bottomRight(), 1, r.bottomLeft(), 1);
    }

    // The ring between two outlines of as many points, the colour's
    // strength going from one to the other.
    void band(const QList<QPointF> &inner, qreal innerAlpha, const QList<QPointF> &outer,
              qreal outerAlpha) {
        const qsizetype n = inner.size();
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype next = (i + 1) % n;
            triangle(inner[i], innerAlpha, inner[next], innerAlpha, outer[i], outerAlpha);
            triangle(inner[next], innerAlpha, outer[next], outerAlpha, outer[i], outerAlpha);
        }
    }

    // The inside of an outline: fans from the corners' centres, strips
    // along the edges between them and the rectangle of the centres.
    void inside(const std::array<Corner, 4> &corners, const QList<QPointF> &points) {
        std::array<QPointF, 4> hubs;
        std::array<qsizetype, 4> first{};
        qsizetype at = 0;
        for (int c = 0; c < 4; ++c) {
            first[c] = at;
            const int count = corners[c].segments + 1;
            hubs[c] = corners[c].segments == 0 ? points[at] : corners[c].center;
            for (int i = 0; i + 1 < count; ++i)
                triangle(hubs[c], 1, points[at + i], 1, points[at + i + 1], 1);
            at += count;
        }
        for (int c = 0; c < 4; ++c) {
            const int next = (c + 1) % 4;
            const QPointF last = points[first[next] - 1 + (next == 0 ? points.size() : 0)];
            triangle(hubs[c], 1, last, 1, points[first[next]], 1);
            triangle(hubs[c], 1, points[first[next]], 1, hubs[next], 1);
        }
        triangle(hubs[0], 1, hubs[1], 1, hubs[2], 1);
        triangle(hubs[0], 1, hubs[2], 1, hubs[3], 1);
    }

private:
    void add(QPointF p, qreal alpha) {
        const qreal a = m_color.alphaF() * alpha;
        Vertex v{};
        v.set(float(p.x()), float(p.y()), uchar(qRound(m_color.redF() * a * 255)),
              uchar(qRound(m_color.greenF() * a * 255)), uchar(qRound(m_color.blueF() * a * 255)),
              uchar(qRound(a * 255)));
        m_out.append(v);
    }

    QList<Vertex> &m_out;
    QColor m_color;
};

void squareBox(const BoxLook &look, Builder &build) {
    const qreal w = look.size.width();
    const qreal h = look.size.height();
    if (look.fill.alpha() > 0) {
        build.setColor(look.fill);
        build.quad(QRectF(0, 0, w, h));
    }
    if (look.strokeWidth <= 0 || look.stroke.alpha() == 0)
        return;
    const qreal s = look.strokeWidth;
    const qreal half = s / 2;
    build.setColor(look.stroke);
    build.quad(QRectF(-half, -half, w + s, s));
    build.quad(QRectF(-half, h - half, w + s, s));
    // A box no taller than the stroke is covered by its top and bottom.
    if (h <= s)
        return;
    build.quad(QRectF(-half, half, s, h - s));
    build.quad(QRectF(w - half, half, s, h - s));
}

// Each edge is smoothed over a pixel centred on it: full strength half a
// pixel inside, none half a pixel outside.
void roundedBox(const BoxLook &look, Builder &build) {
    const std::array<Corner, 4> corners = cornersOf(look);
    if (look.fill.alpha() > 0) {
        const QList<QPointF> solid = outline(corners, -0.5);
        build.setColor(look.fill);
        build.inside(corners, solid);
        build.band(solid, 1, outline(corners, 0.5), 0);
    }
    if (look.strokeWidth <= 0 || look.stroke.alpha() == 0)
        return;
    // A stroke thinner than a pixel is drawn a pixel wide and fainter.
    const qreal width = qMax(1.0, look.strokeWidth);
    const qreal strength = qMin(1.0, look.strokeWidth);
    const QList<QPointF> innerSolid = outline(corners, -width / 2 + 0.5);
    const QList<QPointF> outerSolid = outline(corners, width / 2 - 0.5);
    build.setColor(look.stroke);
    build.band(outline(corners, -width / 2 - 0.5), 0, innerSolid, strength);
    if (width > 1)
        build.band(innerSolid, strength, outerSolid, strength);
    build.band(outerSolid, strength, outline(corners, width / 2 + 0.5), 0);
}

} // namespace

QList<QSGGeometry::ColoredPoint2D> boxTriangles(const BoxLook &look) {
    QList<Vertex> vertices;
    if (look.size.width() <= 0 || look.size.height() <= 0)
        return vertices;
    Builder build(vertices);
    if (look.radius > 0)
        roundedBox(look, build);
    else
        squareBox(look, build);
    return vertices;
}
