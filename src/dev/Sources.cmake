# Development: the --screen route with the states it stages.
list(APPEND screen_sources
  dev/ScreenRoute.cpp
  dev/ScreenRoute.h
  dev/ScreenStaging.cpp
  dev/ScreenStaging.h)
