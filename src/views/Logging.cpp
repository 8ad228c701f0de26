/*
 * Defines the category once for all files including the header.
 */
#include "views/Logging.h"

Q_LOGGING_CATEGORY(viewsLog, "quillory.views")
