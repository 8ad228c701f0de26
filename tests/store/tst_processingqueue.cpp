/*
 * Runs documents through the store's processing queue with scripted transcription and writing
 * services and checks what ends up stored. A test saves a document, enqueues its id, waits until
 * the fake has been called, settles that call and then reads back the live document, the queue's
 * batch bookkeeping and the number of stores. Calls to the fake pile up for the length of a test,
 * so waits use running totals over several jobs, and a call must have arrived before it can be
 * settled. The worker advances through the event loop, so what is checked straight after an
 * enqueue is the state before any job has begun. Later tests cover stopping, edits made during a
 * job, a store destroyed mid-job, the real services and typed text.
 */
#include "ManualClock.h"
#include "MediaFixtures.h"
#include "ScriptedServices.h"
#include "StoreRig.h"
#include "TestMain.h"
#include "platform/settings/UserDefaults.h"
#include "store/DocumentListModel.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Compared in full against a stored failure message, so it has to match the queue's wording
// exactly.
const QString cancelled = QStringLiteral("Processing was cancelled. Retry to finish it.");
// Stands for a time before the test runs. A document still carrying it in updatedAt has not been
// touched as an edit, while a finished build must show a later time.
const QDateTime earlier(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// An empty transcript means the recording still has to be transcribed. Passing one makes the job
// skip the recognizer for this recording and go on to writing.
Recording audio(const QString &fileName, const QString &transcript = {}) {
    Recording r;
    r.date = earlier;
    r.duration = 30;
    r.audioFileName = fileName;
    r.transcript = transcript;
    return r;
}

// The result has no nodes, so the queue treats its first job as a first build, which may replace
// the title. Tests that need a rebuild add a root node themselves.
MindMapDocument document(const QList<Recording> &recordings) {
    MindMapDocument d;
    d.createdAt = earlier;
    d.updatedAt = earlier;
    d.recordings = recordings;
    return d;
}

QStringList transcripts(const MindMapDocument &d) {
    QStringList result;
    for (const Recording &r : d.recordings)
        result.append(r.transcript);
    return result;
}

QList<QUuid> recordingIds(const MindMapDocument &d) {
    QList<QUuid> ids;
    for (const Recording &r : d.recordings)
        ids.append(r.id);
    return ids;
}

// Carries the bare description. The queue puts "Transcription failed: " in front of it when
// storing the failure, whereas a writer's failure is stored as it is.
Failure audioFailure(const QString &text) {
    return Failure(QStringLiteral("Audio"), 5, text);
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so queue, fake and
// settings start fresh and nothing may rely on an earlier test.
class TestProcessingQueue : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreRig> m_rig;

    MindMapStore &store() { return *m_rig->store; }
    ScriptedServices &fake() { return *m_rig->fake; }
    // How many times a document was stored (saved and reported to sync).
    int stores() const { return m_rig->clock->requested; }
    QString audioDir() const { return m_rig->store->audioDir(); }

    // Reads the stored document anew on each call, so copies held from before a job step go stale.
    // An id that is missing or in the Trash gives a default document instead of crashing, and the
    // comparison that follows then fails.
    MindMapDocument live(const QUuid &id) {
        const auto d = store().findMap(id);
        return d ? *d : MindMapDocument{};
    }
    // Folds state and message into one string so that a single comparison checks both, for example
    // "idle" or "failed: The service is busy.".
    QString stateOf(const QUuid &id) {
        const ProcessingState s = live(id).state;
        return s.isFailed() ? QStringLiteral("failed: ") + s.message() : stateName(s);
    }
    // Returns true at once if the total is already reached, and false after five seconds. The
    // result has to be checked in the test itself, because QVERIFY inside a helper would only
    // leave the helper.
    bool waitForTranscriptions(int count) {
        return QTest::qWaitFor([&] { return fake().transcriptions.size() >= count; }, 5000);
    }
    bool waitForWritings(int count) {
        return QTest::qWaitFor([&] { return fake().writings.size() >= count; }, 5000);
    }
    // Once the worker is gone, the last job's result has been stored and the batch can be checked.
    // It also returns true if no worker was ever started, so enqueue first.
    bool waitForWorkerEnd() {
        return QTest::qWaitFor([&] { return !store().processing()->hasWorker(); }, 5000);
    }
    // Settles the last transcription and lets the job take its next step.
    void transcribeLast(const QString &text) { fake().transcriptions.last().done.resolve(text); }
    // Builds the note from the document the writer was handed, not from the stored one, so the
    // resulting title shows which transcripts the job really worked from.
    void writeLast() {
        fake().writings.last().done.resolve(
            ScriptedServices::noteFor(fake().writings.last().document));
    }

private slots:
    void init() {
        // The settings are shared by the whole process. They are cleared and set before the rig is
        // built, so that the store never sees values left by another test.
        UserDefaults::shared().clear();
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
        m_rig = std::make_unique<StoreRig>();
    }
    void cleanup() { m_rig.reset(); }

    // Every step stored at once, progress kept across recordings, and the
    // result written onto the document.
    void buildStoresEveryStep() {
        const MindMapDocument d =
            document({audio(QStringLiteral("a.m4a")), audio(QStringLiteral("b.m4a")),
                      audio(QStringLiteral("c.m4a"))});
        store().save(d);
        // Attached before the enqueue so that the count at the end covers the whole job.
        QSignalSpy progress(store().processing(), &ProcessingQueue::stepProgressChanged);

        store().processing()->enqueue(d.id);
        // Busy and batch change within the enqueue call itself, before the worker has asked for a
        // transcription.
        QVERIFY(store().processing()->isBusy());
        QCOMPARE(store().processing()->batch(), QList<QUuid>{d.id});
        QVERIFY(waitForTranscriptions(1));
        QCOMPARE(store().processing()->currentJob(), d.id);
        QCOMPARE(stateOf(d.id), QStringLiteral("transcribing"));
        QCOMPARE(fake().transcriptions[0].path, audioDir() + QStringLiteral("/a.m4a"));
        // Nothing has been reported yet, which is kept apart from a progress of zero.
        QCOMPARE(store().processing()->stepProgress(), std::nullopt);
        fake().transcriptions[0].progress(0.5);
        QCOMPARE(store().processing()->stepProgress(), 0.5);
        transcribeLast(QStringLiteral("one"));

        QVERIFY(waitForTranscriptions(2));
        // The next recording starts from where the one before ended.
        QCOMPARE(store().processing()->stepProgress(), 0.5);
        QCOMPARE(transcripts(live(d.id)),
                 QStringList({QStringLiteral("one"), QStringLiteral(""), QStringLiteral("")}));
        fake().transcriptions[1].progress(1.5); // stored as reported
        QCOMPARE(store().processing()->stepProgress(), 1.5);
        // Silence is stored as "(No speech detected.)" rather than as an empty string. An empty
        // transcript would read as still to be done, and a retry would transcribe the recording
        // again.
        transcribeLast(QStringLiteral(""));
        QVERIFY(waitForTranscriptions(3));
        transcribeLast(QStringLiteral("three"));

        QVERIFY(waitForWritings(1));
        QCOMPARE(store().processing()->stepProgress(), std::nullopt);
        QCOMPARE(stateOf(d.id), QStringLiteral("summarizing"));
        // One store for the transcribing state, three for the transcripts and one for the
        // summarizing state make five. The save at the start is not counted, because save alone
        // does not report to sync.
        QCOMPARE(stores(), 5);
        // Intermediate steps leave the edit time alone; the finished result is what moves it, as
        // checked below.
        QCOMPARE(live(d.id).updatedAt, earlier);
        QCOMPARE(transcripts(fake().writings[0].document),
                 QStringList({QStringLiteral("one"), QStringLiteral("(No speech detected.)"),
                              QStringLiteral("three")}));
        QCOMPARE(fake().writings[0].engine, QStringLiteral("apple"));
        writeLast();

        QVERIFY(waitForWorkerEnd());
        const MindMapDocument built = live(d.id);
        // The sixth store holds title, nodes, built ids and the idle state together, so no
        // half-built result is stored in between.
        QCOMPARE(stores(), 6);
        QCOMPARE(stateOf(d.id), QStringLiteral("idle"));
        QCOMPARE(built.title, QStringLiteral("Note of one + (No speech detected.) + three"));
        QCOMPARE(built.rootNode()->label, built.title);
        QCOMPARE(built.builtRecordingIds, recordingIds(d));
        QVERIFY(built.unbuiltRecordings().isEmpty());
        QVERIFY(built.updatedAt > earlier);
        QCOMPARE(store().processing()->currentJob(), std::nullopt);
        QVERIFY(store().processing()->batch().isEmpty());
        QVERIFY(store().processing()->finished().isEmpty());
        QVERIFY(!store().processing()->isBusy());
        // 0.5, 1.5, cleared before writing; none of the other clearings
        // changed anything.
        QCOMPARE(progress.count(), 3);
    }

    void failedTranscriptionKeepsEarlierAndRetryDoesTheRest() {
        const MindMapDocument d =
            document({audio(QStringLiteral("a.m4a")), audio(QStringLiteral("b.m4a")),
                      audio(QStringLiteral("c.m4a"))});
        store().save(d);
        store().processing()->enqueue(d.id);
        QVERIFY(waitForTranscriptions(1));
        transcribeLast(QStringLiteral("one"));
        QVERIFY(waitForTranscriptions(2));
        // The first transcript is already stored when the second recording fails. The job ends
        // there, so the third recording is not attempted and the writer is not called.
        fake().transcriptions.last().done.fail(
            audioFailure(QStringLiteral("\u201Cb.m4a\u201D is broken.")));
        QVERIFY(waitForWorkerEnd());

        QCOMPARE(stateOf(d.id),
                 QStringLiteral("failed: Transcription failed: \u201Cb.m4a\u201D is broken."));
        QCOMPARE(transcripts(live(d.id)),
                 QStringList({QStringLiteral("one"), QStringLiteral(""), QStringLiteral("")}));
        QVERIFY(fake().writings.isEmpty());
        QCOMPARE(live(d.id).updatedAt, earlier);
        QCOMPARE(stores(), 3); // transcribing, the first transcript, the failure

        // Retry: only the two without a transcript are transcribed.
        store().processing()->enqueue(d.id);
        // The fake still holds the two calls of the failed run, so the first call of the retry is
        // number three, at index 2.
        QVERIFY(waitForTranscriptions(3));
        QCOMPARE(fake().transcriptions[2].path, audioDir() + QStringLiteral("/b.m4a"));
        transcribeLast(QStringLiteral("two"));
        QVERIFY(waitForTranscriptions(4));
        QCOMPARE(fake().transcriptions[3].path, audioDir() + QStringLiteral("/c.m4a"));
        transcribeLast(QStringLiteral("three"));
        QVERIFY(waitForWritings(1));
        writeLast();
        QVERIFY(waitForWorkerEnd());
        QCOMPARE(fake().transcriptions.size(), 4);
        QCOMPARE(stateOf(d.id), QStringLiteral("idle"));
        QCOMPARE(transcripts(live(d.id)), QStringList({QStringLiteral("one"), QStringLiteral("two"),
                                                       QStringLiteral("three")}));
    }

    void writerFailure_data() {
        QTest::addColumn<QString>("engine"); // the user default "aiEngine"
        QTest::addColumn<bool>("built");     // the document had a map before
        QTest::addColumn<QString>("called");

        QTest::newRow("on-device, first build") << "" << false << "apple";
        QTest::newRow("claude, rebuild") << "claude" << true << "claude";
        QTest::newRow("anything else is on-device") << "Claude" << true << "apple";
    }
    // The writer's own description alone; the earlier result stays.
    void writerFailure() {
        QFETCH(QString, engine);
        QFETCH(bool, built);
        QFETCH(QString, called);
        // The empty row leaves the setting absent, which init guarantees by clearing the defaults,
        // and so tests the default engine.
        if (!engine.isEmpty())
            UserDefaults::shared().setValue(QStringLiteral("aiEngine"), engine);
        // The transcript is already there, so the job goes straight to the writer and a failure
        // can only come from it.
        MindMapDocument d =
            document({audio(QStringLiteral("a.m4a"), QStringLiteral("typed before"))});
        // Gives the document an earlier map and note, so that the comparisons after the failure
        // would notice if either were cleared or overwritten.
        if (built) {
            d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Old")}};
            d.note.overview = QStringLiteral("Old note");
            d.builtRecordingIds = QList<QUuid>{};
        }
        store().save(d);
        store().processing()->enqueue(d.id);
        QVERIFY(waitForWritings(1));
        QVERIFY(fake().transcriptions.isEmpty());
        // The engine name is matched with its case: "claude" selects that writer, while "Claude"
        // falls back to "apple".
        QCOMPARE(fake().writings[0].engine, called);
        fake().writings[0].done.fail(
            Failure(QStringLiteral("ClaudeError"), 1, QStringLiteral("The service is busy.")));
        QVERIFY(waitForWorkerEnd());

        const MindMapDocument after = live(d.id);
        QCOMPARE(stateOf(d.id), QStringLiteral("failed: The service is busy."));
        QCOMPARE(after.nodes, d.nodes);
        QCOMPARE(after.note, d.note);
        QCOMPARE(after.builtRecordingIds, d.builtRecordingIds);
        QCOMPARE(after.updatedAt, earlier);
    }

    // The new title is taken when there is no map yet and the title is not locked. An unset lock
    // counts as unlocked, and an existing map keeps the title even without a lock.
    void title_data() {
        QTest::addColumn<bool>("hasNodes");
        QTest::addColumn<std::optional<bool>>("titleLocked");
        QTest::addColumn<QString>("title");

        QTest::newRow("first build") << false << std::optional<bool>() << "Note of typed";
        QTest::newRow("first build, unlocked")
            << false << std::optional<bool>(false) << "Note of typed";
        QTest::newRow("first build, locked") << false << std::optional<bool>(true) << "Mine";
        QTest::newRow("rebuild") << true << std::optional<bool>() << "Mine";
    }
    void title() {
        QFETCH(bool, hasNodes);
        QFETCH(std::optional<bool>, titleLocked);
        QFETCH(QString, title);
        MindMapDocument d = document({audio(QStringLiteral(""), QStringLiteral("typed"))});
        d.recordings[0].isText = true;
        d.title = QStringLiteral("Mine");
        d.titleLocked = titleLocked;
        if (hasNodes)
            d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Mine")}};
        store().save(d);
        // Notes are answered as soon as they are asked for, so the test only has to wait for the
        // worker to end.
        fake().instantNote = ScriptedServices::noteFor;
        store().processing()->enqueue(d.id);
        QVERIFY(waitForWorkerEnd());
        QCOMPARE(live(d.id).title, title);
        // The root label follows the new note in every row, even where the document keeps its own
        // title, so title and label may differ afterwards.
        QCOMPARE(live(d.id).nodes.first().label, QStringLiteral("Note of typed"));
    }

    void unsafeAudioNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // empty: fails without transcribing
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("dot") << "."
                             << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
        QTest::newRow("path outside") << "../../x.m4a"
                                      << "x.m4a";
    }
    // A file name from another device never leads outside the audio folder.
    void unsafeAudioNames() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const MindMapDocument d = document({audio(name)});
        store().save(d);
        // Both services would answer at once if asked. A row that ends as failed was therefore
        // turned down by the name check and not left hanging on the fake.
        fake().instantTranscript = ScriptedServices::transcriptOf;
        fake().instantNote = ScriptedServices::noteFor;
        store().processing()->enqueue(d.id);
        QVERIFY(waitForWorkerEnd());
        if (path.isEmpty()) {
            QVERIFY(fake().transcriptions.isEmpty());
            QCOMPARE(stateOf(d.id),
                     QString(QStringLiteral("failed: Transcription failed: \u201C%1\u201D "
                                            "couldn\u2019t be read: No such file or directory."))
                         .arg(name));
        } else {
            QCOMPARE(fake().transcriptions.size(), 1);
            // Only the last part of the name is used: "../../x.m4a" becomes x.m4a directly inside
            // the audio folder, and the job then completes normally.
            QCOMPARE(fake().transcriptions[0].path, audioDir() + QStringLiteral("/") + path);
            QCOMPARE(stateOf(d.id), QStringLiteral("idle"));
        }
    }

    void enqueueRules() {
        const MindMapDocument a = document({audio(QStringLiteral("a.m4a"))});
        const MindMapDocument b = document({audio(QStringLiteral("b.m4a"))});
        MindMapDocument trashed = document({audio(QStringLiteral("t.m4a"))});
        trashed.deletedAt = earlier;
        store().save(a);
        store().save(b);
        store().save(trashed);
        const QUuid ghost = QUuid::createUuid();

        // Enqueued ahead of the valid ids, so the worker has to get past an unknown id and a
        // trashed one before it reaches the first real job.
        store().processing()->enqueue(ghost);
        store().processing()->enqueue(trashed.id);
        store().processing()->enqueue(a.id);
        store().processing()->enqueue(b.id);
        QVERIFY(waitForTranscriptions(1));
        // The ids of no live document were taken first and changed nothing.
        QCOMPARE(fake().transcriptions[0].path, audioDir() + QStringLiteral("/a.m4a"));
        // Skipped ids count as finished, so they do not hold the batch open.
        QCOMPARE(store().processing()->finished(), QSet<QUuid>({ghost, trashed.id}));
        QCOMPARE(store().findDocument(trashed.id)->state, ProcessingState::idle());
        QCOMPARE(store().processing()->currentJob(), a.id);
        QCOMPARE(store().processing()->queue(), QList<QUuid>{b.id});

        QSignalSpy queueChanges(store().processing(), &ProcessingQueue::queueChanged);
        QSignalSpy batchChanges(store().processing(), &ProcessingQueue::batchChanged);
        // A document that is running or already waiting is not queued twice, and no change signal
        // is sent for the attempt.
        store().processing()->enqueue(a.id); // running
        store().processing()->enqueue(b.id); // waiting
        QCOMPARE(queueChanges.count(), 0);
        QCOMPARE(batchChanges.count(), 0);

        transcribeLast(QStringLiteral("a"));
        QVERIFY(waitForWritings(1));
        writeLast();
        QVERIFY(waitForTranscriptions(2));
        QCOMPARE(store().processing()->currentJob(), b.id);
        QVERIFY(store().processing()->finished().contains(a.id));
        // Queued again within the batch: at the end, once in the batch,
        // no longer finished.
        store().processing()->enqueue(a.id);
        QCOMPARE(store().processing()->queue(), QList<QUuid>{a.id});
        // The batch keeps the order in which ids first joined it, so the requeued document stays
        // in third place although it now runs last.
        QCOMPARE(store().processing()->batch(), QList<QUuid>({ghost, trashed.id, a.id, b.id}));
        QVERIFY(!store().processing()->finished().contains(a.id));
        transcribeLast(QStringLiteral("b"));
        QVERIFY(waitForWritings(2));
        writeLast();
        // The requeued document already has its transcript from the first run, so this job goes
        // directly to writing and no third transcription is awaited.
        QVERIFY(waitForWritings(3));
        QCOMPARE(fake().writings[2].document.id, a.id);
        writeLast();
        QVERIFY(waitForWorkerEnd());
        QVERIFY(!store().processing()->isBusy());
    }

    void stop_data() {
        QTest::addColumn<bool>("whileWriting");
        QTest::newRow("while transcribing") << false;
        QTest::newRow("while writing, the writer then fails otherwise") << true;
    }
    // One running and two waiting: all three end cancelled.
    void stop() {
        // In the writing row the first document starts with a transcript, which takes its job past
        // transcription before the stop.
        QFETCH(bool, whileWriting);
        const MindMapDocument a = document({audio(
            QStringLiteral("a.m4a"), whileWriting ? QStringLiteral("said") : QStringLiteral(""))});
        const MindMapDocument b = document({audio(QStringLiteral("b.m4a"))});
        const MindMapDocument c = document({audio(QStringLiteral("c.m4a"))});
        for (const auto &d : {a, b, c})
            store().save(d);
        // Keeps the writing call open after the stop, so the test can settle it with an unrelated
        // error and see which message wins.
        fake().writerIgnoresCancel = true;
        store().processing()->enqueue(a.id);
        store().processing()->enqueue(b.id);
        store().processing()->enqueue(c.id);
        QVERIFY(whileWriting ? waitForWritings(1) : waitForTranscriptions(1));
        const int before = stores();

        store().processing()->cancelProcessing();
        QVERIFY(store().processing()->queue().isEmpty());
        QCOMPARE(stateOf(b.id), QStringLiteral("failed: ") + cancelled);
        QCOMPARE(stateOf(c.id), QStringLiteral("failed: ") + cancelled);
        // The two waiting documents are marked and stored within the cancel call. The running one
        // is not stored yet, because its worker still has to unwind.
        QCOMPARE(stores(), before + 2);
        QCOMPARE(store().processing()->currentJob(), a.id);
        QVERIFY(store().processing()->hasWorker());
        // The late writer error must not replace the cancelled message. In the transcribing row
        // nothing is settled by hand: the cancellation itself ends the call.
        if (whileWriting)
            fake().writings[0].done.fail(
                Failure(QStringLiteral("ClaudeError"), 1, QStringLiteral("The service is busy.")));

        QVERIFY(waitForWorkerEnd());
        QCOMPARE(stateOf(a.id), QStringLiteral("failed: ") + cancelled);
        QCOMPARE(live(a.id).updatedAt, earlier);
        QCOMPARE(store().processing()->currentJob(), std::nullopt);
        QCOMPARE(store().processing()->stepProgress(), std::nullopt);
        QVERIFY(store().processing()->batch().isEmpty());
        QVERIFY(store().processing()->finished().isEmpty());
        QVERIFY(!store().processing()->isBusy());
        // The waiting documents never reached the recognizer, so the count is one for the running
        // document, or zero if it was already being written.
        QCOMPARE(fake().transcriptions.size(), whileWriting ? 0 : 1);
    }

    // Queued after a stop, before the stopped worker ended: a new worker
    // takes it, so the store does not stay busy with no one working.
    void queuedAfterStop() {
        const MindMapDocument a = document({audio(QStringLiteral("a.m4a"))});
        const MindMapDocument b = document({audio(QStringLiteral("b.m4a"))});
        store().save(a);
        store().save(b);
        store().processing()->enqueue(a.id);
        QVERIFY(waitForTranscriptions(1));
        store().processing()->cancelProcessing();
        store().processing()->enqueue(b.id);
        QCOMPARE(store().processing()->queue(), QList<QUuid>{b.id});

        QVERIFY(waitForTranscriptions(2));
        QCOMPARE(stateOf(a.id), QStringLiteral("failed: ") + cancelled);
        QCOMPARE(store().processing()->currentJob(), b.id);
        // The new worker begins a new batch: the stopped document is in neither batch nor
        // finished, which would otherwise distort the progress of the new run.
        QCOMPARE(store().processing()->batch(), QList<QUuid>{b.id});
        QVERIFY(store().processing()->finished().isEmpty());
        transcribeLast(QStringLiteral("b"));
        QVERIFY(waitForWritings(1));
        writeLast();
        QVERIFY(waitForWorkerEnd());
        QCOMPARE(stateOf(b.id), QStringLiteral("idle"));
        QVERIFY(!store().processing()->isBusy());
    }

    // A version synced in and a recording added while the job runs stay in
    // the document through every store; the job builds what it worked
    // from, and the document is built once more for the addition.
    void changesDuringJobSurvive() {
        const Recording first = audio(QStringLiteral("a.m4a"));
        const MindMapDocument d = document({first});
        store().save(d);
        store().processing()->enqueue(d.id);
        QVERIFY(waitForTranscriptions(1));

        // Starts from the live copy so that the save below changes title, mask and recordings but
        // keeps the transcribing state the job has stored.
        MindMapDocument synced = live(d.id);
        synced.title = QStringLiteral("From the phone");
        synced.masked = true;
        synced.recordings.append(
            audio(QStringLiteral("phone.m4a"), QStringLiteral("from the phone")));
        store().save(synced); // as the sync engine writes it
        const auto typed = store().imports()->addText(QStringLiteral("typed meanwhile"), d.id);
        QCOMPARE(typed, d.id);
        QCOMPARE(store().processing()->queue(),
                 QList<QUuid>{}); // the running document is not queued

        // Storing this transcript must change just the first recording in the current document.
        // Writing back the job's own copy would drop the two added recordings and the synced
        // title.
        transcribeLast(QStringLiteral("first words"));
        QVERIFY(waitForWritings(1));
        MindMapDocument now = live(d.id);
        QCOMPARE(transcripts(now),
                 QStringList({QStringLiteral("first words"), QStringLiteral("from the phone"),
                              QStringLiteral("typed meanwhile")}));
        QCOMPARE(now.masked, true);
        QCOMPARE(now.title, QStringLiteral("From the phone"));
        QCOMPARE(stateOf(d.id), QStringLiteral("summarizing"));
        // The writer sees the job's own copy.
        QCOMPARE(transcripts(fake().writings[0].document),
                 QStringList{QStringLiteral("first words")});
        writeLast();

        // Built from the first recording; the others wait for the next job,
        // which this worker runs at once.
        QVERIFY(waitForWritings(2));
        now = live(d.id);
        // The document had no map when this result was stored, so even the synced title is
        // replaced.
        QCOMPARE(now.title, QStringLiteral("Note of first words"));
        QCOMPARE(now.builtRecordingIds, QList<QUuid>{first.id});
        QCOMPARE(now.unbuiltRecordings().size(), 2);
        QCOMPARE(now.recordings.size(), 3);
        QCOMPARE(now.masked, true);
        // The follow-up job stays in the same batch, and the document does not count as finished
        // while recordings are still unbuilt.
        QCOMPARE(store().processing()->batch(), QList<QUuid>{d.id});
        QVERIFY(store().processing()->finished().isEmpty());
        QCOMPARE(transcripts(fake().writings[1].document),
                 QStringList({QStringLiteral("first words"), QStringLiteral("from the phone"),
                              QStringLiteral("typed meanwhile")}));
        writeLast();
        QVERIFY(waitForWorkerEnd());
        now = live(d.id);
        QVERIFY(now.unbuiltRecordings().isEmpty());
        QCOMPARE(now.title, QStringLiteral("Note of first words")); // a map by now: kept
        QCOMPARE(now.nodes.first().label,
                 QStringLiteral("Note of first words + from the phone + typed meanwhile"));
        // Both additions came with text, so the second job needed no transcription.
        QCOMPARE(fake().transcriptions.size(), 1);
    }

    // A document moved to the Trash mid-job is not brought back.
    void trashedDuringJob() {
        const MindMapDocument d = document({audio(QStringLiteral("a.m4a"))});
        store().save(d);
        store().processing()->enqueue(d.id);
        QVERIFY(waitForTranscriptions(1));
        // Taken from the live document, so the trashed copy carries the transcribing state and an
        // empty transcript. Finding exactly these at the end shows that the job wrote nothing
        // more.
        MindMapDocument trashed = live(d.id);
        trashed.deletedAt = QDateTime::currentDateTimeUtc();
        store().saveAndReport(trashed);
        transcribeLast(QStringLiteral("words"));
        // The job still runs through to the writer after the document was trashed; it is the
        // storing of its steps that is skipped.
        QVERIFY(waitForWritings(1));
        writeLast();
        QVERIFY(waitForWorkerEnd());
        QVERIFY(!store().findMap(d.id));
        QCOMPARE(store().findDocument(d.id)->state, ProcessingState::transcribing());
        QCOMPARE(store().findDocument(d.id)->recordings[0].transcript, QString());
    }

    // The store going away mid-job ends the job without touching it.
    void storeGoneMidJob() {
        const MindMapDocument d = document({audio(QStringLiteral("a.m4a"))});
        store().save(d);
        store().processing()->enqueue(d.id);
        QVERIFY(waitForTranscriptions(1));
        // Copied out so that the callback can be called after the store is destroyed, as a
        // recognizer still at work would do. From the reset on, the helpers that go through the
        // store must not be used here.
        const auto progress = fake().transcriptions[0].progress;
        m_rig->store.reset();
        progress(0.3); // dropped
        // Gives pending events a chance to run, so that a job wrongly continuing would have time
        // to reach the writer.
        QTest::qWait(20);
        QVERIFY(fake().writings.isEmpty());
    }

    // The real recognizer and on-device writer, from a spoken file to a map.
    void endToEnd() {
        // Replaces the services of this rig's queue alone; the next test gets a new rig with the
        // fake again.
        m_rig->store->processing()->setProcessingServices(ProcessingServices::real());
        const QString name =
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".wav");
        QString error;
        QVERIFY2(MediaFixtures::speak(
                     QStringLiteral("The launch moves to Monday. Maria writes the budget and "
                                    "sends it to the team by Friday."),
                     audioDir() + QStringLiteral("/") + name, &error),
                 qPrintable(error));
        const MindMapDocument d = document({audio(name)});
        store().saveAndReport(d);
        store().processing()->enqueue(d.id);
        // Real recognition and writing take far longer than the fake, hence two minutes instead of
        // the usual five seconds.
        QVERIFY(QTest::qWaitFor([&] { return !store().processing()->hasWorker(); }, 120000));

        const MindMapDocument built = live(d.id);
        QCOMPARE(stateOf(d.id), QStringLiteral("idle"));
        QVERIFY(!built.recordings[0].transcript.isEmpty());
        // Silence also gives a non-empty transcript, so the check above would pass even if no word
        // had been recognized.
        QVERIFY(built.recordings[0].transcript != QStringLiteral("(No speech detected.)"));
        QVERIFY(!built.nodes.isEmpty());
        QVERIFY(built.title != QStringLiteral("Untitled Quillory"));
        QCOMPARE(built.rootNode()->label, built.title);
        QCOMPARE(built.builtRecordingIds, recordingIds(d));
        QVERIFY(!store().processing()->isBusy());
    }

    void addText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        QTest::newRow("trimmed") << "  Buy milk\n"
                                 << "Buy milk";
        QTest::newRow("blank") << " \n\t "
                               << "";
    }
    void addText() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        fake().instantNote = ScriptedServices::noteFor;
        const auto id = store().imports()->addText(text);
        // Text that is blank after trimming gives no id, and then neither a document nor a store
        // may result.
        QCOMPARE(id.has_value(), !stored.isEmpty());
        if (!id) {
            QVERIFY(store().maps().isEmpty());
            QCOMPARE(stores(), 0);
            return;
        }
        // value(0) gives a default recording if the list is empty, so a missing one shows up as a
        // failed comparison and not as an out-of-range access.
        const Recording note = live(*id).recordings.value(0);
        QCOMPARE(note.transcript, stored);
        QCOMPARE(note.isText, true);
        QCOMPARE(note.duration, 0.0);
        QCOMPARE(note.audioFileName, QString());
        QCOMPARE(live(*id).titleLocked, std::nullopt);
        // Adding text enqueues the document by itself. The worker has not run yet at this point,
        // so the id is still waiting in the queue.
        QCOMPARE(store().processing()->queue(), QList<QUuid>{*id});
        QVERIFY(waitForWorkerEnd());
        QVERIFY(fake().transcriptions.isEmpty());
        QCOMPARE(live(*id).title, QStringLiteral("Note of ") + stored);
    }

    void addTextToDocument() {
        MindMapDocument built = document({audio(QStringLiteral("a.m4a"), QStringLiteral("said"))});
        built.title = QStringLiteral("Kept");
        built.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Kept")}};
        built.builtRecordingIds = recordingIds(built);
        MindMapDocument trashed = document({});
        trashed.deletedAt = earlier;
        store().save(built);
        store().save(trashed);
        // A trashed or unknown target is refused. The text is not put into a new document instead,
        // and the store count below stays at zero.
        QCOMPARE(store().imports()->addText(QStringLiteral("more"), trashed.id), std::nullopt);
        QCOMPARE(store().imports()->addText(QStringLiteral("more"), QUuid::createUuid()),
                 std::nullopt);
        QCOMPARE(stores(), 0);

        fake().instantNote = ScriptedServices::noteFor;
        QCOMPARE(store().imports()->addText(QStringLiteral("more"), built.id), built.id);
        QVERIFY(waitForWorkerEnd());
        // The document already had a map, so its title stays while the nodes are rebuilt from both
        // the old and the added recording.
        QCOMPARE(live(built.id).title, QStringLiteral("Kept"));
        QCOMPARE(live(built.id).nodes.first().label, QStringLiteral("Note of said + more"));
    }
};

// The class is declared in a source file, so the generated moc code has to be included here, below
// the declaration it refers to.
QUILLORY_TEST_MAIN(TestProcessingQueue)
#include "tst_processingqueue.moc"
