# One running copy per data folder.
list(APPEND platform_sources
  instance/SingleInstance.cpp
  instance/SingleInstance.h)
