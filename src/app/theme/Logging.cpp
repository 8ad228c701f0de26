/*
 * Defines the logging category for the theme code, under the name "quillory.theme".
 */
#include "app/theme/Logging.h"

Q_LOGGING_CATEGORY(themeLog, "quillory.theme")
