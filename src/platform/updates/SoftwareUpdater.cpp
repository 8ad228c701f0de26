/*
 * Runs an update session as one coroutine: it loads the feed, offers a newer build to the driver,
 * streams the archive into a staging folder, checks length and signature, unpacks, and swaps the
 * result in once the driver agrees. Checks asked for by the user and by the timer share that path,
 * and m_inProgress lets one session run at a time. The coroutine can outlive the updater, so after
 * each wait it tests a guarded pointer before touching members. Errors go through fail(), which
 * reports to the driver and then closes the session.
 */
#include "platform/updates/SoftwareUpdater.h"

#include "platform/async/Async.h"
#include "platform/async/Completion.h"
#include "platform/async/Failure.h"
#include "platform/http/HttpsClient.h"
#include "platform/settings/UserDefaults.h"
#include "platform/updates/ArchiveSignature.h"
#include "platform/updates/SafeExtractor.h"
#include "platform/updates/UpdateFeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

const QString SoftwareUpdater::automaticChecksKey = QStringLiteral("updateAutomaticChecks");
const QString SoftwareUpdater::lastCheckKey = QStringLiteral("updateLastCheckTime");

namespace {

UpdateError networkCause(const Failure &failure) {
    return UpdateError::fromNetwork(failure.code(), failure.description());
}

// The archive's length is not the one the feed announced.
QString incomplete() {
    return QStringLiteral("The update didn't arrive complete, so it wasn't installed.");
}

QString tooLarge() {
    return QStringLiteral("The update is larger than any Quillory release, so it wasn't "
                          "downloaded.");
}

QString noRoom() {
    return QStringLiteral("There's no room to unpack the update.");
}

} // namespace

SoftwareUpdater::SoftwareUpdater(UpdateDriver &driver, Config config, QObject *parent)
    : QObject(parent), m_driver(driver), m_config(std::move(config)) {
    m_schedule.setSingleShot(false);
    connect(&m_schedule, &QTimer::timeout, this, &SoftwareUpdater::scheduledCheck);
}

SoftwareUpdater::~SoftwareUpdater() {
    // Ends the waits of a session still suspended; the coroutine then returns without reporting to
    // the driver.
    m_session.cancel();
}

std::chrono::milliseconds SoftwareUpdater::downloadDeadline(const Config &config, quint64 length) {
    // At least one byte a second, so a configured rate of 0 can't divide by zero.
    const quint64 rate = std::max<quint64>(config.slowestDownloadRate, 1);
    // A longer archive is refused before it loads, and the bound keeps the
    // multiplication below from overflowing.
    const quint64 bytes = std::min(length, maxArchiveBytes);
    // For 40 MB at 4096 bytes a second: 41943040 * 1000 / 4096 is 10240000 ms, about 2 h 51 min,
    // to which the default grace adds two minutes.
    const auto transfer = std::chrono::milliseconds(qint64(bytes * 1000 / rate));
    return config.downloadGrace + transfer;
}

std::optional<UpdateError> SoftwareUpdater::start() {
    // A repeated call reports success without asking for permission again or restarting the timer.
    if (m_started)
        return std::nullopt;
    // Tested ahead of the general check below, so that a valid feed address with another scheme
    // gets its own message.
    if (m_config.feed.isValid() && m_config.feed.scheme() != QLatin1String("https"))
        return UpdateError::update(
            UpdateError::notPerUserInstall,
            QStringLiteral("The update feed was refused because it doesn't use a secure "
                           "(HTTPS) connection."));
    if (!m_config.feed.isValid() || m_config.publicKey.size() != ArchiveSignature::publicKeySize ||
        !m_config.client)
        return UpdateError::update(UpdateError::notPerUserInstall,
                                   QStringLiteral("This build of Quillory has no update feed."));
    if (const std::optional<QString> why = m_config.install.whyNotUpdatable())
        return UpdateError::update(UpdateError::notPerUserInstall, *why);
    m_started = true;
    // Asked only while no answer is stored. The driver may reply after the updater is gone, hence
    // the guarded pointer in the callback.
    if (!UserDefaults::shared().contains(automaticChecksKey)) {
        QPointer<SoftwareUpdater> self(this);
        m_driver.answerPermissionRequest([self](bool automatic, bool) {
            if (self)
                self->setAutomaticallyChecksForUpdates(automatic);
        });
    }
    // The first scheduled check comes a full interval after start, a day by default, whatever the
    // stored time of the last check says.
    m_schedule.start(std::chrono::duration_cast<std::chrono::milliseconds>(m_config.checkInterval));
    return std::nullopt;
}

bool SoftwareUpdater::automaticallyChecksForUpdates() const {
    return UserDefaults::shared().boolean(automaticChecksKey);
}

void SoftwareUpdater::setAutomaticallyChecksForUpdates(bool on) {
    UserDefaults::shared().setValue(automaticChecksKey, on);
}

std::optional<QDateTime> SoftwareUpdater::lastUpdateCheckDate() const {
    const QDateTime date = UserDefaults::shared().value(lastCheckKey).toDateTime();
    // A missing value, or one that isn't a date, reads as no check yet.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void SoftwareUpdater::forgetLastUpdateCheckDate() {
    UserDefaults::shared().remove(lastCheckKey);
}

bool SoftwareUpdater::canCheckForUpdates() const {
    return m_started && !m_inProgress;
}

// Silently does nothing before start() has succeeded or while a session runs.
void SoftwareUpdater::checkForUpdates() {
    if (canCheckForUpdates())
        runSession(true);
}

void SoftwareUpdater::checkForUpdatesInBackground() {
    if (canCheckForUpdates())
        runSession(false);
}

// The setting is read at every tick, so turning automatic checks on or off needs no change to the
// timer, which keeps running either way.
void SoftwareUpdater::scheduledCheck() {
    if (automaticallyChecksForUpdates())
        checkForUpdatesInBackground();
}

void SoftwareUpdater::endSession() {
    // Cleared before the driver is told, so a check it starts from within that call is not turned
    // away.
    m_inProgress = false;
    m_driver.installationDismissed();
}

void SoftwareUpdater::fail(const UpdateError &error) {
    // The session still counts as running during this call, so a check started from inside it is
    // ignored; endSession() then frees the way.
    m_driver.updaterFailed(error, [] {});
    endSession();
}

QCoro::Task<> SoftwareUpdater::runSession(bool userInitiated) {
    // Set before the first suspension, so a second check can't slip in while the feed loads.
    m_inProgress = true;
    m_session = CancelToken();
    // A local copy, since m_session is replaced by the next session and can't be read once the
    // updater is destroyed.
    const CancelToken token = m_session;
    QPointer<SoftwareUpdater> self(this);
    if (userInitiated)
        m_driver.checkStarted([] {});
    // Stored before the feed is loaded, so a check that fails still counts as the last one.
    UserDefaults::shared().setValue(lastCheckKey, QDateTime::currentDateTimeUtc());

    // The feed.
    HttpResponse answer;
    try {
        HttpRequest request;
        request.url = m_config.feed;
        request.timeout = std::chrono::seconds(30);
        request.deadline = m_config.feedDeadline;
        request.maxBodyBytes = maxFeedBytes;
        answer = co_await m_config.client->send(request, token);
    } catch (const Failure &failure) {
        // The token is tested as well as self: a QPointer is cleared only in QObject's destructor,
        // which runs after this class's own has cancelled the session.
        if (!self || isCancellation(failure, token))
            co_return;
        if (failure.code() == HttpsClient::tooLargeError) {
            fail(UpdateError::update(UpdateError::feedUnreadable,
                                     QStringLiteral("The list of updates could not be read.")));
            co_return;
        }
        fail(UpdateError::update(UpdateError::feedUnavailable,
                                 QStringLiteral("Quillory couldn't load the list of updates."),
                                 networkCause(failure)));
        co_return;
    }
    if (!self)
        co_return;
    if (answer.statusCode != 200) {
        fail(UpdateError::update(UpdateError::feedUnavailable,
                                 QStringLiteral("Quillory couldn't load the list of updates.")));
        co_return;
    }
    const std::optional<UpdateFeed> feed = UpdateFeed::parse(answer.body);
    if (!feed) {
        fail(UpdateError::update(UpdateError::feedUnreadable,
                                 QStringLiteral("The list of updates could not be read.")));
        co_return;
    }
    // Only a higher build is offered: with build 120 running, a feed naming 119 or 120 ends as no
    // update, and 121 goes on.
    if (feed->build <= m_config.currentBuild) {
        m_driver.updateNotFound([] {});
        endSession();
        co_return;
    }

    // The offer.
    Async::Completion<UpdateChoice> offer;
    // The callback holds its own copy of the completion, so the driver can keep it and answer
    // later.
    m_driver.updateFound(feed->item(), UpdateState{},
                         [offer](UpdateChoice c) { offer.resolve(c); });
    UpdateChoice choice;
    // The destructor alone cancels m_session, so a cancelled wait means the updater is going away
    // and no member may be touched.
    try {
        choice = co_await offer.wait(token);
    } catch (const Failure &) {
        co_return;
    }
    if (!self)
        co_return;
    if (choice != UpdateChoice::install) {
        endSession();
        co_return;
    }

    // The download. Cancelling the session cancels it too.
    const CancelToken download;
    // The link runs one way. The driver's cancel callback and the length check cancel download but
    // leave token alone, which lets the handler below tell them from the updater's destruction.
    const CancelToken::Subscription follow = token.onCancel([download] { download.cancel(); });
    // Shared between the progress callback, which sets it, and the failure handler, which reads
    // it: an overrun and a user's cancel both cancel download, and only this flag tells them
    // apart.
    auto oversize = std::make_shared<bool>(false);
    m_driver.downloadStarted([download] { download.cancel(); });
    m_driver.downloadExpectedLength(feed->length);
    // A length no release comes near is refused before anything is loaded.
    if (feed->length > maxArchiveBytes) {
        fail(UpdateError::update(UpdateError::downloadIncomplete, tooLarge()));
        co_return;
    }

    // The download goes straight into a fresh staging folder beside the
    // install folder, where it is unpacked too: the archive never sits in
    // memory.
    QString why;
    const std::optional<QString> staging = m_config.install.makeStaging(&why);
    if (!staging) {
        fail(UpdateError::update(UpdateError::extractionFailed, why));
        co_return;
    }
    // Holds the path by value and uses no member, so it can run after the updater is gone. Each
    // exit from here on must call it, or the staging folder stays behind.
    auto removeStaging = [path = *staging] { QDir(path).removeRecursively(); };
    const QString archivePath = *staging + QStringLiteral("/update.tar");
    const QString payload = *staging + QStringLiteral("/payload");
    // Shared with the request's sink, so the file stays alive as long as either side holds it.
    auto archiveFile = std::make_shared<QFile>(archivePath);
    // The payload folder has to exist before extraction, since extract() refuses a destination it
    // can't resolve.
    if (!archiveFile->open(QIODevice::WriteOnly) || !QDir().mkdir(payload)) {
        removeStaging();
        fail(UpdateError::update(UpdateError::extractionFailed, noRoom()));
        co_return;
    }
    HttpResponse archive;
    try {
        HttpRequest request;
        request.url = feed->archive;
        request.timeout = std::chrono::seconds(60);
        request.deadline = downloadDeadline(m_config, feed->length);
        // The cast can't overflow, because lengths above maxArchiveBytes were refused earlier.
        request.maxBodyBytes = qint64(feed->length);
        request.bodySink = [archiveFile](const QByteArray &piece) {
            // A short write, as on a full disk, refuses the piece; the handler below reports that
            // as lack of room.
            return archiveFile->write(piece) == piece.size();
        };
        auto reported = std::make_shared<quint64>(0);
        const quint64 limit = feed->length;
        request.progress = [self, reported, limit, download, oversize](qint64 received) {
            // Negative counts are dropped before the cast to unsigned, which would turn them into
            // huge ones.
            if (!self || received < 0)
                return;
            if (quint64(received) > limit) {
                // More than the feed announced: not the archive it names.
                *oversize = true;
                download.cancel();
                return;
            }
            // The count received is a running total, while the driver is told increments: totals
            // of 1000, 1500 and 1500 report 1000, then 500, then nothing.
            if (quint64(received) > *reported) {
                const quint64 more = quint64(received) - *reported;
                *reported = quint64(received);
                self->m_driver.downloadReceived(more);
            }
        };
        archive = co_await m_config.client->send(request, download);
    } catch (const Failure &failure) {
        archiveFile->close();
        removeStaging();
        // The order of these tests matters. A vanished updater comes first because the rest use
        // members, and an overrun must be known before a cancelled download is taken for the
        // user's choice.
        if (!self || token.isCancelled())
            co_return;
        // The client's own body limit may stop the load before the progress callback sees the
        // excess; both count as the same failure.
        if (failure.code() == HttpsClient::tooLargeError)
            *oversize = true;
        if (download.isCancelled() && !*oversize) {
            endSession(); // the user cancelled
            co_return;
        }
        if (failure.code() == HttpsClient::sinkRefusedError) {
            fail(UpdateError::update(UpdateError::extractionFailed, noRoom()));
            co_return;
        }
        // An overrun carries no network cause, as the connection itself didn't fail.
        fail(UpdateError::update(UpdateError::downloadIncomplete,
                                 *oversize ? incomplete()
                                           : QStringLiteral("The update couldn't be downloaded."),
                                 *oversize ? std::optional<UpdateError>() : networkCause(failure)));
        co_return;
    }
    // QFile buffers writes, so a full disk may show only at the flush; the error is read after it
    // and before the file is closed.
    const bool written = archiveFile->flush() && archiveFile->error() == QFileDevice::NoError;
    archiveFile->close();
    if (!self) {
        removeStaging();
        co_return;
    }
    if (archive.statusCode != 200) {
        removeStaging();
        fail(UpdateError::update(UpdateError::downloadIncomplete,
                                 QStringLiteral("The update couldn't be downloaded.")));
        co_return;
    }
    if (!written) {
        removeStaging();
        fail(UpdateError::update(UpdateError::extractionFailed, noRoom()));
        co_return;
    }
    // Nothing is unpacked before the archive is known to be the one signed.
    if (quint64(QFileInfo(archivePath).size()) != feed->length) {
        removeStaging();
        fail(UpdateError::update(UpdateError::downloadIncomplete, incomplete()));
        co_return;
    }
    // Covers the file on disk, the same path that is unpacked next, rather than the bytes as they
    // were received.
    if (!ArchiveSignature::verifyFile(archivePath, feed->signature, m_config.publicKey)) {
        removeStaging();
        fail(
            UpdateError::update(UpdateError::badSignature,
                                QStringLiteral("The update isn't signed by Quillory's maker, so it "
                                               "wasn't installed.")));
        co_return;
    }

    m_driver.extractionStarted();
    std::optional<SafeExtractor::Failure> unpacked;
    try {
        // Named first: a temporary holding captures inside the awaited
        // expression is not safe with this compiler's coroutines.
        QFuture<std::optional<SafeExtractor::Failure>> unpacking = QtConcurrent::run(
            [archivePath, payload] { return SafeExtractor::extract(archivePath, payload); });
        // A failed extraction arrives as a value in unpacked; the handler below deals with the
        // wait itself being broken off.
        unpacked = co_await Async::future(unpacking, token);
    } catch (const Failure &) {
        removeStaging();
        co_return;
    }
    if (!self) {
        removeStaging();
        co_return;
    }
    // Removed before the wait for the driver's answer, so an undecided install doesn't also hold
    // the archive's disk space.
    QFile::remove(archivePath);
    if (unpacked) {
        removeStaging();
        // Both an entry that was refused and an archive over the limits are reported as
        // unsafeArchive; only unreadable becomes extractionFailed.
        fail(UpdateError::update(unpacked->kind == SafeExtractor::Failure::unreadable
                                     ? UpdateError::extractionFailed
                                     : UpdateError::unsafeArchive,
                                 unpacked->description));
        co_return;
    }
    // Progress is reported once, as complete, because extract() gives no intermediate counts.
    m_driver.extractionProgress(1.0);

    // Installing, once the driver agrees.
    Async::Completion<UpdateChoice> ready;
    m_driver.readyToInstall([ready](UpdateChoice c) { ready.resolve(c); });
    try {
        choice = co_await ready.wait(token);
    } catch (const Failure &) {
        removeStaging();
        co_return;
    }
    if (!self) {
        removeStaging();
        co_return;
    }
    // Any other answer discards the unpacked copy, so a later session has to download it again.
    if (choice != UpdateChoice::install) {
        removeStaging();
        endSession();
        co_return;
    }
    m_driver.installingUpdate([] {});
    const std::optional<QString> backup = m_config.install.swapIn(payload, &why);
    // Has to follow swapIn(), because the payload it installs lies inside the staging folder.
    removeStaging();
    if (!backup) {
        fail(UpdateError::update(UpdateError::installFailed, why));
        co_return;
    }
    // Called after the staging folder is gone and while the session still counts as running, so no
    // new check can start from within it.
    if (m_config.relaunch)
        m_config.relaunch(m_config.install.program(), *backup);
    // Success bypasses endSession(): the driver hears that the update was installed, not that the
    // installation was dismissed.
    m_inProgress = false;
    m_driver.installedAndRelaunched([] {});
}
