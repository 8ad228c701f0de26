# The updater that drives the update layer; its screens are in views/update.
set(QUILLORY_UPDATE_FEED "https://quillory.app/updates/feed.json" CACHE STRING
  "Address of the update feed (https)")
# The maker's Ed25519 public key (32 bytes, base64); the private key never
# enters the repository.
set(QUILLORY_UPDATE_PUBLIC_KEY "KZYQjjId5kRwhhuGmcUxekvAT5OHkrAHEAEZVrp1hGA=" CACHE STRING
  "Ed25519 public key that update archives are signed with (base64)")
set(QUILLORY_UPDATE_CHECK_INTERVAL 86400 CACHE STRING
  "Seconds between scheduled update checks")
configure_file(${CMAKE_CURRENT_LIST_DIR}/UpdateBuildInfo.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/UpdateBuildInfo.h @ONLY)
list(APPEND core_sources
  update/UpdateConfig.cpp
  update/UpdateConfig.h
  update/Updater.cpp
  update/Updater.h)
