# The cloud database on PostgreSQL (libpq).
list(APPEND platform_sources
  clouddb/ChangeToken.cpp
  clouddb/ChangeToken.h
  clouddb/CloudAccount.cpp
  clouddb/CloudAccount.h
  clouddb/CloudDatabase.cpp
  clouddb/CloudDatabase.h
  clouddb/CloudError.cpp
  clouddb/CloudError.h
  clouddb/CloudLog.cpp
  clouddb/CloudLog.h
  clouddb/CloudRecord.cpp
  clouddb/CloudRecord.h
  clouddb/CloudResults.h
  clouddb/Libpq.h
  clouddb/PgErrors.cpp
  clouddb/PgErrors.h
  clouddb/PgSession.cpp
  clouddb/PgSession.h
  clouddb/PrivateFolder.cpp
  clouddb/PrivateFolder.h
  clouddb/RecordID.h)
