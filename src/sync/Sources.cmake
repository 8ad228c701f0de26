# Cloud sync.
list(APPEND core_sources
  sync/CloudSync.cpp
  sync/CloudSync.h
  sync/DelayedCall.cpp
  sync/DelayedCall.h)
