#pragma once

#include <QString>

// The zoom slider's logarithmic track: equal distances along it are equal
// zoom ratios. Lengths in points, offsets measured up from the track's bottom.
namespace ZoomTrack {

constexpr double buttonFactor = 1.2;

// 0 at minZoom, 1 at maxZoom.
double position(double zoom, double minZoom, double maxZoom);
// How far the thumb is lifted from the bottom.
double thumbOffset(double zoom, double minZoom, double maxZoom, double trackHeight, double thumb);
// How far the 100 % mark is lifted from the bottom.
double markOffset(double minZoom, double maxZoom, double trackHeight);
// The zoom asked for by a press or drag at y (from the track's top): the
// thumb's centre follows the pointer; clamped to the track.
double zoomAt(double y, double minZoom, double maxZoom, double trackHeight, double thumb);
// A zoom as a whole percentage, halves away from zero.
long long percent(double zoom);
// "Drag to zoom (100%)".
QString helpText(double zoom);

} // namespace ZoomTrack
