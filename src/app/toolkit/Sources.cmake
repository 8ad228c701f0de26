# User-interface toolkit services.
list(APPEND core_sources
  app/toolkit/Toolkit.cpp
  app/toolkit/Toolkit.h)
