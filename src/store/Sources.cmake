# The store: loading, operations, imports, recording intake, processing queue.
list(APPEND core_sources
  store/DocumentListModel.cpp
  store/DocumentListModel.h
  store/DocumentLoading.cpp
  store/DocumentLoading.h
  store/MindMapStore.cpp
  store/MindMapStore.h
  store/MindMapStoreImports.cpp
  store/MindMapStoreOperations.cpp
  store/MindMapStoreQueue.cpp
  store/MindMapStoreRecordings.cpp
  store/PartialFiles.cpp
  store/PartialFiles.h
  store/ProcessingServices.cpp
  store/ProcessingServices.h)
