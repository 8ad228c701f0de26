# User-interface toolkit services.
list(APPEND core_sources
  ui/toolkit/Toolkit.cpp
  ui/toolkit/Toolkit.h)
