# User-interface toolkit services.
list(APPEND screen_sources
  ui/toolkit/Toolkit.cpp
  ui/toolkit/Toolkit.h)
