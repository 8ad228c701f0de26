# Locale texts.
list(APPEND platform_sources
  locale/DateTimeText.cpp
  locale/DateTimeText.h)
list(APPEND platform_sources
  locale/DateSkeletonText.cpp
  locale/DateSkeletonText.h)
list(APPEND platform_sources
  locale/RelativeDateText.cpp
  locale/RelativeDateText.h)
