# Bundled font registration.
list(APPEND platform_screen_sources
  fonts/FontAliases.cpp
  fonts/FontAliases.h
  fonts/FontLibrary.cpp
  fonts/FontLibrary.h
  fonts/FontPlatform.h)
