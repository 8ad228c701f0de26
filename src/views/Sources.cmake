# What the screens share.
list(APPEND core_sources
  views/Logging.cpp
  views/Logging.h)
