/*
 * Checks when CloudSync starts a pass and what it queues for deletion, with time moved by hand
 * through a ManualClock and passes counted by a spy on passStarted. The cases share one
 * UserDefaults, which is emptied before each of them. A case that switches sync on waits for the
 * pass this starts to end before it makes its spy, so that the spy counts later passes alone. No
 * store or account is set: the timing, the stored switch and the deletion queue are what is
 * tested.
 */
#include "ManualClock.h"
#include "TestMain.h"
#include "platform/settings/UserDefaults.h"
#include "sync/CloudSync.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The names go in as given, so a case can hand over ones that are no plain file names.
MindMapDocument documentWithAudio(const QStringList &names) {
    MindMapDocument d;
    for (const QString &name : names) {
        Recording r;
        r.audioFileName = name;
        d.recordings.append(r);
    }
    return d;
}

// A pass still running when its CloudSync goes would later resume into the
// freed object: each case lets its last pass end before the object goes.
struct LetPassesEnd {
    CloudSync &sync;
    // Declared after the CloudSync, this is destroyed before it, while the object is still whole.
    // The wait runs the event loop, which a pass needs to go on; after 10 s it gives up with a
    // warning.
    ~LetPassesEnd() {
        if (!QTest::qWaitFor([this] { return !sync.isSyncing(); }, 10000))
            qWarning("a sync pass was still running when its case ended");
    }
};

} // namespace

class TestCloudSync : public QObject {
    Q_OBJECT
private slots:
    void init() { UserDefaults::shared().clear(); }

    void burstOfRequestsLeadsToOnePassAfterTheLast() {
        ManualClock clock;
        CloudSync sync(clock.factory(), true);
        LetPassesEnd settle{sync};
        sync.setEnabled(true);
        QTRY_VERIFY(!sync.isSyncing()); // the pass switching on starts
        QSignalSpy passes(&sync, &CloudSync::passStarted);
        passes.clear(); // switching on runs a pass of its own
        // The requests fall at 0, 1000, 2000, 3000 and 4000 ms and the clock ends at 5000. Each
        // one restarts the 6000 ms delay, so the pass is due at 10000, not at 6000.
        for (int i = 0; i < 5; ++i) {
            sync.scheduleSync();
            clock.advance(1000);
        }
        QCOMPARE(passes.count(), 0);
        clock.advance(4999); // 5999 ms after the fifth request
        QCOMPARE(passes.count(), 0);
        clock.advance(1);
        QCOMPARE(passes.count(), 1);
        // The delay runs once: a further minute brings no second pass.
        clock.advance(60000);
        QCOMPARE(passes.count(), 1);
    }

    void requestsDoNothingUnlessEnabledAndAvailable_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("available");
        QTest::newRow("off") << false << true;
        QTest::newRow("no cloud support") << true << false;
    }
    void requestsDoNothingUnlessEnabledAndAvailable() {
        QFETCH(bool, enabled);
        QFETCH(bool, available);
        // Stored before the CloudSync is made, because isEnabled must show it without a call of
        // setEnabled.
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), enabled);
        ManualClock clock;
        CloudSync sync(clock.factory(), available);
        LetPassesEnd settle{sync};
        QCOMPARE(sync.isEnabled(), enabled);
        QSignalSpy passes(&sync, &CloudSync::passStarted);
        sync.scheduleSync();
        clock.advance(10000);
        QCOMPARE(passes.count(), 0);
        // Not even a timer was asked of the clock, so nothing is left that could start a pass
        // later.
        QVERIFY(clock.calls.isEmpty());
    }

    void switchingOffCancelsTheWaitingPass() {
        ManualClock clock;
        CloudSync sync(clock.factory(), true);
        LetPassesEnd settle{sync};
        sync.setEnabled(true);
        QTRY_VERIFY(!sync.isSyncing()); // the pass switching on starts
        QSignalSpy passes(&sync, &CloudSync::passStarted);
        sync.scheduleSync();
        clock.advance(3000);
        // 3000 of the 6000 ms have gone; the 10000 that follow take the clock well past the moment
        // the pass was due.
        sync.setEnabled(false);
        QCOMPARE(UserDefaults::shared().value(QStringLiteral("iCloudSyncEnabled")).toBool(), false);
        clock.advance(10000);
        QCOMPARE(passes.count(), 0);
    }

    void assigningTheSameValueWritesDefaultAndStartsAPass() {
        ManualClock clock;
        CloudSync sync(clock.factory(), true);
        LetPassesEnd settle{sync};
        sync.setEnabled(true);
        QTRY_VERIFY(!sync.isSyncing()); // the pass switching on starts
        QSignalSpy changed(&sync, &CloudSync::isEnabledChanged);
        QSignalSpy passes(&sync, &CloudSync::passStarted);
        // Takes the stored value away while the object still holds true, so the last check can
        // tell that the second assignment wrote it again.
        UserDefaults::shared().remove(QStringLiteral("iCloudSyncEnabled"));
        sync.setEnabled(true);
        QTRY_VERIFY(!sync.isSyncing()); // the pass switching on starts
        QCOMPARE(changed.count(), 0);
        QCOMPARE(passes.count(), 1);
        QVERIFY(UserDefaults::shared().boolean(QStringLiteral("iCloudSyncEnabled")));
    }

    void recordDeletionsQueuesSafeNamesEvenWhileOff() {
        ManualClock clock;
        CloudSync sync(clock.factory(), true); // sync off, but available
        LetPassesEnd settle{sync};
        const MindMapDocument a =
            documentWithAudio({QStringLiteral("A.m4a"), QStringLiteral(".."),
                               QStringLiteral("sub/B.caf"), QStringLiteral("")});
        // A document without audio must be queued too, under its id, since the document itself has
        // to go from the cloud.
        const MindMapDocument b = documentWithAudio({});
        sync.recordDeletions({a, b});
        QCOMPARE(sync.pendingDeletions().size(), 2);
        // One entry for each recording, in their order; sub/B.caf is cut to its last part, B.caf.
        QCOMPARE(sync.pendingDeletions().value(a.id.toString(QUuid::WithoutBraces).toUpper()),
                 (QStringList{QStringLiteral("A.m4a"), QStringLiteral(""), QStringLiteral("B.caf"),
                              QStringLiteral("")}));
        QVERIFY(sync.pendingDeletions().contains(b.id.toString(QUuid::WithoutBraces).toUpper()));
        QVERIFY(clock.calls.isEmpty()); // no pass while off

        // An empty list is accepted and still asks for a pass when on.
        sync.setEnabled(true);
        QTRY_VERIFY(!sync.isSyncing()); // the pass switching on starts
        QSignalSpy passes(&sync, &CloudSync::passStarted);
        sync.recordDeletions({});
        clock.advance(6000);
        QCOMPARE(passes.count(), 1);
    }

    void recordDeletionsDoesNothingWithoutCloudSupport() {
        ManualClock clock;
        CloudSync sync(clock.factory(), false);
        LetPassesEnd settle{sync};
        // Unlike sync that is merely off, missing cloud support leaves the queue empty.
        sync.recordDeletions({documentWithAudio({QStringLiteral("A.m4a")})});
        QVERIFY(sync.pendingDeletions().isEmpty());
    }
};

QUILLORY_TEST_MAIN(TestCloudSync)
#include "tst_cloudsync.moc"
