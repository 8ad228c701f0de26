/*
 * Checks how a MindMapDocument behaves as a value: what a new one holds, how it finds its root and
 * children in a flat node list, which recordings it reports as unbuilt, and when two documents are
 * equal. The helpers in the anonymous namespace make nodes and recordings from short ids, so that
 * a row of test data stays readable. Qt Test runs a method once for each row that the _data method
 * of the same name adds; the other tests build their documents inline.
 */
#include "TestMain.h"
#include "model/Models.h"

#include <QSet>

namespace {

// Without a label the id serves as one, so node("a", {}) is labelled "a". An unset parent means no
// parent at all, which is not the same as a parent whose id is an empty string.
MapNode node(const QString &id, std::optional<QString> parent, const QString &label = {}) {
    return {id, parent, label.isEmpty() ? id : label};
}

// The transcript identifies the recording in a test: "r0" gives the audio file "r0.m4a". The id is
// left as Recording itself sets it, and unbuiltRecordings() needs it to differ from one recording
// to the next.
Recording recording(const QString &transcript) {
    Recording r;
    r.duration = 1;
    r.audioFileName = transcript + QStringLiteral(".m4a");
    r.transcript = transcript;
    return r;
}

// Keeps the list order, so one comparison checks both which recordings came back and in what
// order.
QStringList transcripts(const QList<Recording> &list) {
    QStringList result;
    for (const Recording &r : list)
        result.append(r.transcript);
    return result;
}

} // namespace

class TestModels : public QObject {
    Q_OBJECT
private slots:
    void newDocumentHasInitialValues() {
        // Read before the document is made, which gives createdAt a lower bound without knowing
        // its exact value.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const MindMapDocument d;
        QVERIFY(!d.id.isNull());
        QCOMPARE(d.title, QStringLiteral("Untitled Quillory"));
        QVERIFY(!d.titleLocked && !d.deletedAt && !d.masked && !d.coverColor &&
                !d.coverColorModern && !d.builtRecordingIds);
        QVERIFY(d.createdAt >= before);
        // Needs both dates to come from one reading of the clock, since two readings could be a
        // millisecond apart.
        QCOMPARE(d.updatedAt, d.createdAt);
        QVERIFY(d.recordings.isEmpty() && d.nodes.isEmpty());
        QCOMPARE(d.note, StructuredNote());
        QCOMPARE(d.state, ProcessingState::idle());
        QVERIFY(MindMapDocument().id != d.id);
    }

    void rootNode_data() {
        QTest::addColumn<QList<MapNode>>("nodes");
        QTest::addColumn<QString>("root"); // empty: none
        QTest::newRow("empty") << QList<MapNode>{} << QString();
        QTest::newRow("first is root")
            << QList<MapNode>{node(QStringLiteral("a"), {}),
                              node(QStringLiteral("b"), QStringLiteral("a"))}
            << QStringLiteral("a");
        // The root is known by its missing parent and not by its place in the list.
        QTest::newRow("root later in list")
            << QList<MapNode>{node(QStringLiteral("b"), QStringLiteral("a")),
                              node(QStringLiteral("a"), {}),
                              node(QStringLiteral("c"), QStringLiteral("a"))}
            << QStringLiteral("a");
        QTest::newRow("two parentless: earlier wins")
            << QList<MapNode>{node(QStringLiteral("x"), QStringLiteral("y")),
                              node(QStringLiteral("r1"), {}), node(QStringLiteral("r2"), {})}
            << QStringLiteral("r1");
        // No node has the id "missing", but the node still names a parent, so the document has no
        // root.
        QTest::newRow("dangling parent is not a root")
            << QList<MapNode>{node(QStringLiteral("a"), QStringLiteral("missing"))} << QString();
    }
    void rootNode() {
        QFETCH(QList<MapNode>, nodes);
        QFETCH(QString, root);
        MindMapDocument d;
        d.nodes = nodes;
        const auto found = d.rootNode();
        QCOMPARE(found.has_value(), !root.isEmpty());
        if (found)
            QCOMPARE(found->id, root);
    }

    void childrenInListOrderByExactId() {
        MindMapDocument d;
        QCOMPARE(d.children(QStringLiteral("a")).size(), 0);
        // The list tries several wrong matches at once. c2 stands before c1, so sorting by id
        // would show; x hangs on "A", which a match that ignores case would take; g is a
        // grandchild and r2 has no parent.
        d.nodes = {node(QStringLiteral("a"), {}),
                   node(QStringLiteral("c2"), QStringLiteral("a")),
                   node(QStringLiteral("x"), QStringLiteral("A")),
                   node(QStringLiteral("c1"), QStringLiteral("a")),
                   node(QStringLiteral("g"), QStringLiteral("c2")),
                   node(QStringLiteral("r2"), {})};
        const auto kids = d.children(QStringLiteral("a"));
        QCOMPARE(kids.size(), 2);
        QCOMPARE(kids[0].id, QStringLiteral("c2"));
        QCOMPARE(kids[1].id, QStringLiteral("c1"));
        QVERIFY(d.children(QStringLiteral("nobody")).isEmpty());
    }

    void unbuiltRecordings_data() {
        QTest::addColumn<bool>("built");
        QTest::addColumn<int>("recordingCount");
        QTest::addColumn<QList<int>>("builtIndexes"); // -1 entry: an unknown id
        // Tells an unset id list from an empty one, as builtIndexes is empty for both. Unset gives
        // only the last recording, empty gives all of them.
        QTest::addColumn<bool>("hasBuiltIds");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{QStringLiteral("r0"), QStringLiteral("r1"), QStringLiteral("r2")};
        // Without nodes the ids do not count: r0 and r1 are listed as built, yet all three
        // recordings come back.
        QTest::newRow("no nodes: everything") << false << 3 << QList<int>{0, 1} << true << all;
        QTest::newRow("built, no ids: last only")
            << true << 3 << QList<int>{} << false << QStringList{QStringLiteral("r2")};
        QTest::newRow("built, no ids, no recordings")
            << true << 0 << QList<int>{} << false << QStringList{};
        QTest::newRow("first two built")
            << true << 3 << QList<int>{0, 1} << true << QStringList{QStringLiteral("r2")};
        QTest::newRow("unknown id ignored")
            << true << 3 << QList<int>{0, -1, 1} << true << QStringList{QStringLiteral("r2")};
        QTest::newRow("empty ids: everything") << true << 3 << QList<int>{} << true << all;
        // The ids are in another order than the recordings, so they must be matched by value and
        // not by position.
        QTest::newRow("all built") << true << 3 << QList<int>{2, 0, 1} << true << QStringList{};
    }
    void unbuiltRecordings() {
        QFETCH(bool, built);
        QFETCH(int, recordingCount);
        QFETCH(QList<int>, builtIndexes);
        QFETCH(bool, hasBuiltIds);
        QFETCH(QStringList, expected);
        MindMapDocument d;
        for (int i = 0; i < recordingCount; ++i)
            d.recordings.append(recording(QStringLiteral("r%1").arg(i)));
        if (built)
            d.nodes = {node(QStringLiteral("root"), {})};
        if (hasBuiltIds) {
            QList<QUuid> ids;
            // The recordings must be in the document by now, because the indexes are looked up
            // there. A negative index becomes a new random id that belongs to none of them.
            for (int i : builtIndexes)
                ids.append(i < 0 ? QUuid::createUuid() : d.recordings[i].id);
            d.builtRecordingIds = ids;
        }
        QCOMPARE(transcripts(d.unbuiltRecordings()), expected);
    }

    void equalityAndHashFollowEveryField() {
        MindMapDocument a;
        a.recordings = {recording(QStringLiteral("one"))};
        a.nodes = {node(QStringLiteral("a"), {})};
        // A copy keeps the id and the dates; a second new document would differ in its id.
        MindMapDocument b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));

        // The same instant in another zone is the same date.
        b.createdAt = a.createdAt.toOffsetFromUtc(3600);
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));

        // 0 and -0 are numerically equal durations.
        a.recordings[0].duration = 0.0;
        b.recordings[0].duration = -0.0;
        QCOMPARE(a, b);
        // The two zeros differ in their sign bit, so a hash over the raw bytes would give equal
        // documents different hashes.
        QCOMPARE(qHash(a), qHash(b));

        // Each change is applied to a fresh copy of a. Several go from unset to a value that is
        // easily taken for unset: titleLocked to false, coverColor to 0, builtRecordingIds to an
        // empty list, parentId to an empty string.
        const QList<std::function<void(MindMapDocument &)>> changes{
            [](MindMapDocument &d) { d.titleLocked = false; },
            [](MindMapDocument &d) { d.masked = true; },
            [](MindMapDocument &d) { d.coverColor = 0; },
            [](MindMapDocument &d) { d.builtRecordingIds = QList<QUuid>{}; },
            [](MindMapDocument &d) { d.nodes[0].parentId = QString(); },
            [](MindMapDocument &d) { d.state = ProcessingState::failed({}); },
            [](MindMapDocument &d) { d.recordings[0].isText = false; },
            [](MindMapDocument &d) { d.recordings[0].sourceName = QStringLiteral("a.wav"); },
            [](MindMapDocument &d) { d.updatedAt = d.updatedAt.addMSecs(1); },
        };
        for (const auto &change : changes) {
            MindMapDocument c = a;
            change(c);
            QVERIFY(c != a);
        }
        QVERIFY(ProcessingState::failed(QStringLiteral("x")) !=
                ProcessingState::failed(QStringLiteral("y")));
        QVERIFY(ProcessingState::idle() != ProcessingState::summarizing());
        // A QSet finds duplicates by hash and then by equality, so both must agree for the second
        // a to be dropped.
        QSet<MindMapDocument> set{a, a};
        QCOMPARE(set.size(), 1);
    }
};

QUILLORY_TEST_MAIN(TestModels)
#include "tst_models.moc"
