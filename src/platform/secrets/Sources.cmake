# Secret Service.
list(APPEND platform_sources
  secrets/Libsecret.h
  secrets/SecretStore.cpp
  secrets/SecretStore.h)
