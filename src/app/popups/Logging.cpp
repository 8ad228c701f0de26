/*
 * Defines the logging category for the popup code, under the name "quillory.popups".
 */
#include "app/popups/Logging.h"

Q_LOGGING_CATEGORY(popupsLog, "quillory.popups")
