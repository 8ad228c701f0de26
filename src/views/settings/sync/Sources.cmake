# The settings panel's "Cloud Sync" section.
list(APPEND core_sources
  views/settings/sync/SyncSectionModel.cpp
  views/settings/sync/SyncSectionModel.h)
list(APPEND core_qml
  views/settings/sync/SyncSection.qml)
