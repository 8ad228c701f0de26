# Software updates: the feed, signature checks, safe unpacking, the swap of
# a per-user install folder and the relaunch.
list(APPEND platform_sources
  updates/ArchiveSignature.cpp
  updates/ArchiveSignature.h
  updates/InstallFolder.cpp
  updates/InstallFolder.h
  updates/Libarchive.h
  updates/Libsodium.h
  updates/Relaunch.cpp
  updates/Relaunch.h
  updates/SafeExtractor.cpp
  updates/SafeExtractor.h
  updates/SoftwareUpdater.cpp
  updates/SoftwareUpdater.h
  updates/UpdateDriver.h
  updates/UpdateError.cpp
  updates/UpdateError.h
  updates/UpdateFeed.cpp
  updates/UpdateFeed.h)
