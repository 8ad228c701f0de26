#pragma once

#include <QLoggingCategory>

// What the cloud database's server says besides its answers (warnings and
// notices, such as "terminating connection because of crash of another
// server process"), under "quillory.clouddb": informational, so not shown
// unless asked for with QT_LOGGING_RULES="quillory.clouddb.info=true". The
// user learns of a problem from the sync engine's own text.
Q_DECLARE_LOGGING_CATEGORY(cloudLog)
