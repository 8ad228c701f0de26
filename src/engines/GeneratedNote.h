#pragma once

#include "Models.h"

// What a note writer hands back for a document.
struct GeneratedNote {
    QString title;
    StructuredNote note;
    QList<MapNode> nodes;

    friend bool operator==(const GeneratedNote &, const GeneratedNote &) = default;
};
