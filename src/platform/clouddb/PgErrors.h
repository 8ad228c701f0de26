#pragma once

#include "platform/clouddb/CloudAccount.h"
#include "platform/clouddb/CloudError.h"

#include <QByteArray>
#include <QString>

// How the server's and libpq's failures read as cloud errors.
namespace PgErrors {

// A connection that could not be made. The server's own messages arrive as
// text only at this stage, so they are told apart by their wording (the
// server runs with English messages); anything else means the server was
// not reached. A failure that a setting of the connection service decides
// (no server at that address, no such database, a secure connection that
// cannot be made as asked) names that setting with the value libpq used.
CloudError connectFailure(const QString &message, bool neededPassword,
                          const CloudAccount::Settings &settings = {});

// A failed statement: by its SQLSTATE, or as a lost connection when the
// connection broke.
CloudError statementFailure(const QByteArray &sqlstate, const QString &message,
                            bool connectionBroken);

} // namespace PgErrors
