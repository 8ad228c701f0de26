#pragma once

#include <QString>

// The last path component of a file name stored in a document or a record,
// so that no stored name can reach a file outside the folder it belongs to.
// "", "." and ".." (and a name that is only slashes) give the empty text,
// which names no file.
QString safeFileName(const QString &storedName);
