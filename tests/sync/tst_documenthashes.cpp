/*
 * Checks that the hashes DocumentHashes keeps between passes equal what CloudForm::documentHash
 * works out afresh. Each case hashes a sample document, then changes it, hashes a batch ahead on
 * workers or drops unused entries, and asks again. A stale entry would show as a difference from
 * CloudForm, and a wrongly kept or lost one as a wrong size.
 */
#include "TestMain.h"
#include "platform/async/RunToEnd.h"
#include "sync/CloudForm.h"
#include "sync/DocumentHashes.h"

#include <functional>

using Change = std::function<void(MindMapDocument &)>;
// QtTest stores the values of a data column as QVariant, so the function type has to be known to
// the meta-type system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Change)

// A pass takes a kept hash for a document equal to the one hashed before: a
// change it took for none would never be pushed.
class TestDocumentHashes : public QObject {
    Q_OBJECT

    static MindMapDocument sample() {
        // Each call gives a document with an id of its own, which the size checks below count on.
        // The lists are filled so that the changes can index recordings[0], sections[0].points[0]
        // and nodes[1].
        MindMapDocument d;
        d.title = QStringLiteral("Launch plan");
        Recording r;
        r.duration = 42;
        r.audioFileName = QStringLiteral("a.m4a");
        r.transcript = QString(400, QLatin1Char('w'));
        d.recordings = {r};
        d.note.overview = QStringLiteral("We launch.");
        d.note.sections = {{QStringLiteral("Plan"), {QStringLiteral("Ship it")}}};
        d.note.actionItems = {QStringLiteral("Book the room")};
        d.nodes = {{QStringLiteral("root"), std::nullopt, QStringLiteral("Launch")},
                   {QStringLiteral("n1"), QStringLiteral("root"), QStringLiteral("Ship")}};
        return d;
    }

private slots:
    // Each row alters one thing in place and leaves the id alone, so the kept hash is found under
    // the same document. A new field that is uploaded needs a row here.
    void hashesEveryChange_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("title") << Change([](MindMapDocument &d) { d.title += u'!'; });
        QTest::newRow("title locked") << Change([](MindMapDocument &d) { d.titleLocked = true; });
        QTest::newRow("to the trash")
            << Change([](MindMapDocument &d) { d.deletedAt = QDateTime::currentDateTimeUtc(); });
        QTest::newRow("cover") << Change([](MindMapDocument &d) { d.coverColor = 3; });
        QTest::newRow("modern cover") << Change([](MindMapDocument &d) { d.coverColorModern = 4; });
        QTest::newRow("masked") << Change([](MindMapDocument &d) { d.masked = true; });
        QTest::newRow("updated") << Change(
            [](MindMapDocument &d) { d.updatedAt = d.updatedAt.addSecs(1); });
        // Still 400 letters, with only the last one different: a comparison by length or by the
        // beginning of the text would miss it.
        QTest::newRow("transcript, last letter") << Change([](MindMapDocument &d) {
            d.recordings[0].transcript = QString(399, QLatin1Char('w')) + u'x';
        });
        QTest::newRow("recording added")
            << Change([](MindMapDocument &d) { d.recordings.append(Recording()); });
        QTest::newRow("recording length")
            << Change([](MindMapDocument &d) { d.recordings[0].duration = 43; });
        QTest::newRow("note point")
            << Change([](MindMapDocument &d) { d.note.sections[0].points[0] += u'.'; });
        QTest::newRow("action item")
            << Change([](MindMapDocument &d) { d.note.actionItems.clear(); });
        QTest::newRow("node label") << Change([](MindMapDocument &d) { d.nodes[1].label += u'!'; });
        // Without its parent n1 becomes a second root, while its id and label stay the same.
        QTest::newRow("node moved")
            << Change([](MindMapDocument &d) { d.nodes[1].parentId = std::nullopt; });
        QTest::newRow("failed") << Change([](MindMapDocument &d) {
            d.state = ProcessingState::failed(QStringLiteral("No network"));
        });
        QTest::newRow("built") << Change(
            [](MindMapDocument &d) { d.builtRecordingIds = QList<QUuid>{d.recordings[0].id}; });
    }
    void hashesEveryChange() {
        QFETCH(Change, change);
        DocumentHashes hashes;
        MindMapDocument d = sample();
        const QString before = hashes.hash(d);
        QCOMPARE(before, CloudForm::documentHash(d));
        // A copy with equal contents gives the same hash, so the hash does not depend on which
        // object is passed.
        QCOMPARE(hashes.hash(MindMapDocument(d)), before);

        change(d);
        // Compared with a fresh hash first: a stale entry would return the old value here. The
        // next check makes sure that the change reaches the upload form at all.
        QCOMPARE(hashes.hash(d), CloudForm::documentHash(d));
        QVERIFY(hashes.hash(d) != before);
    }

    // Hashed ahead on the worker threads, new, changed and kept documents
    // alike give what the upload form's hash is.
    void hashesAheadAsItWouldHash() {
        DocumentHashes hashes;
        MindMapDocument kept = sample();
        MindMapDocument changed = sample();
        hashes.hash(kept);
        hashes.hash(changed);
        // Changed after its first hash, so the entry held for it is out of date when the batch is
        // hashed.
        changed.nodes[0].label = QStringLiteral("Renamed");
        QList<MindMapDocument> all{kept, changed};
        for (int i = 0; i < 50; ++i) {
            MindMapDocument d = sample();
            d.title = QString::number(i);
            all.append(d);
        }
        // Two lists, of 20 and 32 documents, are hashed in one call; runToEnd holds the test here
        // until the workers are done.
        Async::runToEnd(hashes.hashAhead({all.mid(0, 20), all.mid(20)}));
        // 52 entries: the changed document replaced its old entry instead of adding a second one.
        QCOMPARE(hashes.size(), all.size());
        for (const MindMapDocument &d : std::as_const(all))
            QCOMPARE(hashes.hash(d), CloudForm::documentHash(d));
    }

    void forgetsWhatWasNotHashed() {
        DocumentHashes hashes;
        MindMapDocument a = sample();
        MindMapDocument b = sample();
        hashes.hash(a);
        hashes.hash(b);
        // Both were hashed since the start, so both stay. The call also begins a new count of what
        // is used, which is why b can go at the next one.
        hashes.forgetUnused();
        QCOMPARE(hashes.size(), 2);
        // b is gone from the library: the next pass asks for a alone.
        hashes.hash(a);
        hashes.forgetUnused();
        QCOMPARE(hashes.size(), 1);
        // The entry belongs to the document and not to its contents: a rename renews it and the
        // size stays 1.
        a.title = QStringLiteral("Renamed");
        QCOMPARE(hashes.hash(a), CloudForm::documentHash(a));
        QCOMPARE(hashes.size(), 1);
    }
};

QUILLORY_TEST_MAIN(TestDocumentHashes)
#include "tst_documenthashes.moc"
