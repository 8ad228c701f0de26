/*
 * Drives ContentViewModel over a store from StoreRig and checks which screen, dialog or overlay it
 * reports after each step. The tests change state either through the model or through the store,
 * its recordings() and its processing(), and read the model back at once without running an event
 * loop, so the model has to follow the store within the call. Two other groups run LaunchTask with
 * counting lambdas and MenuCommands attached to a root model. A function ending in _data supplies
 * the rows that the test of the same name reads with QFETCH.
 */
#include "StoreRig.h"
#include "TestMain.h"
#include "app/ContentViewModel.h"
#include "app/LaunchTask.h"
#include "app/MenuCommands.h"
#include "store/MindMapStore.h"

#include <QSignalSpy>

namespace {

// Only the title is set, so deletedAt keeps its default and the document counts as live. The id
// comes from the local document, so the caller can name it without searching the store.
QUuid liveDocument(MindMapStore &store, const QString &title) {
    MindMapDocument document;
    document.title = title;
    store.save(document);
    return document.id;
}

// Ids pass in and out of the view model as text without braces, in upper case. QUuid::toString
// gives lower case, and the comparisons with openMapIdText are case-sensitive, so toUpper is
// needed.
QString text(const QUuid &id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Tests that need a store make their own rig, so nothing carries over from one to the next. The
// rig is declared before the model because the model is given a bare pointer to the rig's store
// and must be destroyed first.
class TestContentView : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheHomeScreen() {
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        QVERIFY(!root.showsMap());
        QVERIFY(!root.writingNote());
        QVERIFY(!root.recording());
        QVERIFY(!root.requestNewRecording() && !root.showSettings());
        // The width a model has before anyone sets it lies above the limit of 640, so a fresh
        // model is not narrow.
        QCOMPARE(root.width(), 1000.0);
        QVERIFY(!root.narrow());
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);
    }

    void narrowIsStrictlyBelow640_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("narrow");
        // 640 itself is already wide. The 639.5 row shows that the width is compared as a real
        // number: rounded to 640 first, it would wrongly count as wide.
        QTest::newRow("640") << 640.0 << false;
        QTest::newRow("639.5") << 639.5 << true;
        QTest::newRow("900") << 900.0 << false;
    }

    void narrowIsStrictlyBelow640() {
        QFETCH(qreal, width);
        QFETCH(bool, narrow);
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        root.setWidth(width);
        QCOMPARE(root.narrow(), narrow);
    }

    void openAndBack() {
        StoreRig rig;
        const QUuid a = liveDocument(*rig.store, QStringLiteral("A"));
        ContentViewModel root(rig.store.get());
        root.openMap(text(a));
        QVERIFY(root.showsMap());
        root.back();
        QVERIFY(!root.showsMap());
    }

    // A document that leaves the live list leaves its screen; restored
    // while still open, it shows again.
    void mapScreenFollowsTheDocument() {
        StoreRig rig;
        const QUuid a = liveDocument(*rig.store, QStringLiteral("A"));
        ContentViewModel root(rig.store.get());
        root.openMap(text(a));
        // This is a copy, so nothing changes in the store until save. Saving it under the same id
        // with deletedAt set is what takes the document off the live list.
        MindMapDocument document = *rig.store->findMap(a);
        document.deletedAt = QDateTime::currentDateTimeUtc();
        rig.store->save(document);
        QVERIFY(!root.showsMap());
        // The id stays open although no screen shows for it. That is why clearing deletedAt and
        // saving again brings the map back without another openMap.
        QCOMPARE(root.openMapIdText(), text(a));
        document.deletedAt.reset();
        rig.store->save(document);
        QVERIFY(root.showsMap());
    }

    void addedNoteOpensItsNewDocument() {
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        root.newNote();
        QVERIFY(root.writingNote());
        // While the note dialog is open, the home screen beneath it is disabled.
        QVERIFY(!root.homeEnabled());
        root.addNote(QStringLiteral("  A thought about gardens.  "));
        QVERIFY(!root.writingNote());
        // QCOMPARE leaves the test when it fails, so constFirst below never runs on an empty list.
        QCOMPARE(rig.store->maps().size(), 1);
        QCOMPARE(root.openMapIdText(), text(rig.store->maps().constFirst().id));
        QVERIFY(root.showsMap());
    }

    void blankNoteClosesTheDialogOnly() {
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        root.newNote();
        // Space, newline, space: a note of nothing but white space makes no document, so there is
        // no map to open either.
        root.addNote(QStringLiteral(" \n "));
        QVERIFY(!root.writingNote());
        QVERIFY(!root.showsMap());
        QVERIFY(rig.store->maps().isEmpty());
    }

    void recordingTargetsAndTheirEnd() {
        StoreRig rig;
        const QUuid a = liveDocument(*rig.store, QStringLiteral("A"));
        const QUuid b = liveDocument(*rig.store, QStringLiteral("B"));
        ContentViewModel root(rig.store.get());
        root.openMap(text(a));

        // Add Recording on A's map records into A.
        root.addIdea();
        QVERIFY(root.recording());
        // The target carries the id of the open map, and this id is what separates adding to A
        // from making a new document.
        QCOMPARE(root.recordingTarget()->mapId, std::optional<QUuid>(a));
        QVERIFY(!root.mapEnabled());
        // Saved into another document: that one opens.
        root.finishRecording(text(b));
        QVERIFY(!root.recording());
        QCOMPARE(root.openMapIdText(), text(b));

        // Discarded: the screen underneath stays.
        root.startNewRecording();
        // B's map is open at this point, yet the target has no mapId: startNewRecording ignores
        // the open map, where addIdea uses it.
        QVERIFY(!root.recordingTarget()->mapId);
        root.finishRecording(QString());
        QCOMPARE(root.openMapIdText(), text(b));
    }

    // The recording screen is made for screenTarget: it is the new target
    // before recording turns true, and stays after the screen closes so that
    // the screen keeps it while it fades out.
    void screenTargetIsSetBeforeTheScreenShows() {
        StoreRig rig;
        const QUuid a = liveDocument(*rig.store, QStringLiteral("A"));
        ContentViewModel root(rig.store.get());
        // Before any recording screenTarget can already be read, and its id is null.
        QVERIFY(root.screenTarget().id.isNull());
        root.openMap(text(a));
        // Collects the target's document at each navigationChanged that arrives while recording is
        // on. A single entry holding A proves two things: the target was in place when the signal
        // came, and the signal came only once in that state.
        QList<std::optional<QUuid>> seen;
        connect(&root, &ContentViewModel::navigationChanged, this, [&] {
            if (root.recording())
                seen.append(root.screenTarget().mapId);
        });
        QSignalSpy screenTarget(&root, &ContentViewModel::screenTargetChanged);
        root.addIdea();
        QCOMPARE(seen, QList<std::optional<QUuid>>{a});
        const QUuid first = root.screenTarget().id;
        QCOMPARE(first, root.recordingTarget()->id);

        root.finishRecording(QString());
        QCOMPARE(root.screenTarget().id, first);
        root.startNewRecording();
        // One change for each of the two recordings. Finishing the first must not emit, as the
        // closing screen still uses its target; clearing the target there would make the count
        // three.
        QCOMPARE(screenTarget.size(), 2);
        QVERIFY(root.screenTarget().id != first);
        QVERIFY(!root.screenTarget().mapId);
    }

    // A prompt fades with the change that brings it, else it shows at once.
    void promptsFadeWithTheirCause_data() {
        // Each row names the step that makes the prompt appear, the overlay expected and the value
        // promptFade must have at that moment. In the first three rows something on top goes away
        // and the prompt takes over its fade; in the last two nothing goes away, so the fade is 0.
        QTest::addColumn<QString>("cause");
        QTest::addColumn<OverlaySlot::Overlay>("overlay");
        QTest::addColumn<int>("fade");
        QTest::newRow("recording screen closes")
            << "recording" << OverlaySlot::Overlay::Recovery << 180;
        QTest::newRow("processing ends") << "busy" << OverlaySlot::Overlay::Update << 200;
        QTest::newRow("settings close") << "settings" << OverlaySlot::Overlay::Recovery << 150;
        QTest::newRow("sessions found") << "sessions" << OverlaySlot::Overlay::Recovery << 0;
        QTest::newRow("update found") << "update" << OverlaySlot::Overlay::Update << 0;
    }
    void promptsFadeWithTheirCause() {
        QFETCH(QString, cause);
        QFETCH(OverlaySlot::Overlay, overlay);
        QFETCH(int, fade);
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        const bool update = overlay == OverlaySlot::Overlay::Update;
        // Makes the prompt due, by an update stage of "found" or by one unfinished recording.
        // Whether it shows at once depends on what covers it.
        const auto wanted = [&] {
            if (update)
                root.setUpdateStage(QStringLiteral("found"));
            else
                rig.store->recordings()->setUnfinishedRecordings({RecordingSession()});
        };
        // In the first three rows the cover goes up first and the prompt becomes due beneath it.
        // The "sessions" and "update" rows have no cover, so wanted() is held back there and
        // serves as the trigger further down.
        if (cause == QStringLiteral("recording"))
            root.startNewRecording();
        else if (cause == QStringLiteral("busy"))
            rig.store->processing()->setImportingFiles(1);
        else if (cause == QStringLiteral("settings"))
            root.setShowSettings(true);
        if (cause != QStringLiteral("sessions") && cause != QStringLiteral("update"))
            wanted();
        // The prompt must not be showing yet, or its arrival would already be over before the
        // connection below is made.
        QVERIFY(root.overlay() != overlay);

        // Whoever shows the prompt reads the fade as the overlay changes.
        int read = -1;
        // The fade is read inside the signal because it has to be right at that moment, not merely
        // after the call returns. No expected fade is negative, so -1 means nothing was read, and
        // the test on read keeps the first value. In the "busy" row, the count falling to 0
        // replaces Processing with Update, and 200 must be readable right then.
        connect(&root, &ContentViewModel::overlayChanged, this, [&] {
            if (read < 0 && root.overlay() == overlay)
                read = root.promptFade();
        });
        if (cause == QStringLiteral("recording"))
            root.finishRecording(QString());
        else if (cause == QStringLiteral("busy"))
            rig.store->processing()->setImportingFiles(0);
        else if (cause == QStringLiteral("settings"))
            root.closeSettings();
        else
            wanted();
        QCOMPARE(root.overlay(), overlay);
        QCOMPARE(read, fade);
    }

    void everyTargetIsNew() {
        const RecordingTarget first = RecordingTarget::newRecording();
        const RecordingTarget second = RecordingTarget::newRecording();
        // Both targets are made the same way and still differ, so equality can tell one recording
        // from the next.
        QVERIFY(first != second);
        RecordingTarget copy = first;
        QVERIFY(copy == first);
        // Equal targets must hash alike, or QHash and QSet would not find them again.
        QCOMPARE(qHash(copy), qHash(first));
        // The copy now differs in resume alone, so equality has to take in the session as well as
        // the id.
        copy.resume = RecordingSession();
        QVERIFY(copy != first);
    }

    void newRecordingCommand() {
        StoreRig rig;
        const QUuid a = liveDocument(*rig.store, QStringLiteral("A"));
        ContentViewModel root(rig.store.get());
        root.openMap(text(a));

        // From A's map it still records into a new document.
        root.setRequestNewRecording(true);
        // The request is a flag that the model uses up: it is false again before the setter
        // returns, so a later request counts as a change.
        QVERIFY(!root.requestNewRecording());
        QVERIFY(root.recording());
        QVERIFY(!root.recordingTarget()->mapId);
        // Kept to show below that a second request leaves the running recording alone; a replaced
        // target would have a new id.
        const QUuid target = root.recordingTarget()->id;

        // Again while a recording screen is open: only the request resets.
        root.setRequestNewRecording(true);
        QVERIFY(!root.requestNewRecording());
        QCOMPARE(root.recordingTarget()->id, target);
    }

    void recordingOverTheNoteDialog() {
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        root.newNote();
        root.setRequestNewRecording(true);
        QVERIFY(root.recording());
        // Recording covers the note dialog without closing it, so the dialog is still there once
        // the recording is discarded.
        QVERIFY(root.writingNote());
        root.finishRecording(QString());
        QVERIFY(root.writingNote());
    }

    void settingsWaitForTheRecordingScreen() {
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        root.startNewRecording();
        root.setShowSettings(true);
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);
        // The flag is set, but locked follows the overlay that is really showing. Were it to
        // follow showSettings, the recording screen would be locked with nothing on top of it.
        QVERIFY(!root.locked());
        root.finishRecording(QString());
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::Settings);
        QVERIFY(root.locked());
        QVERIFY(!root.homeEnabled());
        root.closeSettings();
        QVERIFY(!root.showSettings());
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);
    }

    void resumeTakesTheSessionOutAndRecordsIntoItsDocument() {
        StoreRig rig;
        const QUuid a = liveDocument(*rig.store, QStringLiteral("A"));
        RecordingSession first;
        first.mapId = a;
        RecordingSession second;
        // Set before the model exists, so the model must read the store's state when it is built
        // and not rely on a change signal alone.
        rig.store->recordings()->setUnfinishedRecordings({first, second});
        ContentViewModel root(rig.store.get());
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::Recovery);

        root.resumeRecording(text(first.id));
        // Only the session with the given id leaves the list; the other one stays waiting.
        QCOMPARE(rig.store->recordings()->unfinishedRecordings(), QList<RecordingSession>{second});
        QVERIFY(root.recording());
        QCOMPARE(root.recordingTarget()->mapId, std::optional<QUuid>(a));
        QCOMPARE(root.recordingTarget()->resume, std::optional<RecordingSession>(first));
        // The second session is still unfinished, but its prompt waits for the recording screen to
        // close.
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);

        // The prompt comes back for the other one afterwards.
        root.finishRecording(text(a));
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::Recovery);
    }

    void busyLocksEverythingBelow() {
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        root.startNewRecording();
        QSignalSpy overlay(&root, &ContentViewModel::overlayChanged);
        rig.store->processing()->setImportingFiles(2);
        // At least one signal is asked for, not exactly one, so steps in between are allowed.
        QVERIFY(overlay.count() >= 1);
        // Processing shows even over an open recording screen, unlike the settings and the
        // recovery prompt, which wait for that screen to close.
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::Processing);
        QVERIFY(root.locked());
        rig.store->processing()->setImportingFiles(0);
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);
    }

    void updatePromptWaitsForProcessing() {
        StoreRig rig;
        ContentViewModel root(rig.store.get());
        root.setUpdateStage(QStringLiteral("found"));
        rig.store->processing()->setImportingFiles(1);
        // Processing outranks the update prompt. The stage stays "found" meanwhile, so the prompt
        // returns when the count reaches 0 without being set again.
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::Processing);
        rig.store->processing()->setImportingFiles(0);
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::Update);
        root.setUpdateStage(QStringLiteral("idle"));
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);
    }

    // The sync loop and the updater start once per process, however often
    // the root view comes into view; a loop is started only when sync is on
    // and available at that moment.
    void launchStartsEachServiceOnce_data() {
        QTest::addColumn<QList<bool>>("readyAtEachRun");
        QTest::addColumn<int>("loops");
        QTest::newRow("ready at launch") << QList<bool>{true, true, true} << 1;
        // The first run finds sync not ready and must not use up the single start: the second run
        // still starts the loop.
        QTest::newRow("off at launch, on later") << QList<bool>{false, true} << 1;
        QTest::newRow("never ready") << QList<bool>{false, false} << 0;
    }

    void launchStartsEachServiceOnce() {
        QFETCH(QList<bool>, readyAtEachRun);
        QFETCH(int, loops);
        bool ready = false;
        int loopStarts = 0;
        int updaterStarts = 0;
        // The three functions are, in order, the question whether sync is ready, the start of the
        // loop and the start of the updater. ready is captured by reference, so each run sees the
        // value the loop below has just set.
        LaunchTask task({[&] { return ready; }, [&] { ++loopStarts; }, [&] { ++updaterStarts; }});
        for (bool r : readyAtEachRun) {
            ready = r;
            task.run();
        }
        QCOMPARE(loopStarts, loops);
        // The updater does not depend on ready: it starts on the first run even in the row that
        // never starts a loop.
        QCOMPARE(updaterStarts, 1);
    }

    void menuCommandsWhileBusy_data() {
        QTest::addColumn<int>("importing");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("enabled");
        // Importing files and queued documents are tested apart, since either alone must turn the
        // commands off.
        QTest::newRow("idle") << 0 << false << true;
        QTest::newRow("importing") << 2 << false << false;
        QTest::newRow("documents queued") << 0 << true << false;
    }

    void menuCommandsWhileBusy() {
        QFETCH(int, importing);
        QFETCH(bool, queued);
        QFETCH(bool, enabled);
        StoreRig rig;
        MenuCommands commands(rig.store.get());
        ContentViewModel root(rig.store.get());
        commands.setRoot(&root);
        // Made after setRoot, so a signal from attaching the root would not be counted.
        QSignalSpy changed(&commands, &MenuCommands::enabledChanged);
        rig.store->processing()->setImportingFiles(importing);
        if (queued)
            rig.store->processing()->setQueue({QUuid::createUuid()});
        QCOMPARE(commands.newRecordingEnabled(), enabled);
        QCOMPARE(commands.settingsEnabled(), enabled);
        // A busy row must signal the change, while the idle row, which sets the count to 0, must
        // stay silent. So the spy is empty exactly when the commands are enabled.
        QCOMPARE(changed.isEmpty(), enabled);

        // Called in the busy rows as well: the commands must check the state themselves, because a
        // disabled command that is called anyway may not reach the root.
        commands.newRecording();
        commands.openSettings();
        // The root view answers a new recording's request at once.
        QCOMPARE(root.recording(), enabled);
        QCOMPARE(root.showSettings(), enabled);
    }
};

QUILLORY_TEST_MAIN(TestContentView)
#include "tst_contentview.moc"
