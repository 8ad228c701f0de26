/*
 * Defines the logging category behind the messages filtered as quillory.app.
 */
#include "app/Logging.h"

Q_LOGGING_CATEGORY(appLog, "quillory.app")
