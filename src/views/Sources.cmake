# What every view model shares: its link to the store, and following one
# document of it.
list(APPEND core_sources
  views/DocumentFollower.cpp
  views/DocumentFollower.h
  views/StoreConnection.cpp
  views/StoreConnection.h)
