#pragma once

#include "platform/clouddb/CloudError.h"

#include <QByteArray>
#include <QString>

// How the server's and libpq's failures read as cloud errors.
namespace PgErrors {

// A connection that could not be made. The server's own messages arrive as
// text only at this stage, so they are told apart by their wording (the
// server runs with English messages); anything else means the server was
// not reached.
CloudError connectFailure(const QString &message, bool neededPassword);

// A failed statement: by its SQLSTATE, or as a lost connection when the
// connection broke.
CloudError statementFailure(const QByteArray &sqlstate, const QString &message,
                            bool connectionBroken);

} // namespace PgErrors
