# The map screen: header, tabs, processing status, banners, discard and the
# editable title.
list(APPEND screen_sources
  views/map/DiscardConfirmation.cpp
  views/map/DiscardConfirmation.h
  views/map/EditableTitleModel.cpp
  views/map/EditableTitleModel.h
  views/map/MapLook.cpp
  views/map/MapLook.h
  views/map/MapScreenTexts.cpp
  views/map/MapScreenTexts.h
  views/map/MapStatus.cpp
  views/map/MapStatus.h
  views/map/MindMapDetailViewModel.cpp
  views/map/MindMapDetailViewModel.h)
list(APPEND screen_qml
  views/map/DiscardDialog.qml
  views/map/EditableTitle.qml
  views/map/MapActionGroup.qml
  views/map/MapDialogLayer.qml
  views/map/MapScreens.qml
  views/map/MarkedBlockButton.qml
  views/map/MindMapDetailView.qml
  views/map/StatusArea.qml
  views/map/TabPicker.qml)
