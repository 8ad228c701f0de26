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
// by a pixel-wide fringe whose colour fades out across each edge, and made
// of triangles that stay within a corner or along an edge: the strip Qt
// Quick builds for a smoothed Rectangle runs each of its triangles across
// the whole box. With the software rasterizer, twelve boxes the size of a
// card's cover cost a frame about 2.4 ms drawn as such a strip, 1.6 ms
// drawn here and 1.2 ms as square quads.
QList<QSGGeometry::ColoredPoint2D> boxTriangles(const BoxLook &look);
