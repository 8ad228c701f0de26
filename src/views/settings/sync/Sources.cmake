# The settings panel's "Cloud Sync" section.
list(APPEND screen_sources
  views/settings/sync/SyncSectionModel.cpp
  views/settings/sync/SyncSectionModel.h)
list(APPEND screen_qml
  views/settings/sync/SyncSection.qml)
