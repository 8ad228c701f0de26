# The About window and the built-in changelog.
list(APPEND core_sources
  update/about/AboutViewModel.cpp
  update/about/AboutViewModel.h
  update/about/Changelog.cpp
  update/about/Changelog.h)
list(APPEND core_qml
  update/about/AboutMenuItem.qml
  update/about/AboutView.qml
  update/about/AboutWindow.qml)
