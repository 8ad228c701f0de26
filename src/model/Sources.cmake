# Documents and their JSON form; the theme and font-style values.
list(APPEND core_sources
  model/AppTheme.cpp
  model/AppTheme.h
  model/CanonicalJson.cpp
  model/CanonicalJson.h
  model/DocumentCoding.cpp
  model/DocumentCoding.h
  model/Models.cpp
  model/Models.h)
