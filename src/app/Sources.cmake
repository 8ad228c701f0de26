# Application entry pieces and the main window.
list(APPEND core_sources
  app/LaunchOptions.cpp
  app/LaunchOptions.h
  app/QuitController.cpp
  app/QuitController.h
  app/RecordingTarget.cpp
  app/RecordingTarget.h
  app/WindowGrabber.cpp
  app/WindowGrabber.h)
list(APPEND core_qml
  app/Main.qml)
