# Application entry pieces, the main window and its root view.
list(APPEND core_sources
  app/ContentViewModel.cpp
  app/ContentViewModel.h
  app/KeyLayer.cpp
  app/KeyLayer.h
  app/KeyLayerStack.cpp
  app/KeyLayerStack.h
  app/LaunchOptions.cpp
  app/LaunchOptions.h
  app/LaunchTask.cpp
  app/LaunchTask.h
  app/Logging.cpp
  app/Logging.h
  app/MenuCommands.cpp
  app/MenuCommands.h
  app/OverlaySlot.cpp
  app/OverlaySlot.h
  app/QuilloryApp.cpp
  app/QuilloryApp.h
  app/QuitController.cpp
  app/QuitController.h
  app/SettingsMigration.cpp
  app/SettingsMigration.h
  app/WindowGrabber.cpp
  app/WindowGrabber.h)
list(APPEND core_qml
  app/ContentView.qml
  app/FadingLoader.qml
  app/Main.qml
  app/MapLayerView.qml
  app/NoteLayerView.qml
  app/PanelText.qml
  app/RecordingLayerView.qml
  app/RecoveryLayerView.qml
  app/SettingsLayerView.qml)
