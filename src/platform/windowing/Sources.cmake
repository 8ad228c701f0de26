# The window manager's hints that Qt does not offer.
list(APPEND platform_sources
  windowing/StickyWindow.cpp
  windowing/StickyWindow.h)
