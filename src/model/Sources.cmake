# Documents and their JSON form; the theme and font-style values; the user's
# settings.
list(APPEND core_sources
  model/AppSettings.cpp
  model/AppSettings.h
  model/AppTheme.cpp
  model/AppTheme.h
  model/CanonicalJson.cpp
  model/CanonicalJson.h
  model/CompactText.cpp
  model/CompactText.h
  model/DocumentCoding.cpp
  model/DocumentCoding.h
  model/FlatJson.cpp
  model/FlatJson.h
  model/Models.cpp
  model/Models.h)
