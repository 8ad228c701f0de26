#pragma once

#include "platform/updates/UpdateError.h"

#include <QString>

#include <functional>
#include <optional>

// What the update layer offers and what it asks of the application's user
// driver. The layer draws nothing: it reports every step to the driver and
// waits for the driver's answers. Every callback comes on the main thread.

// An update the feed offers.
struct UpdateItem {
    QString displayVersion;
    quint64 build = 0;
    // The release notes as HTML, when the feed gives any.
    std::optional<QString> itemDescription;
};

struct UpdateState {
    // The update is already being installed (a run resumed after a restart).
    bool installing = false;
};

enum class UpdateChoice { install, dismiss };

class UpdateDriver {
public:
    virtual ~UpdateDriver() = default;

    // May the layer check automatically? reply(automaticChecks, sendProfile).
    virtual void answerPermissionRequest(std::function<void(bool, bool)> reply) = 0;
    virtual void checkStarted(std::function<void()> cancel) = 0;
    virtual void updateFound(const UpdateItem &item, const UpdateState &state,
                             std::function<void(UpdateChoice)> reply) = 0;
    virtual void releaseNotesLoaded(const QString &notes) = 0;
    virtual void releaseNotesFailed(const UpdateError &error) = 0;
    virtual void updateNotFound(std::function<void()> acknowledge) = 0;
    virtual void updaterFailed(const UpdateError &error, std::function<void()> acknowledge) = 0;
    virtual void downloadStarted(std::function<void()> cancel) = 0;
    virtual void downloadExpectedLength(quint64 length) = 0;
    virtual void downloadReceived(quint64 length) = 0;
    virtual void extractionStarted() = 0;
    virtual void extractionProgress(double fraction) = 0;
    virtual void readyToInstall(std::function<void(UpdateChoice)> reply) = 0;
    virtual void installingUpdate(std::function<void()> retryTerminating) = 0;
    virtual void installedAndRelaunched(std::function<void()> acknowledge) = 0;
    virtual void bringUpdateToFront() = 0;
    virtual void installationDismissed() = 0;
};
