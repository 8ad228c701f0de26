#pragma once

#include <QColor>
#include <QList>
#include <QSGGeometry>
#include <QSizeF>

#include <array>

// What a BoxShape draws: a box of `size` with corners of `radius` (square
// at 0), circular or the theme's continuous ones (see
// ThemeStyle::shapePath), filled and/or stroked, the stroke centred on the
// edge. Only the corners in `rounded` are rounded; the others are square.
struct BoxLook {
    QSizeF size;
    qreal radius = 0;
    // Top left, top right, bottom right, bottom left.
    std::array<bool, 4> rounded{true, true, true, true};
    bool continuous = false;
    QColor fill = Qt::transparent;
    QColor stroke = Qt::transparent;
    qreal strokeWidth = 0;
};

// The box as coloured triangles (premultiplied), the fill before the
// stroke. Square boxes are drawn as sharp quads. Rounded ones are smoothed
// by a pixel-wide fringe whose colour fades out across each edge. With the
// software rasterizer what costs is triangles, not pixels: so everything
// but the corners is upright rectangles, each two triangles in a row that
// share a diagonal, which it draws as one rectangle several times faster;
// a corner takes the fewest segments that still look round; and every part
// is an even number of triangles, since it pairs only triangles 2n and
// 2n + 1 of a call, and one call draws many boxes.
QList<QSGGeometry::ColoredPoint2D> boxTriangles(const BoxLook &look);
