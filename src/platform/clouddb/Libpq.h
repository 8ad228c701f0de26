#pragma once

#include "platform/libraries/LibraryFunctions.h"

#include <QString>

#include <libpq-fe.h>

// libpq, opened when the cloud database first connects rather than linked:
// linked, it and the libraries under it (TLS, Kerberos, LDAP) were loaded and
// relocated at every launch, some 15 ms before the first window, though only
// sync uses them. The session reaches libpq only through api(), after load()
// succeeded.
namespace Libpq {

#define QUILLORY_LIBPQ_FUNCTIONS(X)                                                                \
    X(PQcancel)                                                                                    \
    X(PQclear)                                                                                     \
    X(PQconnectPoll)                                                                               \
    X(PQconnectStart)                                                                              \
    X(PQconnectionNeedsPassword)                                                                   \
    X(PQenterPipelineMode)                                                                         \
    X(PQerrorMessage)                                                                              \
    X(PQexec)                                                                                      \
    X(PQexecParams)                                                                                \
    X(PQexitPipelineMode)                                                                          \
    X(PQfinish)                                                                                    \
    X(PQfreeCancel)                                                                                \
    X(PQgetCancel)                                                                                 \
    X(PQgetResult)                                                                                 \
    X(PQgetisnull)                                                                                 \
    X(PQgetlength)                                                                                 \
    X(PQgetvalue)                                                                                  \
    X(PQntuples)                                                                                   \
    X(PQpipelineSync)                                                                              \
    X(PQresultErrorField)                                                                          \
    X(PQresultErrorMessage)                                                                        \
    X(PQresultStatus)                                                                              \
    X(PQsendPrepare)                                                                               \
    X(PQsendQueryParams)                                                                           \
    X(PQsendQueryPrepared)                                                                         \
    X(PQsetNoticeProcessor)                                                                        \
    X(PQsetSingleRowMode)                                                                          \
    X(PQsocket)                                                                                    \
    X(PQstatus)                                                                                    \
    X(PQtransactionStatus)

// The functions the session calls, each with libpq's own signature.
struct Functions {
    // libpq's soname has kept its major version, 5, since PostgreSQL 8.
    static constexpr LibraryName libraries[] = {{"pq", 5}};
    QUILLORY_LIBPQ_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
    void resolve(const LibraryFind &find) { QUILLORY_LIBPQ_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION); }
};

// Opens the library on the first call, from any thread, and tells whether
// it and every function were found; when not, *error names what is missing.
inline bool load(QString *error = nullptr) {
    return LibraryFunctions<Functions>::shared().load(error);
}

// The functions; only once load() has succeeded.
inline const Functions &api() {
    return LibraryFunctions<Functions>::shared().api();
}

} // namespace Libpq
