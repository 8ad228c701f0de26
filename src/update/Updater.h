#pragma once

#include "platform/updates/UpdateDriver.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class SoftwareUpdater;

// The user driver of the update layer: turns each of its callbacks into one
// observable stage, keeps the answers that wait on the user, and offers the
// few operations the update prompt and the Updates section call. One shared
// instance, confined to the main thread; making it does not start the
// layer.
class Updater : public QObject, public UpdateDriver {
    Q_OBJECT
    // "idle", "checking", "found", "downloading", "installing", "upToDate",
    // "offline" or "failed", with the stage's payload below.
    Q_PROPERTY(QString stage READ stageName NOTIFY stageChanged)
    // The download's fraction, undefined until the size is known.
    Q_PROPERTY(QVariant fraction READ fractionValue NOTIFY stageChanged)
    Q_PROPERTY(QString releaseVersion READ releaseVersion NOTIFY stageChanged)
    Q_PROPERTY(QStringList releaseNotes READ releaseNotes NOTIFY stageChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stageChanged)
    Q_PROPERTY(bool automaticChecks READ automaticChecks WRITE setAutomaticChecks NOTIFY
                   automaticChecksChanged)
    Q_PROPERTY(bool started READ isStarted NOTIFY updaterChanged)

public:
    struct Release {
        QString version;
        QStringList notes;
        bool operator==(const Release &) const = default;
    };

    struct Stage {
        enum Kind { idle, checking, found, downloading, installing, upToDate, offline, failed };
        Kind kind = idle;
        Release release;                // found
        std::optional<double> fraction; // downloading
        QString message;                // failed
        // failed: the check itself failed, before anything was downloading.
        bool duringCheck = false;

        static Stage of(Kind which) { return Stage{which, {}, std::nullopt, {}}; }
        static Stage foundRelease(Release offered) {
            return Stage{found, std::move(offered), std::nullopt, {}};
        }
        static Stage downloadingAt(std::optional<double> done) {
            return Stage{downloading, {}, done, {}};
        }
        static Stage failedWith(QString why) {
            return Stage{failed, {}, std::nullopt, std::move(why)};
        }
        static Stage checkFailedWith(QString why) {
            return Stage{failed, {}, std::nullopt, std::move(why), true};
        }
        bool operator==(const Stage &other) const;
        QString name() const;
        // Anything but idle and checking: the update prompt is shown.
        bool needsPrompt() const { return kind != idle && kind != checking; }
    };

    using FrameworkFactory = std::function<std::unique_ptr<SoftwareUpdater>(UpdateDriver &)>;
    using LogSink = std::function<void(const QString &line)>;

    static Updater &shared();

    // An updater whose start makes its layer with makeFramework and writes
    // its log lines to log (the system log for the shared one).
    Updater(FrameworkFactory makeFramework, LogSink log, QObject *parent = nullptr);
    ~Updater() override;

    // ---- fields
    const Stage &stage() const { return m_stage; }
    void setStage(const Stage &stage);
    SoftwareUpdater *updater() const { return m_updater.get(); }
    bool isStarted() const { return m_updater != nullptr; }
    bool hasChoice() const { return bool(m_choice); }
    // Takes the pending reply to a found update, leaving none.
    std::function<void(UpdateChoice)> takeChoice();
    bool hasCancelDownload() const { return bool(m_cancelDownload); }
    std::function<void()> takeCancelDownload();
    bool userInitiated() const { return m_userInitiated; }
    void setUserInitiated(bool value);
    bool wasDownloading() const { return m_wasDownloading; }
    void setWasDownloading(bool value);
    quint64 expected() const { return m_expected; }
    quint64 received() const { return m_received; }
    bool automaticChecks() const;
    void setAutomaticChecks(bool on);
    std::optional<QDateTime> lastCheck() const;

    // ---- operations
    Q_INVOKABLE void start();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void install();
    Q_INVOKABLE void dismiss();
    // The prompt's Ignore: answers the pending offer with the dismiss
    // choice, then idle.
    Q_INVOKABLE void ignore();
    // The prompt's Cancel: cancels the running download, then idle.
    Q_INVOKABLE void cancelDownload();
    void backgroundCheckIfIdle();
    // Shows the named stage with sample content, to look at the prompt
    // (--screen update:STAGE); false for a name that is no stage.
    Q_INVOKABLE bool preview(const QString &stage);

    // ---- rules
    static QStringList releaseNotesLines(const std::optional<QString> &html);
    static QString stripHTML(QString text);
    static bool isOfflineError(const UpdateError &error);

    // ---- the layer's callbacks
    void answerPermissionRequest(std::function<void(bool, bool)> reply) override;
    void checkStarted(std::function<void()> cancel) override;
    void updateFound(const UpdateItem &item, const UpdateState &state,
                     std::function<void(UpdateChoice)> reply) override;
    void releaseNotesLoaded(const QString &notes) override;
    void releaseNotesFailed(const UpdateError &error) override;
    void updateNotFound(std::function<void()> acknowledge) override;
    void updaterFailed(const UpdateError &error, std::function<void()> acknowledge) override;
    void downloadStarted(std::function<void()> cancel) override;
    void downloadExpectedLength(quint64 length) override;
    void downloadReceived(quint64 length) override;
    void extractionStarted() override;
    void extractionProgress(double fraction) override;
    void readyToInstall(std::function<void(UpdateChoice)> reply) override;
    void installingUpdate(std::function<void()> retryTerminating) override;
    void installedAndRelaunched(std::function<void()> acknowledge) override;
    void bringUpdateToFront() override;
    void installationDismissed() override;

    QString stageName() const { return m_stage.name(); }
    QVariant fractionValue() const;
    QString releaseVersion() const { return m_stage.release.version; }
    QStringList releaseNotes() const { return m_stage.release.notes; }
    QString failureMessage() const { return m_stage.message; }

signals:
    void stageChanged();
    void updaterChanged();
    void choiceChanged();
    void cancelDownloadChanged();
    void userInitiatedChanged();
    void wasDownloadingChanged();
    void expectedChanged();
    void receivedChanged();
    void automaticChecksChanged();
    // The update's window should come to the front.
    void activationRequested();

private:
    void setChoice(std::function<void(UpdateChoice)> choice);
    void setCancelDownload(std::function<void()> cancel);
    void setExpected(quint64 value);
    void setReceived(quint64 value);

    FrameworkFactory m_makeFramework;
    LogSink m_log;
    Stage m_stage;
    std::unique_ptr<SoftwareUpdater> m_updater;
    std::function<void(UpdateChoice)> m_choice;
    std::function<void()> m_cancelDownload;
    bool m_userInitiated = false;
    bool m_wasDownloading = false;
    quint64 m_expected = 0;
    quint64 m_received = 0;
};
