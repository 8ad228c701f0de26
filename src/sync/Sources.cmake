# Cloud sync.
list(APPEND core_sources
  sync/CloudForm.cpp
  sync/CloudForm.h
  sync/CloudLayout.cpp
  sync/CloudLayout.h
  sync/CloudSync.cpp
  sync/CloudSync.h
  sync/DelayedCall.cpp
  sync/DelayedCall.h
  sync/DocumentHashes.cpp
  sync/DocumentHashes.h
  sync/FirstSyncBackup.cpp
  sync/FirstSyncBackup.h
  sync/SyncState.cpp
  sync/SyncState.h
  sync/TimeSlice.cpp
  sync/TimeSlice.h)
