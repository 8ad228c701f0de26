/*
 * Defines the logging category whose output can be filtered as quillory.theme.
 */
#include "ui/theme/Logging.h"

Q_LOGGING_CATEGORY(themeLog, "quillory.theme")
