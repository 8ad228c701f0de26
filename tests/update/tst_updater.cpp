/*
 * Drives an updater by hand through the callbacks its update layer would make, and checks the
 * stage, flags, answers and log lines that result. Each test builds a fresh updater, calls the
 * callbacks in the order a real check, download or install would, and reads the stage after each
 * step. The two user-initiated and downloading flags decide how a later error or empty result is
 * shown, so several tests set them first. The prompt and settings-section models are then built on
 * the same updater to check the words and signals they derive from its stage.
 */
#include "TestMain.h"

#include "BuildInfo.h"
#include "platform/updates/SoftwareUpdater.h"
#include "update/Updater.h"
#include "views/update/UpdatePromptModel.h"
#include "views/update/UpdatesSectionModel.h"

#include <QSignalSpy>

// The updater's stage machine, driven through the update layer's callbacks
// as the layer calls them, and the words of the prompt and the section.
class TestUpdater : public QObject {
    Q_OBJECT

    QStringList log;

    // An updater whose layer never starts (this test's folder is no
    // per-user install), so only the callbacks move it.
    std::unique_ptr<Updater> makeUpdater() {
        // The log belongs to the test object and is shared by all rows, so it is emptied here.
        // Tests can then compare the whole log with the lines of their own updater.
        log.clear();
        return std::make_unique<Updater>(
            [](UpdateDriver &driver) {
                SoftwareUpdater::Config config;
                config.install = InstallFolder(QStringLiteral("/nonexistent/quillory"));
                return std::make_unique<SoftwareUpdater>(driver, config);
            },
            [this](const QString &line) { log.append(line); });
    }

    // Puts a network error with the given code beneath a feed-unavailable error. The outer error
    // is the same for every code, so the updater has to look at the underlying one to tell a
    // missing connection from a bad reply.
    static UpdateError offline(int code) {
        return UpdateError::update(UpdateError::feedUnavailable, QStringLiteral("No feed."),
                                   UpdateError{QString(UpdateError::urlLoadingDomain), code,
                                               QStringLiteral("The network is down."), nullptr});
    }

private slots:
    // An absent fraction means the length is unknown, and it must differ from 0.0, which is a
    // known length with nothing received. Otherwise the change from an indeterminate bar to an
    // empty one would look like no change.
    void stagesCompareByCaseAndPayload() {
        using S = Updater::Stage;
        QVERIFY(S::downloadingAt(std::nullopt) == S::downloadingAt(std::nullopt));
        QVERIFY(!(S::downloadingAt(std::nullopt) == S::downloadingAt(0.0)));
        QVERIFY(S::downloadingAt(0.5) == S::downloadingAt(0.5));
        QVERIFY(!(S::failedWith(QStringLiteral("a")) == S::failedWith(QStringLiteral("b"))));
        QVERIFY(S::foundRelease({QStringLiteral("2.0"), {QStringLiteral("a")}}) ==
                S::foundRelease({QStringLiteral("2.0"), {QStringLiteral("a")}}));
        QVERIFY(!(
            S::foundRelease({QStringLiteral("2.0"), {QStringLiteral("a")}}) ==
            S::foundRelease({QStringLiteral("2.0"), {QStringLiteral("a"), QStringLiteral("b")}})));
        QVERIFY(!(S::of(S::idle) == S::of(S::checking)));
    }

    // The rows fix the order of the decisions. A failure after Download is shown whoever began the
    // check, even for a code that otherwise means offline. Without a download, a background error
    // leaves the stage idle, and a user's check ends in offline or failed depending on the network
    // code.
    void errorsAreClassified_data() {
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<bool>("wasDownloading");
        QTest::addColumn<int>("code"); // 0: no network error in the chain
        QTest::addColumn<QString>("stage");
        QTest::newRow("user, not connected") << true << false << -1009 << "offline";
        QTest::newRow("user, timed out under another domain")
            << true << false << -1001 << "offline";
        QTest::newRow("user, bad server response") << true << false << -1011 << "failed";
        QTest::newRow("user, no network error") << true << false << 0 << "failed";
        QTest::newRow("background") << false << false << -1009 << "idle";
        QTest::newRow("after Download") << false << true << -1009 << "failed";
        QTest::newRow("user, after Download") << true << true << 0 << "failed";
    }
    void errorsAreClassified() {
        QFETCH(bool, userInitiated);
        QFETCH(bool, wasDownloading);
        QFETCH(int, code);
        QFETCH(QString, stage);
        auto updater = makeUpdater();
        updater->setUserInitiated(userInitiated);
        updater->setWasDownloading(wasDownloading);
        // Code 0 picks an error with nothing beneath it, so the user's check has no network cause
        // to find and must end in failed rather than offline.
        const UpdateError error =
            code ? offline(code)
                 : UpdateError::update(UpdateError::feedUnreadable, QStringLiteral("Bad feed."));
        bool acknowledged = false;
        updater->updaterFailed(error, [&] { acknowledged = true; });
        QCOMPARE(updater->stage().name(), stage);
        if (stage == QLatin1String("failed")) {
            QCOMPARE(updater->stage().message, error.description);
            // Only a failure after Download says the download failed.
            QCOMPARE(UpdatePromptModel(*updater).title(),
                     wasDownloading ? QStringLiteral("The update didn't download")
                                    : QStringLiteral("Couldn't check for updates"));
        }
        // The layer is answered and both flags are cleared for every outcome, also when the stage
        // goes to idle and nothing is shown. A flag left set would make the next background error
        // look like one the user should see.
        QVERIFY(acknowledged);
        QVERIFY(!updater->userInitiated());
        QVERIFY(!updater->wasDownloading());
        // A background error is logged too, though the user sees nothing of it. The line carries
        // the outer description, not that of the network error beneath.
        QCOMPARE(log, QStringList{QStringLiteral("Updater error: ") + error.description});
    }

    void progressMovesInHundredths() {
        auto updater = makeUpdater();
        QStringList published;
        connect(updater.get(), &Updater::stageChanged, this, [&] {
            // The indeterminate stage has no fraction and is left out, so the list holds just the
            // numbers a progress bar would be given.
            if (updater->stage().fraction)
                published.append(QString::number(*updater->stage().fraction));
        });
        updater->downloadStarted([] {});
        QCOMPARE(updater->stage(), Updater::Stage::downloadingAt(std::nullopt));
        updater->downloadExpectedLength(1000);
        QList<int> publishedAt;
        // The bytes come in steps of half a hundredth, so about every second call should publish.
        // Comparing the list's size before and after each call ties a publication to the byte
        // count that caused it.
        for (int received = 5; received <= 1000; received += 5) {
            const qsizetype before = published.size();
            updater->downloadReceived(5);
            if (published.size() > before)
                publishedAt.append(received);
        }
        // After 10 and 20 bytes the next step comes at 35, not 30: in doubles 0.03 - 0.02 is
        // slightly less than 0.01, so 30 bytes fall just short of a full hundredth.
        QCOMPARE(publishedAt.mid(0, 3), (QList<int>{10, 20, 35}));
        // From 0.995 to 1.0 is half a hundredth, so the end of the download publishes nothing
        // more. The received count still reaches 1000, as it counts every byte whether or not the
        // stage moved.
        QCOMPARE(published.last(), QStringLiteral("0.995"));
        QCOMPARE(updater->received(), quint64(1000));
    }

    void withoutALengthTheBarStaysIndeterminate() {
        auto updater = makeUpdater();
        updater->downloadStarted([] {});
        updater->downloadReceived(500);
        QCOMPARE(updater->stage(), Updater::Stage::downloadingAt(std::nullopt));
        // Extraction ends the time in which the download can be cancelled, so the layer's cancel
        // callback is dropped along with the move to installing.
        updater->extractionStarted();
        QCOMPARE(updater->stage().name(), QStringLiteral("installing"));
        QVERIFY(!updater->hasCancelDownload());
    }

    void anOfferWaitsForTheUser() {
        auto updater = makeUpdater();
        QList<UpdateChoice> answers;
        // The notes arrive as HTML and reach the stage as plain lines, one for each list item,
        // with the entity in the second decoded to an ampersand.
        UpdateItem item{QStringLiteral("2.1"), 7,
                        QStringLiteral("<ul><li>One</li><li>Two &amp; three</li></ul>")};
        updater->updateFound(item, {}, [&](UpdateChoice c) { answers.append(c); });
        QCOMPARE(updater->stage(), Updater::Stage::foundRelease(
                                       {QStringLiteral("2.1"),
                                        {QStringLiteral("One"), QStringLiteral("Two & three")}}));
        QVERIFY(updater->hasChoice());
        // Installing answers the stored choice and moves to an indeterminate download at once,
        // before the layer reports that one has started. The downloading flag is set here, so an
        // error from now on counts as a failed download.
        updater->install();
        QCOMPARE(answers, QList<UpdateChoice>{UpdateChoice::install});
        QVERIFY(updater->wasDownloading());
        QCOMPARE(updater->stage(), Updater::Stage::downloadingAt(std::nullopt));

        // Ignore answers the dismiss choice; with nothing pending it still idles.
        updater->updateFound(item, {}, [&](UpdateChoice c) { answers.append(c); });
        updater->ignore();
        QCOMPARE(answers.last(), UpdateChoice::dismiss);
        QCOMPARE(updater->stage().name(), QStringLiteral("idle"));
        // The first ignore used up the pending choice. A second must not call it again, so the
        // answers stay at two: install, then dismiss.
        updater->ignore();
        QCOMPARE(answers.size(), 2);

        // An update already being installed is answered at once.
        UpdateState installing;
        installing.installing = true;
        // The answer is given inside updateFound, without a call to install. The previous answer
        // was dismiss, so finding install at the end of the list proves that a new one was added.
        updater->updateFound(item, installing, [&](UpdateChoice c) { answers.append(c); });
        QCOMPARE(answers.last(), UpdateChoice::install);
        QCOMPARE(updater->stage().name(), QStringLiteral("installing"));
    }

    void cancellingADownloadEndsIt() {
        auto updater = makeUpdater();
        bool cancelled = false;
        // The flag is set by hand because this test skips the offer, where install would set it.
        // Cancelling has to clear it again, or the later error would end in failed instead of
        // idle.
        updater->setWasDownloading(true);
        updater->downloadStarted([&] { cancelled = true; });
        updater->cancelDownload();
        QVERIFY(cancelled);
        QVERIFY(!updater->hasCancelDownload());
        QVERIFY(!updater->wasDownloading());
        QCOMPARE(updater->stage().name(), QStringLiteral("idle"));
        // A later error is not shown as a failed download.
        updater->updaterFailed(
            UpdateError::update(UpdateError::downloadIncomplete, QStringLiteral("x")), {});
        QCOMPARE(updater->stage().name(), QStringLiteral("idle"));
    }

    // The three stages that tell the user how a check ended stay when the layer dismisses its
    // installation. An offer or a running download has lost its layer by then and goes back to
    // idle.
    void dismissalKeepsAnEndMessageUntilOK_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("upToDate") << "upToDate"
                                  << "upToDate";
        QTest::newRow("offline") << "offline"
                                 << "offline";
        QTest::newRow("failed") << "failed"
                                << "failed";
        QTest::newRow("found") << "found"
                               << "idle";
        QTest::newRow("downloading") << "downloading"
                                     << "idle";
    }
    void dismissalKeepsAnEndMessageUntilOK() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        auto updater = makeUpdater();
        using S = Updater::Stage;
        const QHash<QString, S> stages{
            {QStringLiteral("upToDate"), S::of(S::upToDate)},
            {QStringLiteral("offline"), S::of(S::offline)},
            {QStringLiteral("failed"), S::failedWith(QStringLiteral("x"))},
            {QStringLiteral("found"), S::foundRelease({QStringLiteral("2"), {}})},
            {QStringLiteral("downloading"), S::downloadingAt(0.3)}};
        updater->setStage(stages[before]);
        updater->setUserInitiated(true);
        updater->installationDismissed();
        QCOMPARE(updater->stage().name(), after);
        // The user-initiated flag lives as long as the message it belongs to: it is kept with
        // upToDate, offline and failed, and cleared when the stage falls to idle. The user's own
        // dismiss then clears both.
        QCOMPARE(updater->userInitiated(), after != QLatin1String("idle"));
        updater->dismiss();
        QCOMPARE(updater->stage().name(), QStringLiteral("idle"));
        QVERIFY(!updater->userInitiated());
    }

    void userCheckShowsCheckingAndNotFoundEndsUpToDate() {
        auto updater = makeUpdater();
        // A check without the user-initiated flag runs unseen, so the stage stays idle until the
        // same callback comes with the flag set.
        updater->checkStarted([] {});
        QCOMPARE(updater->stage().name(), QStringLiteral("idle"));
        updater->setUserInitiated(true);
        updater->checkStarted([] {});
        QCOMPARE(updater->stage().name(), QStringLiteral("checking"));
        updater->updateNotFound([] {});
        QCOMPARE(updater->stage().name(), QStringLiteral("upToDate"));
        QVERIFY(!updater->userInitiated());
        updater->dismiss();
        // The first updateNotFound cleared the flag, so this second one counts as a background
        // result and must not bring the message back.
        updater->updateNotFound([] {});
        QCOMPARE(updater->stage().name(), QStringLiteral("idle"));
    }

    void aLayerThatCannotStartLeavesTheUpdaterIdle() {
        auto updater = makeUpdater();
        updater->start();
        QVERIFY(!updater->isStarted());
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().startsWith(QStringLiteral("Updater could not start: ")));
        // A check that cannot run must not leave the user-initiated flag set or the stage at
        // checking, since no callback would come to end it. Automatic checks likewise stay off
        // when the layer is not running.
        updater->checkForUpdates();
        QVERIFY(!updater->userInitiated());
        QCOMPARE(updater->stage().name(), QStringLiteral("idle"));
        updater->setAutomaticChecks(true);
        QVERIFY(!updater->automaticChecks());
    }

    void releaseNotes_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none") << "" << QStringList{};
        QTest::newRow("upper-case item")
            << QStringLiteral("<UL><LI>Big</LI></UL>") << QStringList{QStringLiteral("Big")};
        QTest::newRow("blank item dropped")
            << QStringLiteral("<li>  </li><li>x</li>") << QStringList{QStringLiteral("x")};
        QTest::newRow("ampersand")
            << QStringLiteral("<li>A &amp; B</li>") << QStringList{QStringLiteral("A & B")};
        // Tags have to be removed before entities are decoded; in the other order the decoded b
        // tag would be stripped from the text as markup.
        QTest::newRow("escaped tag survives")
            << QStringLiteral("<li>use &lt;b&gt;</li>") << QStringList{QStringLiteral("use <b>")};
        // The ampersand is decoded before the less-than entity, so the doubly escaped text becomes
        // the entity first and then the character.
        QTest::newRow("double escape")
            << QStringLiteral("<li>&amp;lt;</li>") << QStringList{QStringLiteral("<")};
        QTest::newRow("attributes do not open")
            << QStringLiteral("<li class=\"a\">x</li>") << QStringList{QStringLiteral("x")};
        // Text without list items gives one entry per line, and the blank lines at the end are
        // dropped.
        QTest::newRow("lines") << QStringLiteral("<p>One<br>\nTwo</p>\n\n")
                               << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
        QTest::newRow("unclosed item")
            << QStringLiteral("<li>open") << QStringList{QStringLiteral("open")};
    }
    void releaseNotes() {
        QFETCH(QString, html);
        QFETCH(QStringList, lines);
        QCOMPARE(Updater::releaseNotesLines(html), lines);
    }

    void promptWordsForEveryStage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cancel");
        // The expected texts are built from the running version, so they hold for whatever version
        // the build carries.
        const QString v = QString::fromUtf8(BuildInfo::version);
        using S = Updater::Stage;
        QTest::newRow("idle") << int(S::idle) << ""
                              << ""
                              << "" << false;
        QTest::newRow("checking") << int(S::checking) << ""
                                  << ""
                                  << "" << false;
        QTest::newRow("found") << int(S::found) << "offer"
                               << "A new version is available: Quillory 9.9"
                               << QStringLiteral("You have version ") + v +
                                      QStringLiteral(". Your mind maps stay exactly as they are.")
                               << false;
        QTest::newRow("downloading") << int(S::downloading) << "progress"
                                     << "Downloading Quillory…"
                                     << "" << true;
        QTest::newRow("installing") << int(S::installing) << "progress"
                                    << "Installing… Quillory will open again in a moment."
                                    << "" << false;
        QTest::newRow("upToDate") << int(S::upToDate) << "message"
                                  << "You're on the latest version"
                                  << QStringLiteral("Quillory ") + v +
                                         QStringLiteral(
                                             " is the newest version. There's nothing to update.")
                                  << false;
        QTest::newRow("offline")
            << int(S::offline) << QStringLiteral("message")
            << QStringLiteral("Couldn't check for updates")
            << QStringLiteral("Quillory couldn't reach the internet. Check your connection "
                              "and try again from Settings. You have version ") +
                   v + QStringLiteral(".")
            << false;
        QTest::newRow("failed") << int(S::failed) << "message"
                                << "The update didn't download"
                                << "The disk is full. You can try again from Settings." << false;
    }
    void promptWordsForEveryStage() {
        QFETCH(int, kind);
        QFETCH(QString, content);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, cancel);
        auto updater = makeUpdater();
        Updater::Stage stage = Updater::Stage::of(Updater::Stage::Kind(kind));
        // Release and message are filled in for every kind, so a row also shows that its stage
        // ignores what it does not use: idle has an empty title although a release is present.
        stage.release = {QStringLiteral("9.9"), {}};
        stage.message = QStringLiteral("The disk is full.");
        updater->setStage(stage);
        UpdatePromptModel prompt(*updater);
        QCOMPARE(prompt.content(), content);
        QCOMPARE(prompt.title(), title);
        QCOMPARE(prompt.text(), text);
        QCOMPARE(prompt.showsCancel(), cancel);
    }

    void promptShowsAtMostEightNoteLines() {
        auto updater = makeUpdater();
        QStringList notes;
        for (int i = 1; i <= 12; ++i)
            notes.append(QString::number(i));
        updater->setStage(Updater::Stage::foundRelease({QStringLiteral("2"), notes}));
        UpdatePromptModel prompt(*updater);
        // The stage keeps all twelve lines and the prompt cuts them to eight. The same prompt then
        // follows each new stage, and gives an invalid value once the stage has no fraction.
        QCOMPARE(prompt.notes(), notes.mid(0, 8));
        updater->setStage(Updater::Stage::downloadingAt(0.42));
        QCOMPARE(prompt.fraction().toDouble(), 0.42);
        updater->setStage(Updater::Stage::of(Updater::Stage::installing));
        QVERIFY(!prompt.fraction().isValid());
    }

    // Checking is the one row that keeps the panel open and blanks the status, as the button
    // itself then tells what is going on. Failed alone is shown in red.
    void sectionFollowsTheStage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("statusEmpty");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("closesPanel");
        using S = Updater::Stage;
        QTest::newRow("checking") << int(S::checking) << "Checking…" << true << false << false;
        QTest::newRow("found") << int(S::found) << "Check Now" << false << false << true;
        QTest::newRow("downloading")
            << int(S::downloading) << "Check Now" << false << false << true;
        QTest::newRow("installing") << int(S::installing) << "Check Now" << false << false << true;
        QTest::newRow("upToDate") << int(S::upToDate) << "Check Now" << false << false << true;
        QTest::newRow("offline") << int(S::offline) << "Check Now" << false << false << true;
        QTest::newRow("failed") << int(S::failed) << "Check Now" << false << true << true;
    }
    void sectionFollowsTheStage() {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(bool, statusEmpty);
        QFETCH(bool, red);
        QFETCH(bool, closesPanel);
        auto updater = makeUpdater();
        // The section and the spy must exist before the stage is set, because a close is asked for
        // when the stage moves on from the idle one the section opened with.
        UpdatesSectionModel section(*updater);
        QSignalSpy closed(&section, &UpdatesSectionModel::panelCloseRequested);
        QCOMPARE(section.statusText(), QStringLiteral("Version ") +
                                           QString::fromUtf8(BuildInfo::version) +
                                           QStringLiteral("."));
        updater->setStage(Updater::Stage::of(Updater::Stage::Kind(kind)));
        QCOMPARE(section.buttonTitle(), button);
        QCOMPARE(section.checking(), !statusEmpty ? false : true);
        QCOMPARE(section.statusText().isEmpty(), statusEmpty);
        QCOMPARE(section.statusIsFailure(), red);
        QCOMPARE(!closed.isEmpty(), closesPanel);
    }

    // A section opened on upToDate shows an old result, so moving from there to offline keeps the
    // panel open. Once the stage has been back to idle and reached offline again, the request to
    // close has come.
    void aStageFoundAtOpeningDoesNotClose() {
        auto updater = makeUpdater();
        updater->setStage(Updater::Stage::of(Updater::Stage::upToDate));
        UpdatesSectionModel section(*updater);
        QSignalSpy closed(&section, &UpdatesSectionModel::panelCloseRequested);
        updater->setStage(Updater::Stage::of(Updater::Stage::offline));
        QVERIFY(closed.isEmpty());
        updater->setStage(Updater::Stage::of(Updater::Stage::idle));
        updater->setStage(Updater::Stage::of(Updater::Stage::offline));
        QVERIFY(!closed.isEmpty());
    }
};

// The test class is declared in this source file, so its generated meta-object code is included
// after it; without that the program would not link.
QUILLORY_TEST_MAIN(TestUpdater)
#include "tst_updater.moc"
