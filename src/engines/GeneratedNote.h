#pragma once

#include "model/Models.h"

#include <QList>
#include <QString>

// What a note writer hands back to the processing queue: a proposed title,
// the written note and the mind map as a flat list of nodes forming one tree.
struct GeneratedNote {
    QString title;
    StructuredNote note;
    QList<MapNode> nodes;

    friend bool operator==(const GeneratedNote &, const GeneratedNote &) = default;
};
