# Locale texts.
list(APPEND platform_sources
  locale/DateSkeletonText.cpp
  locale/DateSkeletonText.h
  locale/DateTimeText.cpp
  locale/DateTimeText.h
  locale/RelativeDateText.cpp
  locale/RelativeDateText.h)
