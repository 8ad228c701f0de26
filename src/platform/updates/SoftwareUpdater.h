#pragma once

#include "platform/async/CancelToken.h"
#include "platform/updates/InstallFolder.h"
#include "platform/updates/UpdateDriver.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class HttpsClient;

// The application's software-update layer: reads the HTTPS feed, downloads
// the offered archive, checks its length and Ed25519 signature, unpacks it
// safely beside the install folder, swaps the install folder and has the
// application relaunched. It reports every step to its UpdateDriver and
// waits for the driver's answers. Its automatic-check setting and the time
// of its last check are kept in the user defaults. Main thread only (the
// unpacking runs on a worker and reports back).
class SoftwareUpdater : public QObject {
    Q_OBJECT
public:
    struct Config {
        QUrl feed;
        QByteArray publicKey;
        quint64 currentBuild = 0;
        InstallFolder install{QString()};
        HttpsClient *client = nullptr;
        // How often scheduled checks run while automatic checks are on.
        std::chrono::milliseconds checkInterval{std::chrono::hours(24)};
        // How long loading the feed may take in all. A feed is a few
        // kilobytes: a minute is ample on any link that works, and a server
        // that sends a byte now and then ends as a check that couldn't reach
        // the network.
        std::chrono::milliseconds feedDeadline{std::chrono::minutes(1)};
        // The archive's load may take downloadGrace plus the time its
        // announced length takes at slowestDownloadRate bytes a second: a
        // working link that slow still gets a release through (40 MB in
        // under three hours), while one that merely trickles ends as a
        // failed download.
        std::chrono::milliseconds downloadGrace{std::chrono::minutes(2)};
        quint64 slowestDownloadRate = 4 * 1024;
        // Runs once the new copy is in place: the application files what it
        // must, quits and starts program; backup is the previous copy, which
        // the new one removes once it runs.
        std::function<void(const QString &program, const QString &backup)> relaunch;
    };

    // The largest feed and archive taken: a feed is a few kilobytes and a
    // release a few tens of megabytes, so anything near these is not ours.
    static constexpr qint64 maxFeedBytes = 1024 * 1024;
    static constexpr quint64 maxArchiveBytes = quint64(1024) * 1024 * 1024;

    // The longest an archive of length bytes may take to load under config.
    static std::chrono::milliseconds downloadDeadline(const Config &config, quint64 length);

    SoftwareUpdater(UpdateDriver &driver, Config config, QObject *parent = nullptr);
    ~SoftwareUpdater() override;

    // Fails when this copy may not be updated from here (a package-manager
    // install, a folder of another user) or the build has no feed or key.
    std::optional<UpdateError> start();

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    std::optional<QDateTime> lastUpdateCheckDate() const;
    // Drops the stored time of the last check, before an updater is made.
    static void forgetLastUpdateCheckDate();

    bool canCheckForUpdates() const;
    bool sessionInProgress() const { return m_inProgress; }
    void checkForUpdates();
    void checkForUpdatesInBackground();

private:
    // The framework's own keys in the user defaults.
    static const QString automaticChecksKey;
    static const QString lastCheckKey;

    QCoro::Task<> runSession(bool userInitiated);
    void fail(const UpdateError &error);
    void endSession();
    void scheduledCheck();

    UpdateDriver &m_driver;
    Config m_config;
    bool m_started = false;
    bool m_inProgress = false;
    CancelToken m_session;
    QTimer m_schedule;
};
