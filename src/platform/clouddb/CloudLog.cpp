/*
 * Stays silent below warnings unless the logging rules enable more.
 */
#include "platform/clouddb/CloudLog.h"

Q_LOGGING_CATEGORY(cloudLog, "quillory.clouddb", QtWarningMsg)
