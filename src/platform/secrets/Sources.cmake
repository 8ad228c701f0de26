# Secret Service.
list(APPEND platform_sources
  secrets/SecretStore.cpp
  secrets/SecretStore.h)
