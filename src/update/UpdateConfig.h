#pragma once

#include "platform/updates/SoftwareUpdater.h"

// The update layer as this build sets it up: the build's feed and public
// key, the running install folder, the shared HTTPS client, scheduled
// checks at the build's interval, and a relaunch through the application's
// quit path.
SoftwareUpdater::Config standardUpdateConfig();
