#pragma once

#include "model/Models.h"

#include <QString>

// The dialog that asks before a discard, worded for what the discard
// removes: the whole document when it was never built, else what was added
// since its last build ("2 recordings and 1 note").
struct DiscardConfirmation {
    QString title;
    QString heading;
    QString body;

    static DiscardConfirmation of(const MindMapDocument &document);
    // The phrase naming the unbuilt recordings and typed notes.
    static QString subject(const MindMapDocument &document);
};
