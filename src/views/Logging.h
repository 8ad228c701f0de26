#pragma once

#include <QLoggingCategory>

// What this folder's code reports, under "quillory.views": messages a user can
// filter or silence with QT_LOGGING_RULES, apart from other folders'.
Q_DECLARE_LOGGING_CATEGORY(viewsLog)
