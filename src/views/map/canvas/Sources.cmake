# The mind-map canvas: tree layout, zoom and pan.
list(APPEND core_sources
  views/map/canvas/CanvasState.cpp
  views/map/canvas/CanvasState.h
  views/map/canvas/TreeLayout.cpp
  views/map/canvas/TreeLayout.h
  views/map/canvas/TreeOrientation.cpp
  views/map/canvas/TreeOrientation.h
  views/map/canvas/ZoomTrack.cpp
  views/map/canvas/ZoomTrack.h)
