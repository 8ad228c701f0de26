# User defaults.
list(APPEND platform_sources
  settings/UserDefaults.cpp
  settings/UserDefaults.h)
