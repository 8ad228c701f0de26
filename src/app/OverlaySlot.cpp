/*
 * Picks the overlay from its inputs alone, keeping no state, so the order of the tests is the
 * priority.
 */
#include "app/OverlaySlot.h"

namespace OverlaySlot {

bool updateStageNeedsPrompt(const QString &stage) {
    return !stage.isEmpty() && stage != QLatin1String("idle") && stage != QLatin1String("checking");
}

Overlay choose(const Inputs &inputs) {
    if (inputs.busy)
        return Overlay::Processing;
    // While recording, this and the later tests fail, so settings requested then give None.
    if (inputs.settingsRequested && !inputs.recording)
        return Overlay::Settings;
    if (inputs.unfinishedSessions > 0 && !inputs.recoveryPostponed && !inputs.recording)
        return Overlay::Recovery;
    if (updateStageNeedsPrompt(inputs.updateStage) && !inputs.recording && !inputs.busy)
        return Overlay::Update;
    return Overlay::None;
}

} // namespace OverlaySlot
