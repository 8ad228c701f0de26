#pragma once

#include "model/Models.h"

#include <QString>
#include <QTextStream>

#include <optional>

// The document in the file at path, read by the model's strict rules; on
// failure says why on err, after the path, and gives none.
std::optional<MindMapDocument> readDocumentFile(const QString &path, QTextStream &err);
