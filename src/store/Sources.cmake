# The store and its parts: appearance, imports, processing queue, recording intake.
list(APPEND core_sources
  store/AppearanceSettings.cpp
  store/AppearanceSettings.h
  store/DocumentImports.cpp
  store/DocumentImports.h
  store/DocumentListModel.cpp
  store/DocumentListModel.h
  store/DocumentLoading.cpp
  store/DocumentLoading.h
  store/MindMapStore.cpp
  store/MindMapStore.h
  store/MindMapStoreBatches.cpp
  store/MindMapStoreOperations.cpp
  store/PartialFiles.cpp
  store/PartialFiles.h
  store/ProcessingQueue.cpp
  store/ProcessingQueue.h
  store/ProcessingServices.cpp
  store/ProcessingServices.h
  store/RecordingIntake.cpp
  store/RecordingIntake.h)
