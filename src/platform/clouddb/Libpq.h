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
    X(PQsendQueryParams)                                                                           \
    X(PQsetSingleRowMode)                                                                          \
    X(PQsocket)                                                                                    \
    X(PQstatus)                                                                                    \
    X(PQtransactionStatus)

// The functions the session calls, each with libpq's own signature.
struct Functions {
    QUILLORY_LIBPQ_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
};

// Opens libpq on the first call, from any thread, and tells whether it and
// every function were found; when not, *error names what is missing.
bool load(QString *error = nullptr);

// The functions; only once load() has succeeded.
const Functions &api();

} // namespace Libpq
