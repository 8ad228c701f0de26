# The window manager's hints that Qt does not offer.
list(APPEND platform_sources
  windowing/StickyWindow.cpp
  windowing/StickyWindow.h)
list(APPEND platform_sources
  windowing/DesktopFileDialog.cpp
  windowing/DesktopFileDialog.h)
list(APPEND platform_sources
  windowing/WindowActivation.cpp
  windowing/WindowActivation.h)
