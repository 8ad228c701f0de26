#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The one overlay over the main window and the rule that picks it.
namespace OverlaySlot {
Q_NAMESPACE
QML_ELEMENT

enum class Overlay { None, Processing, Settings, Recovery, Update };
Q_ENUM_NS(Overlay)

// What the choice looks at.
struct Inputs {
    bool busy = false; // the store imports or processes
    bool settingsRequested = false;
    bool recording = false; // a recording screen is open
    int unfinishedSessions = 0;
    bool recoveryPostponed = false;
    QString updateStage; // the updater's stage name
};

// The update prompt is wanted in every stage but "idle" and "checking".
bool updateStageNeedsPrompt(const QString &stage);

// First match wins: processing while busy; settings while asked for and no
// recording is open; the recovery prompt while sessions are left, not put
// off, and no recording is open; the update prompt while its stage needs
// the user, no recording is open and nothing is busy.
Overlay choose(const Inputs &inputs);

} // namespace OverlaySlot
