# Data folder, durable writes, copies, safe names.
list(APPEND platform_sources
  files/DataFolder.cpp
  files/DataFolder.h
  files/DataFolderLock.cpp
  files/DataFolderLock.h
  files/DurableFile.cpp
  files/DurableFile.h
  files/FileBatch.cpp
  files/FileBatch.h
  files/FileCopy.cpp
  files/FileCopy.h
  files/FileNames.cpp
  files/FileNames.h
  files/FolderEntries.cpp
  files/FolderEntries.h
  files/FolderReader.h
  files/LatestFileWriter.cpp
  files/LatestFileWriter.h
  files/ParentFolder.cpp
  files/ParentFolder.h
  files/ReadingHeaps.cpp
  files/ReadingHeaps.h
  files/RegularFile.cpp
  files/RegularFile.h)
