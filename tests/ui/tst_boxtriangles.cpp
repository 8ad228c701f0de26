#include "TestMain.h"

#include "ui/theme/BoxTriangles.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <optional>

Q_DECLARE_METATYPE(BoxLook)

namespace {

using Vertex = QSGGeometry::ColoredPoint2D;

QPointF position(const Vertex &v) {
    return {v.x, v.y};
}

// How strongly the triangles paint the point: the sum of each covering
// triangle's alpha there, interpolated across it.
qreal strengthAt(const QList<Vertex> &vertices, QPointF p) {
    qreal sum = 0;
    for (qsizetype i = 0; i + 2 < vertices.size(); i += 3) {
        const QPointF a = position(vertices[i]);
        const QPointF b = position(vertices[i + 1]);
        const QPointF c = position(vertices[i + 2]);
        const qreal area = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
        if (qFuzzyIsNull(area))
            continue;
        const qreal u =
            ((b.x() - p.x()) * (c.y() - p.y()) - (c.x() - p.x()) * (b.y() - p.y())) / area;
        const qreal v =
            ((c.x() - p.x()) * (a.y() - p.y()) - (a.x() - p.x()) * (c.y() - p.y())) / area;
        const qreal w = 1 - u - v;
        if (u < 0 || v < 0 || w < 0)
            continue;
        sum += (u * vertices[i].a + v * vertices[i + 1].a + w * vertices[i + 2].a) / 255.0;
    }
    return sum;
}

// How far the point lies outside the box of circular corners (negative
// inside).
qreal signedDistance(const BoxLook &look, QPointF p) {
    const qreal w = look.size.width();
    const qreal h = look.size.height();
    const qreal r = look.radius;
    const std::array<QPointF, 4> hubs{{{r, r}, {w - r, r}, {w - r, h - r}, {r, h - r}}};
    const std::array<bool, 4> inCorner{{p.x() < r && p.y() < r, p.x() > w - r && p.y() < r,
                                        p.x() > w - r && p.y() > h - r,
                                        p.x() < r && p.y() > h - r}};
    for (int c = 0; c < 4; ++c) {
        if (look.rounded[c] && inCorner[c])
            return std::hypot(p.x() - hubs[c].x(), p.y() - hubs[c].y()) - r;
    }
    const qreal dx = qMax(-p.x(), p.x() - w);
    const qreal dy = qMax(-p.y(), p.y() - h);
    if (dx > 0 || dy > 0)
        return std::hypot(qMax(dx, 0.0), qMax(dy, 0.0));
    return qMax(dx, dy);
}

// The rectangle two triangles make as the software rasterizer finds one:
// they share two corners, their four corners are those of an upright
// rectangle, and the colour changes evenly across it.
std::optional<QRectF> rectangleOf(const Vertex *first, const Vertex *second) {
    QList<const Vertex *> corners;
    for (const Vertex *v : {first, first + 1, first + 2, second, second + 1, second + 2}) {
        const bool known = std::any_of(corners.cbegin(), corners.cend(), [v](const Vertex *c) {
            return c->x == v->x && c->y == v->y;
        });
        if (!known)
            corners.append(v);
    }
    if (corners.size() != 4)
        return std::nullopt;
    const auto [minX, maxX] =
        std::minmax({corners[0]->x, corners[1]->x, corners[2]->x, corners[3]->x});
    const auto [minY, maxY] =
        std::minmax({corners[0]->y, corners[1]->y, corners[2]->y, corners[3]->y});
    const auto at = [&corners](float x, float y) -> const Vertex * {
        for (const Vertex *c : corners) {
            if (c->x == x && c->y == y)
                return c;
        }
        return nullptr;
    };
    const Vertex *topLeft = at(minX, minY);
    const Vertex *topRight = at(maxX, minY);
    const Vertex *bottomLeft = at(minX, maxY);
    const Vertex *bottomRight = at(maxX, maxY);
    if (!topLeft || !topRight || !bottomLeft || !bottomRight)
        return std::nullopt;
    const auto even = [&](uchar Vertex::*channel) {
        return topLeft->*channel + bottomRight->*channel ==
               topRight->*channel + bottomLeft->*channel;
    };
    if (!even(&Vertex::r) || !even(&Vertex::g) || !even(&Vertex::b) || !even(&Vertex::a))
        return std::nullopt;
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

BoxLook look(QSizeF size, qreal radius, std::array<bool, 4> rounded, QColor fill, QColor stroke,
             qreal strokeWidth) {
    BoxLook l;
    l.size = size;
    l.radius = radius;
    l.rounded = rounded;
    l.fill = fill;
    l.stroke = stroke;
    l.strokeWidth = strokeWidth;
    return l;
}

constexpr std::array<bool, 4> allCorners{true, true, true, true};
constexpr std::array<bool, 4> topCorners{true, true, false, false};
constexpr std::array<bool, 4> leftCorners{true, false, false, true};

} // namespace

class TestBoxTriangles : public QObject {
    Q_OBJECT
private slots:
    void filled_data() {
        QTest::addColumn<BoxLook>("look");
        QTest::newRow("card") << look({244, 200}, 10, allCorners, Qt::red, Qt::transparent, 0);
        QTest::newRow("cover, rounded at the top")
            << look({244, 110}, 10, topCorners, Qt::red, Qt::transparent, 0);
        QTest::newRow("strip rounded on its left")
            << look({14, 50}, 10, leftCorners, Qt::red, Qt::transparent, 0);
        QTest::newRow("circle") << look({18, 18}, 9, allCorners, Qt::red, Qt::transparent, 0);
        QTest::newRow("off the pixel grid")
            << look({100.3, 40.7}, 12.5, allCorners, Qt::red, Qt::transparent, 0);
        QTest::newRow("large radius")
            << look({140, 140}, 70, allCorners, Qt::red, Qt::transparent, 0);
    }
    // The fill paints the box once: fully inside, nothing outside, the
    // fringe between, and no point twice, which a translucent colour would
    // show as a seam.
    void filled() {
        QFETCH(BoxLook, look);
        const QList<Vertex> vertices = boxTriangles(look);
        // Points off every edge and spoke, where two triangles would both
        // count a point on the line between them.
        for (qreal y = -2.0913; y < look.size.height() + 2; y += 0.25) {
            for (qreal x = -2.1237; x < look.size.width() + 2; x += 0.25) {
                const QPointF p(x, y);
                const qreal strength = strengthAt(vertices, p);
                const qreal distance = signedDistance(look, p);
                const QByteArray where = QByteArray::number(x) + ", " + QByteArray::number(y);
                QVERIFY2(strength < 1.001, where);
                if (distance < -1)
                    QVERIFY2(strength > 0.999, where);
                if (distance > 0.5)
                    QVERIFY2(strength < 0.001, where);
            }
        }
    }

    void straightPartsAreRectangles_data() {
        QTest::addColumn<BoxLook>("look");
        QTest::newRow("card fill") << look({244, 200}, 10, allCorners, Qt::red, Qt::transparent, 0);
        QTest::newRow("card outline")
            << look({244, 200}, 10, allCorners, Qt::transparent, Qt::gray, 1);
        QTest::newRow("thick outline")
            << look({244, 200}, 10, allCorners, Qt::transparent, Qt::blue, 2.5);
        QTest::newRow("cover, rounded at the top")
            << look({244, 110}, 10, topCorners, Qt::red, Qt::transparent, 0);
        QTest::newRow("filled and outlined")
            << look({120, 36}, 8, allCorners, Qt::white, Qt::black, 1);
        QTest::newRow("square") << look({244, 110}, 0, allCorners, Qt::red, Qt::black, 2);
    }
    // Everything away from the rounded corners comes as pairs of triangles
    // that make an upright rectangle, each pair starting at an even
    // triangle: the software rasterizer draws such a pair as a rectangle,
    // several times faster than its two triangles, but pairs only triangles
    // 2n and 2n + 1 of a call, and a call draws the boxes of a window
    // together.
    void straightPartsAreRectangles() {
        QFETCH(BoxLook, look);
        const QList<Vertex> vertices = boxTriangles(look);
        QCOMPARE(vertices.size() % 6, 0);
        // Beyond the corners' curves, and half the stroke and the fringe.
        const qreal reach = look.radius + look.strokeWidth / 2 + 0.5;
        const qreal w = look.size.width();
        const qreal h = look.size.height();
        // The corner whose square holds the point, if any.
        const auto cornerOf = [&](const Vertex &v) {
            const bool left = v.x < reach;
            const bool right = v.x > w - reach;
            const bool top = v.y < reach;
            const bool bottom = v.y > h - reach;
            if (!(left || right) || !(top || bottom))
                return -1;
            return (right ? 1 : 0) + (bottom ? 2 : 0);
        };
        qreal rectangleArea = 0;
        for (qsizetype i = 0; i < vertices.size(); i += 6) {
            if (const auto rectangle = rectangleOf(&vertices[i], &vertices[i + 3])) {
                rectangleArea += rectangle->width() * rectangle->height();
                continue;
            }
            for (qsizetype k = i; k < i + 6; k += 3) {
                const int corner = cornerOf(vertices[k]);
                QVERIFY2(corner >= 0 && corner == cornerOf(vertices[k + 1]) &&
                             corner == cornerOf(vertices[k + 2]),
                         QByteArray::number(vertices[k].x) + ", " +
                             QByteArray::number(vertices[k].y));
            }
        }
        QVERIFY(rectangleArea > 0);
    }
};

QUILLORY_TEST_MAIN(TestBoxTriangles)
#include "tst_boxtriangles.moc"
