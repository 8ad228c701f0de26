#pragma once

// How Qt Quick draws this application's windows.
namespace SceneDrawing {

// Has the windows made from then on draw without a depth or a stencil buffer.
// Their content is flat and drawn in order, so the depth buffer only spares
// drawing pixels twice where opaque items overlap, which they seldom do here;
// and every clip is an upright rectangle, which the renderer cuts with a
// scissor. Without a graphics card both buffers cost every frame: clearing
// and testing the depth buffer about 1 ms at the home screen's size, and
// while either exists the software rasterizer draws an opaque item that
// covers whole tiles of the window more slowly (one the window's size took
// 1.3 to 1.8 ms more). Without them a launch keeps 3 MiB less. A clip under a
// rotation would need the stencil buffer: the renderer would draw that
// content unclipped (a test keeps the screens free of them). Qt Quick reads
// these settings once, when the first window starts drawing: call before any
// window is made.
void drawWithoutDepthOrStencil();

} // namespace SceneDrawing
