# The mind-map canvas: tree layout, zoom and pan, node boxes, connectors and
# the zoom slider.
list(APPEND screen_sources
  views/map/canvas/CanvasController.cpp
  views/map/canvas/CanvasController.h
  views/map/canvas/CanvasState.cpp
  views/map/canvas/CanvasState.h
  views/map/canvas/ConnectorLayer.cpp
  views/map/canvas/ConnectorLayer.h
  views/map/canvas/MapOutline.cpp
  views/map/canvas/MapOutline.h
  views/map/canvas/MapOutlineModel.cpp
  views/map/canvas/MapOutlineModel.h
  views/map/canvas/NodeBoxLook.cpp
  views/map/canvas/NodeBoxLook.h
  views/map/canvas/NodeFocus.cpp
  views/map/canvas/NodeFocus.h
  views/map/canvas/NodeIdTable.cpp
  views/map/canvas/NodeIdTable.h
  views/map/canvas/PlacedNodeModel.cpp
  views/map/canvas/PlacedNodeModel.h
  views/map/canvas/TreeLayout.cpp
  views/map/canvas/TreeLayout.h
  views/map/canvas/TreeOrientation.cpp
  views/map/canvas/TreeOrientation.h
  views/map/canvas/ZoomSliderModel.cpp
  views/map/canvas/ZoomSliderModel.h
  views/map/canvas/ZoomTrack.cpp
  views/map/canvas/ZoomTrack.h)
list(APPEND screen_qml
  views/map/canvas/CanvasControlStrip.qml
  views/map/canvas/MindMapCanvas.qml
  views/map/canvas/NodeBox.qml
  views/map/canvas/ZoomSlider.qml)
