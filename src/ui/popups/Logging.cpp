/*
 * Defines the logging category under which a menu action that ends in an error is reported.
 */
#include "ui/popups/Logging.h"

Q_LOGGING_CATEGORY(popupsLog, "quillory.popups")
