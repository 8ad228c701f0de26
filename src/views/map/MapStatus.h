#pragma once

#include "model/Models.h"

#include <QString>

// What the map screen shows between its header and its content for a
// document's processing state: nothing while idle, a progress strip while
// the document is transcribed or its note written, a banner with buttons
// once processing failed.
struct MapStatus {
    enum class Kind { None, Progress, Banner };

    Kind kind = Kind::None;
    // The strip's text or the failure message as stored.
    QString text;
    // A recording kept without being built: a blue banner that offers to
    // build it, where other failures give a red one that offers Settings.
    bool keptRecording = false;
    bool showsSettings = false;
    QString retryLabel;
    QString discardHelp;

    static MapStatus of(const MindMapDocument &document);
    // Transcribing or summarizing.
    static bool isProcessing(const MindMapDocument &document);
    static bool isKeptRecording(const MindMapDocument &document);
};
