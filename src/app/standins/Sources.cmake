# Places held for the screens and services that are wired into the root
# view later.
list(APPEND core_sources
  app/standins/UpdaterStandIn.cpp
  app/standins/UpdaterStandIn.h)
list(APPEND core_qml
  app/standins/AddTextDialogStandIn.qml
  app/standins/HomeViewStandIn.qml
  app/standins/MindMapDetailViewStandIn.qml
  app/standins/RecordingViewStandIn.qml
  app/standins/SettingsPopupStandIn.qml
  app/standins/StandInScreen.qml
  app/standins/UpdatePromptStandIn.qml)
