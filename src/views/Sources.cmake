# What the screens share: a view model's link to the store, following one
# document of it, and the folder's logging category.
list(APPEND screen_sources
  views/DocumentFollower.cpp
  views/DocumentFollower.h
  views/Logging.cpp
  views/Logging.h
  views/StoreConnection.cpp
  views/StoreConnection.h)
