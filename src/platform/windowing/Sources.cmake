# The window manager's hints that Qt does not offer.
list(APPEND platform_screen_sources
  windowing/StickyWindow.cpp
  windowing/StickyWindow.h)
list(APPEND platform_screen_sources
  windowing/DesktopFileDialog.cpp
  windowing/DesktopFileDialog.h
  windowing/GtkFileChooser.cpp
  windowing/GtkFileChooser.h)
list(APPEND platform_screen_sources
  windowing/WindowActivation.cpp
  windowing/WindowActivation.h)
list(APPEND platform_screen_sources
  windowing/X11Connection.cpp
  windowing/X11Connection.h)
list(APPEND platform_screen_sources
  windowing/GraphicsWarmUp.cpp
  windowing/GraphicsWarmUp.h)
list(APPEND platform_screen_sources
  windowing/QmlPluginPreload.cpp
  windowing/QmlPluginPreload.h)
