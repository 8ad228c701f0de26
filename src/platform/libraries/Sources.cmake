# Shared libraries opened on first use rather than linked.
list(APPEND platform_sources
  libraries/LibraryFunctions.h)
