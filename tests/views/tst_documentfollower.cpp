/*
 * Checks how a DocumentFollower keeps up with one document while its id, the document or the store
 * behind the connection changes. The main test saves documents in two stores, points a
 * StoreConnection at the first, performs one named step and then compares the signals counted and
 * the document found with the expected row. A second test shows when a connection without a store
 * falls back to the shared one.
 */
#include "StoreRig.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "views/DocumentFollower.h"
#include "views/StoreConnection.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

namespace {

// Relies on a new MindMapDocument having an id of its own, so that Alpha and Beta can stand side
// by side in one store.
MindMapDocument titled(const QString &title) {
    MindMapDocument d;
    d.title = title;
    return d;
}

} // namespace

// One document followed by its id, as the map screen, notes, title and
// canvas follow theirs.
class TestDocumentFollower : public QObject {
    Q_OBJECT

private slots:
    // Starting on "Alpha" in the first store, after one step: the title
    // found (empty for none), how often the id changed, and whether the
    // document was announced.
    void follows_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("idChanges");
        QTest::addColumn<bool>("announced");
        QTest::newRow("changes") << QStringLiteral("rename") << QStringLiteral("Renamed") << 0
                                 << true;
        QTest::newRow("vanishes into the Trash")
            << QStringLiteral("trash") << QString() << 0 << true;
        QTest::newRow("another document of the store changes")
            << QStringLiteral("other") << QStringLiteral("Alpha") << 0 << true;
        QTest::newRow("appears") << QStringLiteral("appear") << QStringLiteral("Late") << 1 << true;
        QTest::newRow("id of another document")
            << QStringLiteral("switch") << QStringLiteral("Beta") << 1 << true;
        QTest::newRow("same id again")
            << QStringLiteral("same") << QStringLiteral("Alpha") << 0 << false;
        QTest::newRow("id in lower case")
            << QStringLiteral("lower") << QStringLiteral("Alpha") << 1 << true;
        QTest::newRow("id emptied") << QStringLiteral("empty") << QString() << 1 << true;
        QTest::newRow("id that is no id") << QStringLiteral("garbage") << QString() << 1 << true;
        QTest::newRow("store swapped")
            << QStringLiteral("swap") << QStringLiteral("Alpha elsewhere") << 0 << true;
    }
    void follows() {
        QFETCH(QString, step);
        QFETCH(QString, title);
        QFETCH(int, idChanges);
        QFETCH(bool, announced);
        // Both rigs are declared before the connection and the follower, so they are destroyed
        // after them and the store pointers handed over stay valid.
        StoreRig first;
        StoreRig second;
        MindMapDocument alpha = titled(QStringLiteral("Alpha"));
        const MindMapDocument beta = titled(QStringLiteral("Beta"));
        first.store->save(alpha);
        first.store->save(beta);
        // The copy keeps Alpha's id, so after the swap the same id finds a document in the second
        // store, told apart by its title.
        MindMapDocument elsewhere = alpha;
        elsewhere.title = QStringLiteral("Alpha elsewhere");
        second.store->save(elsewhere);

        StoreConnection store(nullptr);
        store.set(first.store.get());
        DocumentFollower follower(store);
        follower.setId(DocumentCoding::uuidText(alpha.id));
        QCOMPARE(follower.document()->title, QStringLiteral("Alpha"));

        // The spies start after the first setId(), so they count what the step causes and not the
        // set-up.
        QSignalSpy ids(&follower, &DocumentFollower::idChanged);
        QSignalSpy documents(&follower, &DocumentFollower::documentChanged);
        if (step == QLatin1String("rename")) {
            alpha.title = QStringLiteral("Renamed");
            first.store->save(alpha);
        } else if (step == QLatin1String("trash")) {
            alpha.deletedAt = QDateTime::currentDateTimeUtc();
            first.store->save(alpha);
        } else if (step == QLatin1String("other")) {
            // Gamma is not the followed document, yet its save is announced: documentChanged can
            // come without the followed document having changed.
            first.store->save(titled(QStringLiteral("Gamma")));
        } else if (step == QLatin1String("appear")) {
            // The id is set before the document exists: that is the one id change of this row, and
            // the later save alone must bring the document in.
            const MindMapDocument late = titled(QStringLiteral("Late"));
            follower.setId(DocumentCoding::uuidText(late.id));
            QVERIFY(!follower.document());
            first.store->save(late);
        } else if (step == QLatin1String("switch")) {
            follower.setId(DocumentCoding::uuidText(beta.id));
        } else if (step == QLatin1String("same")) {
            follower.setId(DocumentCoding::uuidText(alpha.id));
        } else if (step == QLatin1String("lower")) {
            // The text differs, which counts as a change of id, but it still names Alpha, so the
            // look-up must not depend on case.
            follower.setId(DocumentCoding::uuidText(alpha.id).toLower());
        } else if (step == QLatin1String("empty")) {
            follower.setId(QString());
        } else if (step == QLatin1String("garbage")) {
            follower.setId(QStringLiteral("not an id"));
        } else if (step == QLatin1String("swap")) {
            store.set(second.store.get());
        }
        QCOMPARE(ids.count(), idChanges);
        // Asks whether the document was announced, not how often, as one step may give several
        // signals: "appear" changes the id and then saves.
        QCOMPARE(documents.count() > 0, announced);
        QCOMPARE(follower.document().has_value(), !title.isEmpty());
        if (!title.isEmpty())
            QCOMPARE(follower.document()->title, title);
        // What the last look-up found is what the store holds now.
        QVERIFY(follower.lookUp() == follower.document());

        // The store left behind is heard no more.
        if (step == QLatin1String("swap")) {
            // Cleared because the swap itself was announced; from here a single signal would mean
            // the first store is still being listened to.
            documents.clear();
            alpha.title = QStringLiteral("Changed behind");
            first.store->save(alpha);
            QCOMPARE(documents.count(), 0);
            QCOMPARE(follower.document()->title, QStringLiteral("Alpha elsewhere"));
        }
    }

    // Until the id names a document the store is not needed; a follower
    // without a store then reads the shared one.
    void noStoreUntilNeeded() {
        StoreConnection store(nullptr);
        DocumentFollower follower(store);
        follower.setId(QString());
        // An empty id must leave the connection without a store. This has to be checked before the
        // next setId(), which fetches the shared one.
        QVERIFY(!store.get());
        // A fresh id is well formed but names nothing stored, so the store is opened and the
        // look-up still finds no document.
        follower.setId(DocumentCoding::uuidText(QUuid::createUuid()));
        QCOMPARE(store.get(), &MindMapStore::shared());
        QVERIFY(!follower.document());
    }
};

QUILLORY_TEST_MAIN(TestDocumentFollower)
#include "tst_documentfollower.moc"
