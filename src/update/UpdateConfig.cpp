/*
 * Turns the constants compiled into the build into the configuration's own types, with no check
 * that they parse.
 */
#include "update/UpdateConfig.h"

#include "platform/http/HttpsClient.h"
#include "platform/updates/Relaunch.h"

#include "BuildInfo.h"
#include "UpdateBuildInfo.h"

SoftwareUpdater::Config standardUpdateConfig() {
    SoftwareUpdater::Config config;
    config.feed = QUrl(QString::fromUtf8(UpdateBuildInfo::feedUrl));
    config.publicKey = QByteArray::fromBase64(UpdateBuildInfo::publicKey);
    // Text that is not a plain number gives build 0, without an error.
    config.currentBuild = QByteArray(BuildInfo::buildNumber).toULongLong();
    config.install = InstallFolder::running();
    config.client = &HttpsClient::shared();
    config.checkInterval = std::chrono::seconds(UpdateBuildInfo::checkIntervalSeconds);
    // Captures nothing, so the configuration can outlive this call.
    config.relaunch = [](const QString &program, const QString &backup) {
        Relaunch::shared().request(program, backup);
    };
    return config;
}
