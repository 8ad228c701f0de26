# The About window and the built-in changelog.
list(APPEND screen_sources
  views/update/about/AboutViewModel.cpp
  views/update/about/AboutViewModel.h
  views/update/about/Changelog.cpp
  views/update/about/Changelog.h)
list(APPEND screen_qml
  views/update/about/AboutMenuItem.qml
  views/update/about/AboutView.qml
  views/update/about/AboutWindow.qml)
