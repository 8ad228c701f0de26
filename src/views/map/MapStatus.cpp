/*
 * Turns a document's processing state into the strip or banner of the map screen. Idle and running
 * states return from inside the switch, and a failure leaves it to build the banner. The banner's
 * buttons and texts depend on the stored message and on whether the document has nodes.
 */
#include "views/map/MapStatus.h"

#include "store/MindMapStore.h"
#include "views/map/MapScreenTexts.h"

MapStatus MapStatus::of(const MindMapDocument &document) {
    MapStatus status;
    switch (document.state.kind()) {
    case ProcessingState::Case::Idle:
        return status;
    case ProcessingState::Case::Transcribing:
        status.kind = Kind::Progress;
        status.text = MapScreenTexts::transcribing();
        return status;
    case ProcessingState::Case::Summarizing:
        status.kind = Kind::Progress;
        status.text = MapScreenTexts::summarizing();
        return status;
    case ProcessingState::Case::Failed:
        break;
    }
    status.kind = Kind::Banner;
    status.text = document.state.message();
    status.keptRecording = isKeptRecording(document);
    status.showsSettings = !status.keptRecording;
    status.retryLabel = status.keptRecording ? MapScreenTexts::build() : MapScreenTexts::retry();
    // An empty node list picks the help for a map never built, any node the help for a failed
    // addition.
    status.discardHelp = document.nodes.isEmpty() ? MapScreenTexts::discardNeverBuiltHelp()
                                                  : MapScreenTexts::discardAdditionHelp();
    return status;
}

bool MapStatus::isProcessing(const MindMapDocument &document) {
    const ProcessingState::Case kind = document.state.kind();
    return kind == ProcessingState::Case::Transcribing ||
           kind == ProcessingState::Case::Summarizing;
}

bool MapStatus::isKeptRecording(const MindMapDocument &document) {
    // The whole text is compared, so rewording the constant would turn recordings stored under the
    // old wording into ordinary failures.
    return document.state.isFailed() &&
           document.state.message() == RecordingIntake::unbuiltRecordingMessage;
}
