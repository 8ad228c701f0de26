# HTTPS client.
list(APPEND platform_sources
  http/HttpMessage.h
  http/HttpsClient.cpp
  http/HttpsClient.h)
