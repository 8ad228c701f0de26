#pragma once

// How Qt Quick draws this application's windows.
namespace SceneDrawing {

// Has the windows made from then on draw without a depth buffer. Their
// content is flat and drawn in order, so the depth buffer only spares
// drawing pixels twice where opaque items overlap, which they seldom do
// here. Without a graphics card, clearing and testing it costs every frame
// about 1 ms at the home screen's size: a third of an empty window's frame,
// a tenth to a fifth of the home screen's. Qt Quick reads the setting once,
// when the first window starts drawing: call before any window is made.
void drawWithoutDepthBuffer();

} // namespace SceneDrawing
