#include "ui/theme/BoxTriangles.h"

#include "ui/theme/ThemeStyle.h"

#include <QPointF>
#include <QtMath>

#include <algorithm>
#include <array>
#include <optional>

namespace {

using Vertex = QSGGeometry::ColoredPoint2D;

struct Corner {
    QPointF hub;      // where the fan of its inside meets; a square corner itself
    int segments = 0; // none for a square corner
    QPointF outward;  // the diagonal away from the box
    // A circular corner: an arc of `radius` around the hub from
    // `startAngle`, a quarter turn clockwise on screen.
    qreal radius = 0;
    qreal startAngle = 0;
    // A continuous corner: the cubic curve, in the outline's direction.
    std::optional<std::array<QPointF, 4>> cubic;
};

// How many straight segments draw a corner reaching `reach` along its edges:
// the fewest that keep every chord within a fifth of a pixel of the curve
// (four for the cards' radius of 10), since each triangle costs the software
// rasterizer more than its pixels do; an even number, so that every part of a
// box is an even number of triangles (see boxTriangles).
int cornerSegments(qreal reach) {
    constexpr qreal tolerance = 0.2;
    const qreal step = 2 * qAcos(1 - qMin(1.0, tolerance / reach));
    const int segments = std::clamp(qCeil(M_PI / 2 / step), 2, 18);
    return segments + segments % 2;
}

// The corners in clockwise order from the top left, as the outlines run.
std::array<Corner, 4> cornersOf(const BoxLook &look) {
    const qreal w = look.size.width();
    const qreal h = look.size.height();
    // Two rounded corners on one edge share it; one alone may take all of it.
    const auto &rounded = look.rounded;
    const auto sharing = [&rounded](int a, int b) { return rounded[a] && rounded[b] ? 2.0 : 1.0; };
    const qreal widest = w / qMax(sharing(0, 1), sharing(3, 2));
    const qreal tallest = h / qMax(sharing(0, 3), sharing(1, 2));
    const qreal r = std::clamp(look.radius, 0.0, qMin(widest, tallest));
    std::array<Corner, 4> corners{{
        {{0, 0}, 0, {-1, -1}},
        {{w, 0}, 0, {1, -1}},
        {{w, h}, 0, {1, 1}},
        {{0, h}, 0, {-1, 1}},
    }};
    if (r <= 0)
        return corners;
    // How far along each edge a corner reaches, `a`: its radius, or further
    // for a continuous one, whose control points lie `k` from the corner.
    const auto [a, k] = look.continuous ? ThemeStyle::continuousCorner(look.size, look.radius)
                                        : ThemeStyle::ContinuousCorner{r, 0};
    const int segments = cornerSegments(a);
    const std::array<std::array<QPointF, 4>, 4> cubics{{
        {{{0, a}, {0, k}, {k, 0}, {a, 0}}},
        {{{w - a, 0}, {w - k, 0}, {w, k}, {w, a}}},
        {{{w, h - a}, {w, h - k}, {w - k, h}, {w - a, h}}},
        {{{a, h}, {k, h}, {0, h - k}, {0, h - a}}},
    }};
    for (int c = 0; c < 4; ++c) {
        if (!rounded[c])
            continue;
        Corner &corner = corners[c];
        corner.hub -= a * corner.outward;
        corner.segments = segments;
        if (look.continuous) {
            corner.cubic = cubics[c];
        } else {
            corner.radius = r;
            corner.startAngle = M_PI + c * M_PI / 2;
        }
    }
    return corners;
}

// The corner's `i`th point of its outline moved `offset` outwards.
QPointF cornerPoint(const Corner &c, int i, qreal offset) {
    const qreal t = qreal(i) / c.segments;
    if (!c.cubic) {
        const qreal angle = c.startAngle + t * M_PI / 2;
        return c.hub + qMax(0.0, c.radius + offset) * QPointF(qCos(angle), qSin(angle));
    }
    const auto &[p0, p1, p2, p3] = *c.cubic;
    const qreal u = 1 - t;
    const QPointF point = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    const QPointF tangent = u * u * (p1 - p0) + 2 * u * t * (p2 - p1) + t * t * (p3 - p2);
    QPointF normal(tangent.y(), -tangent.x());
    normal /= qSqrt(QPointF::dotProduct(normal, normal));
    if (QPointF::dotProduct(normal, point - c.hub) < 0)
        normal = -normal;
    return point + offset * normal;
}

// The outline moved `offset` outwards (inwards when negative): the same
// number of points for every offset, so that two outlines pair up. A square
// corner gives two points, where its two edges moved by `offset` end `inset`
// inside the box: at the innermost outline, `inset` in, they are one, and
// the ring from there keeps upright along the edges (see boxTriangles).
QList<QPointF> outline(const std::array<Corner, 4> &corners, qreal offset, qreal inset) {
    QList<QPointF> points;
    for (const Corner &c : corners) {
        if (c.segments == 0) {
            const qreal ox = c.outward.x();
            const qreal oy = c.outward.y();
            const QPointF onUpright = c.hub + QPointF(offset * ox, -inset * oy);
            const QPointF onLevel = c.hub + QPointF(-inset * ox, offset * oy);
            // Clockwise, the top left and bottom right corners are reached
            // along an upright edge, the other two along a level one.
            const bool uprightFirst = ox * oy > 0;
            points.append(uprightFirst ? onUpright : onLevel);
            points.append(uprightFirst ? onLevel : onUpright);
            continue;
        }
        for (int i = 0; i <= c.segments; ++i)
            points.append(cornerPoint(c, i, offset));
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

    // Nothing for an empty rectangle.
    void quad(const QRectF &r) {
        if (r.width() <= 0 || r.height() <= 0)
            return;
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

    // The inside of the outline `inset` in: upright rectangles wherever the
    // box is straight and a fan from each rounded corner's hub over its
    // points of `points` (an outline as made by `outline`).
    void inside(const std::array<Corner, 4> &corners, const QList<QPointF> &points,
                const QSizeF &size, qreal inset) {
        const qreal w = size.width();
        const qreal h = size.height();
        qsizetype at = 0;
        for (const Corner &c : corners) {
            if (c.segments == 0) {
                at += 2;
                continue;
            }
            for (int i = 0; i < c.segments; ++i)
                triangle(c.hub, 1, points[at + i], 1, points[at + i + 1], 1);
            at += c.segments + 1;
        }
        // Upright rectangles: a middle one of the box's height between the
        // fans, and one on each side between the fans there.
        const auto &[topLeft, topRight, bottomRight, bottomLeft] = corners;
        const auto rounded = [](const Corner &c) { return c.segments > 0; };
        const qreal left = qMax(rounded(topLeft) ? topLeft.hub.x() : inset,
                                rounded(bottomLeft) ? bottomLeft.hub.x() : inset);
        const qreal right = qMin(rounded(topRight) ? topRight.hub.x() : w - inset,
                                 rounded(bottomRight) ? bottomRight.hub.x() : w - inset);
        quad(QRectF(QPointF(left, inset), QPointF(right, h - inset)));
        quad(QRectF(QPointF(inset, rounded(topLeft) ? topLeft.hub.y() : inset),
                    QPointF(left, rounded(bottomLeft) ? bottomLeft.hub.y() : h - inset)));
        quad(QRectF(QPointF(right, rounded(topRight) ? topRight.hub.y() : inset),
                    QPointF(w - inset, rounded(bottomRight) ? bottomRight.hub.y() : h - inset)));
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
        // Solid to half a pixel inside the edge, faded out half a pixel
        // outside it.
        const qreal half = 0.5;
        const QList<QPointF> solid = outline(corners, -half, half);
        build.setColor(look.fill);
        build.inside(corners, solid, look.size, half);
        build.band(solid, 1, outline(corners, half, half), 0);
    }
    if (look.strokeWidth <= 0 || look.stroke.alpha() == 0)
        return;
    // A stroke thinner than a pixel is drawn a pixel wide and fainter.
    const qreal width = qMax(1.0, look.strokeWidth);
    const qreal strength = qMin(1.0, look.strokeWidth);
    const qreal inset = width / 2 + 0.5;
    const QList<QPointF> innerSolid = outline(corners, -width / 2 + 0.5, inset);
    const QList<QPointF> outerSolid = outline(corners, width / 2 - 0.5, inset);
    build.setColor(look.stroke);
    build.band(outline(corners, -inset, inset), 0, innerSolid, strength);
    if (width > 1)
        build.band(innerSolid, strength, outerSolid, strength);
    build.band(outerSolid, strength, outline(corners, inset, inset), 0);
}

} // namespace

QList<QSGGeometry::ColoredPoint2D> boxTriangles(const BoxLook &look) {
    QList<Vertex> vertices;
    if (look.size.width() <= 0 || look.size.height() <= 0)
        return vertices;
    Builder build(vertices);
    if (look.radius > 0 &&
        std::find(look.rounded.begin(), look.rounded.end(), true) != look.rounded.end())
        roundedBox(look, build);
    else
        squareBox(look, build);
    return vertices;
}
