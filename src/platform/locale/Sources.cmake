# Locale texts.
list(APPEND platform_sources
  locale/DateTimeText.cpp
  locale/DateTimeText.h
  locale/RelativeDateText.cpp
  locale/RelativeDateText.h)
