/*
 * Maps a zoom to a track position by logarithms and back by a power, in functions without state.
 */
#include "views/map/canvas/ZoomTrack.h"

#include <algorithm>
#include <cmath>

namespace ZoomTrack {

double position(double zoom, double minZoom, double maxZoom) {
    return std::log(zoom / minZoom) / std::log(maxZoom / minZoom);
}

double thumbOffset(double zoom, double minZoom, double maxZoom, double trackHeight, double thumb) {
    return (trackHeight - thumb) * position(zoom, minZoom, maxZoom);
}

double markOffset(double minZoom, double maxZoom, double trackHeight) {
    return trackHeight * position(1.0, minZoom, maxZoom);
}

double zoomAt(double y, double minZoom, double maxZoom, double trackHeight, double thumb) {
    // With track 120, thumb 9 and zooms 0.25 to 3, y = 60 gives 55.5 / 111 = 0.5, a zoom of about
    // 0.87.
    double t = (trackHeight - thumb / 2 - y) / (trackHeight - thumb);
    t = std::min(t, 1.0);
    // The negated test also catches NaN, which then gives the minimum zoom.
    if (!(t >= 0))
        t = 0;
    return minZoom * std::pow(maxZoom / minZoom, t);
}

long long percent(double zoom) {
    return std::llround(zoom * 100);
}

QString helpText(double zoom) {
    return QStringLiteral("Drag to zoom (%1%)").arg(percent(zoom));
}

} // namespace ZoomTrack
