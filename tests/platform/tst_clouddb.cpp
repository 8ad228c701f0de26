/*
 * Runs CloudDatabase against a real PostgreSQL server, from zones, records and change tokens to
 * assets, quotas, logins and lost connections. Each test takes a role of its own from
 * newDatabase(), so tests can reuse zone names such as Maps without meeting each other's rows.
 * Calls return coroutine tasks, which runToEnd() drives to a result and thrownCode() turns into an
 * error code. Failures come in two forms that the tests keep apart: an error on a single item of a
 * result, and a CloudError thrown for the whole request. Where the layer's own answer is not
 * enough, plain SQL checks what the server holds.
 */
#include "CloudDbServer.h"
#include "FileContents.h"
#include "TestMain.h"
#include "platform/async/RunToEnd.h"
#include "platform/clouddb/CloudDatabase.h"

#include <QCryptographicHash>
#include <QTimer>

namespace {

using Async::runToEnd;

// A record as a client would first make it, without a change tag. Copies that came back from a
// save carry one, which matters under IfServerRecordUnchanged.
CloudRecord record(const QString &zone, const QString &name,
                   const QMap<QString, FieldValue> &fields = {}) {
    CloudRecord r;
    r.id = {zone, name};
    r.type = QStringLiteral("Thing");
    r.fields = fields;
    return r;
}

// Returns the path for use in a CloudAsset. The file is closed as the function returns, so its
// bytes are on disk before a save reads them. Writing the same name again replaces the contents.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

// The error code a task throws, or 0 when it does not.
template <typename T> int thrownCode(QCoro::Task<T> task) {
    // Only a CloudError becomes a code. Anything else thrown goes on to the test and fails it.
    try {
        runToEnd(std::move(task));
    } catch (const CloudError &error) {
        return error.cloudCode();
    }
    return 0;
}

// Keeps the order of the results, so comparing with a list also checks the order in which the
// server reports changes.
QStringList names(const QList<RecordResult> &results) {
    QStringList out;
    for (const RecordResult &r : results)
        out.append(r.id.name);
    return out;
}

} // namespace

class TestCloudDb : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudDbServer> m_server;
    // Stands in for the user's runtime folder, where downloaded assets are put, so a run leaves
    // nothing in the real one.
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;

    // Makes a new role on the shared server and a database object logged in as it. Tests that set
    // a quota or look at the tables by SQL ask for the role's name through the pointer.
    std::unique_ptr<CloudDatabase> newDatabase(QString *role = nullptr) {
        const QString user = m_server->newUser();
        if (role)
            *role = user;
        return std::make_unique<CloudDatabase>(m_server->account(user));
    }

private slots:
    // The runtime folder is set before any database exists, so no download can go elsewhere. When
    // the server is missing the check fails here, and Qt Test then runs none of the test
    // functions.
    void initTestCase() {
        usePrivateRuntimeDir(m_runtime);
        m_server = CloudDbServer::shared();
        QVERIFY2(m_server, "no cloud database server: run the tests through scripts/test");
    }

    // Follows one zone through its life: a first save, a full fetch, an empty fetch from the new
    // token, then one change and one deletion seen from that same token.
    void zonesRecordsAndChangeTokens() {
        auto db = newDatabase();
        QCOMPARE(runToEnd(db->accountStatus()).status, AccountStatus::Available);
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps"), QStringLiteral("Audio")}, {}));
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {})); // a zone that exists stays

        // The milliseconds are there on purpose: the date must come back equal to the last digit.
        const QDateTime when =
            QDateTime::fromString(QStringLiteral("2025-03-07T10:11:12.345Z"), Qt::ISODateWithMs);
        const QString small = writeFile(m_files, QStringLiteral("small.json"), "{\"a\":1}");
        // The three records cover the kinds of field: file, date, text, whole number and fraction.
        // The count of 2 to the power 60 does not fit in 32 bits, and 0.25 is exact in binary, so
        // both can be compared for equality.
        const auto saved =
            runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("A"),
                                               {{QStringLiteral("data"), CloudAsset{small}},
                                                {QStringLiteral("updatedAt"), when}}),
                                        record(QStringLiteral("Maps"), QStringLiteral("B"),
                                               {{QStringLiteral("title"), QStringLiteral("Bee")},
                                                {QStringLiteral("count"), qint64(1) << 60}}),
                                        record(QStringLiteral("Maps"), QStringLiteral("C"),
                                               {{QStringLiteral("ratio"), 0.25}})},
                                       {}, SavePolicy::AllKeys, true));
        QCOMPARE(saved.saved.size(), 3);
        for (const SaveResult &r : saved.saved) {
            QVERIFY(!r.error);
            QVERIFY(!r.record->changeTag.isEmpty());
        }

        // No token means from the beginning, so all three records come, in the order they were
        // saved.
        const ZoneChanges first =
            runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), std::nullopt));
        QCOMPARE(names(first.modifications),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        for (const RecordResult &r : first.modifications)
            QVERIFY(r.record);
        QVERIFY(first.deletions.isEmpty());
        QVERIFY(!first.moreComing);
        // This refers into first, which has to stay alive while the record and its downloaded file
        // are read.
        const CloudRecord &a = *first.modifications[0].record;
        QCOMPARE(a.type, QStringLiteral("Thing"));
        QCOMPARE(a.date(QStringLiteral("updatedAt")), when);
        QCOMPARE(contents(a.asset(QStringLiteral("data"))->fileURL), QByteArray("{\"a\":1}"));
        // Asking for the type also tests it: std::get throws if the number came back as another
        // kind of field.
        QCOMPARE(std::get<qint64>(first.modifications[1].record->fields[QStringLiteral("count")]),
                 qint64(1) << 60);
        QCOMPARE(std::get<double>(first.modifications[2].record->fields[QStringLiteral("ratio")]),
                 0.25);

        // Nothing new since the token; then one change and one deletion.
        QVERIFY(runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), first.token))
                    .modifications.isEmpty());
        // One batch both rewrites B and deletes C, while A is left alone and so must not turn up
        // after the token.
        const auto next = runToEnd(db->modifyRecords(
            {record(QStringLiteral("Maps"), QStringLiteral("B"),
                    {{QStringLiteral("title"), QStringLiteral("Bee 2")}})},
            {{QStringLiteral("Maps"), QStringLiteral("C")}}, SavePolicy::AllKeys, true));
        QVERIFY(!next.deleted[0].error);
        const ZoneChanges second =
            runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), first.token));
        QCOMPARE(names(second.modifications), QStringList{QStringLiteral("B")});
        QCOMPARE(std::get<QString>(second.modifications[0].record->fields[QStringLiteral("title")]),
                 QStringLiteral("Bee 2"));
        QVERIFY(!second.modifications[0].record->fields.contains(
            QStringLiteral("count"))); // all keys replaced
        QCOMPARE(second.deletions.size(), 1);
        QCOMPARE(second.deletions[0].id.name, QStringLiteral("C"));
        // The type is still known for a record that is gone, so a reader of the changes can tell
        // what was deleted.
        QCOMPARE(second.deletions[0].type, QStringLiteral("Thing"));

        // Another zone's changes stay there.
        QVERIFY(runToEnd(db->recordZoneChanges(QStringLiteral("Audio"), std::nullopt))
                    .modifications.isEmpty());

        // By name: present, deleted, and never there.
        const auto fetched = runToEnd(db->records({{QStringLiteral("Maps"), QStringLiteral("A")},
                                                   {QStringLiteral("Maps"), QStringLiteral("C")},
                                                   {QStringLiteral("Maps"), QStringLiteral("Z")}}));
        // One result for each name, in the order asked. Records that are missing do not fail the
        // request; each carries its own error, and a deleted one looks the same as one that never
        // was.
        QCOMPARE(fetched.size(), 3);
        QCOMPARE(contents(fetched[0].record->asset(QStringLiteral("data"))->fileURL),
                 QByteArray("{\"a\":1}"));
        QCOMPARE(fetched[1].error->cloudCode(), CloudError::UnknownItem);
        QCOMPARE(fetched[2].error->cloudCode(), CloudError::UnknownItem);
    }

    // A token moves past the caller's own saves, up to the first change that
    // is not one: another save, a later save of one of the records, or a
    // deletion. A token of another incarnation of the zone stays as it is.
    void tokenPastOwnSaves() {
        auto db = newDatabase();
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        // Taken while the zone is empty, so every save below lies after it.
        const QByteArray start =
            runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), std::nullopt)).token;
        // Returns the record as the server saved it. That copy stands for one particular save, not
        // just for the name.
        auto save = [&](const QString &name) {
            return *runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), name)}, {},
                                               SavePolicy::AllKeys, true))
                        .saved[0]
                        .record;
        };
        // Lists what a client holding this token would still be sent, which shows where the token
        // really points.
        auto after = [&](const QByteArray &token) {
            return names(
                runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), token)).modifications);
        };
        const CloudRecord a = save(QStringLiteral("A"));
        const CloudRecord b = save(QStringLiteral("B"));
        save(QStringLiteral("C")); // someone else's
        const CloudRecord d = save(QStringLiteral("D"));
        const CloudRecord e = save(QStringLiteral("E"));

        // The changes after start are A, B, C, D, E. A and B are the caller's, C is not, so the
        // token stops before C even though D is listed too. Moving past D would lose C for good.
        const QByteArray pastB =
            runToEnd(db->tokenPastOwnSaves(QStringLiteral("Maps"), start, {a, b, d}));
        QCOMPARE(after(pastB),
                 (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
        // From pastB the very next change is C, so naming D and E moves nothing.
        const QByteArray pastE =
            runToEnd(db->tokenPastOwnSaves(QStringLiteral("Maps"), pastB, {e, d}));
        QCOMPARE(after(pastE), (QStringList{QStringLiteral("C"), QStringLiteral("D"),
                                            QStringLiteral("E")})); // C comes first
        QCOMPARE(runToEnd(db->tokenPastOwnSaves(QStringLiteral("Maps"), start, {})), start);

        // Saved again since: the save the caller knows is not the latest.
        const QByteArray beforeResave =
            runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), start)).token;
        // The new save's result is dropped, and the only change after beforeResave is this one.
        // The older copy in a must not lay claim to it.
        save(QStringLiteral("A"));
        QCOMPARE(runToEnd(db->tokenPastOwnSaves(QStringLiteral("Maps"), beforeResave, {a})),
                 beforeResave);
        // A deletion is nobody's save.
        const QByteArray all = runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), start)).token;
        // After all come three changes in this order: F saved, A deleted, G saved. With f and g
        // alone the token can pass F but has to stop at the deletion, which leaves the deletion
        // and G to be fetched.
        const CloudRecord f = save(QStringLiteral("F"));
        runToEnd(db->modifyRecords({}, {{QStringLiteral("Maps"), QStringLiteral("A")}},
                                   SavePolicy::AllKeys, true));
        const CloudRecord g = save(QStringLiteral("G"));
        const QByteArray pastF =
            runToEnd(db->tokenPastOwnSaves(QStringLiteral("Maps"), all, {f, g}));
        const ZoneChanges rest = runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), pastF));
        QCOMPARE(names(rest.modifications), QStringList{QStringLiteral("G")});
        QCOMPARE(rest.deletions.size(), 1);
        // Unless it is the caller's own.
        const QByteArray pastG = runToEnd(db->tokenPastOwnSaves(
            QStringLiteral("Maps"), all, {f, g}, {{QStringLiteral("Maps"), QStringLiteral("A")}}));
        // With the deletion named as the caller's own, all three changes are passed and nothing is
        // left to fetch.
        const ZoneChanges none = runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), pastG));
        QVERIFY(none.modifications.isEmpty());
        QVERIFY(none.deletions.isEmpty());
        // Nor is the deletion of another record.
        QCOMPARE(runToEnd(db->tokenPastOwnSaves(QStringLiteral("Maps"), pastF, {},
                                                {{QStringLiteral("Maps"), QStringLiteral("Z")}})),
                 pastF);

        // A token of the zone before it was made again.
        runToEnd(db->modifyRecordZones({}, {QStringLiteral("Maps")}));
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        const CloudRecord h = save(QStringLiteral("H"));
        // H is the caller's own save, but the token belongs to the zone that was deleted. Keeping
        // it unchanged lets the next fetch report it as expired, as removedZones() shows.
        QCOMPARE(runToEnd(db->tokenPastOwnSaves(QStringLiteral("Maps"), pastF, {h})), pastF);
    }

    // A downloaded file lives as long as the record that refers to it. Code that needs the bytes
    // for longer has to keep the record or copy the file.
    void downloadedAssetsGoWithTheirRecords() {
        auto db = newDatabase();
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        const QString file = writeFile(m_files, QStringLiteral("asset.bin"), "bytes");
        runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("A"),
                                           {{QStringLiteral("data"), CloudAsset{file}}})},
                                   {}, SavePolicy::AllKeys, true));
        // Declared outside the block so the path can still be checked once the record is gone.
        QString path;
        {
            const auto fetched =
                runToEnd(db->records({{QStringLiteral("Maps"), QStringLiteral("A")}}));
            path = fetched[0].record->asset(QStringLiteral("data"))->fileURL;
            QVERIFY(path.startsWith(m_runtime.path() + QStringLiteral("/quillory/")));
            // The mask covers the group and other bits of Qt's permission flags, so the folder
            // around the file must be closed to everyone but its owner.
            QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & 0x0077, 0);
            QVERIFY(QFile::exists(path));
        }
        // The result went out of scope with the block, and nothing else held the record.
        QVERIFY(!QFile::exists(path));
    }

    // A fetch returns at most 200 changes. With 250 records the first page is full and says more
    // is coming, and its token leads to the remaining 50.
    void pagesFollowOneAnother() {
        auto db = newDatabase();
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        QList<CloudRecord> many;
        // Three digits with leading zeros, R000 to R249, so the last name of the second page shows
        // that none was lost.
        for (int i = 0; i < 250; ++i)
            many.append(record(QStringLiteral("Maps"),
                               QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'))));
        runToEnd(db->modifyRecords(many, {}, SavePolicy::AllKeys, true));
        const ZoneChanges first =
            runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), std::nullopt));
        QCOMPARE(first.modifications.size(), 200);
        QVERIFY(first.moreComing);
        const ZoneChanges second =
            runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), first.token));
        QCOMPARE(second.modifications.size(), 50);
        QVERIFY(!second.moreComing);
        QCOMPARE(second.modifications.last().id.name, QStringLiteral("R249"));
    }

    // The same batch runs both ways, and only what happens to the items beside the failing one
    // differs.
    void savePoliciesAndAtomicBatches_data() {
        QTest::addColumn<bool>("atomically");
        QTest::newRow("atomic") << true;
        QTest::newRow("each on its own") << false;
    }
    void savePoliciesAndAtomicBatches() {
        QFETCH(bool, atomically);
        auto db = newDatabase();
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        const auto first =
            runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("A"),
                                               {{QStringLiteral("v"), qint64(1)}}),
                                        record(QStringLiteral("Maps"), QStringLiteral("B"),
                                               {{QStringLiteral("v"), qint64(1)}})},
                                       {}, SavePolicy::AllKeys, true));
        // Keeps A with the tag of its first save. The save that follows gives the server's A a
        // newer tag, which makes this copy out of date.
        CloudRecord stale = *first.saved[0].record;
        runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("A"),
                                           {{QStringLiteral("v"), qint64(2)}})},
                                   {}, SavePolicy::AllKeys, true));

        // A holds an old change tag; B's is current; C is new.
        stale.fields[QStringLiteral("v")] = qint64(3);
        CloudRecord current = *first.saved[1].record;
        current.fields[QStringLiteral("v")] = qint64(3);
        // Four items in one batch: A with an old tag, B with its current one, C without any, and a
        // deletion of B.
        const auto result = runToEnd(
            db->modifyRecords({stale, current, record(QStringLiteral("Maps"), QStringLiteral("C"))},
                              {{QStringLiteral("Maps"), QStringLiteral("B")}},
                              SavePolicy::IfServerRecordUnchanged, atomically));
        // A conflicts in both modes, and the server keeps the value 2 from the save in between.
        QCOMPARE(result.saved[0].error->cloudCode(), CloudError::ServerRecordChanged);
        const auto fetched = runToEnd(db->records({{QStringLiteral("Maps"), QStringLiteral("A")},
                                                   {QStringLiteral("Maps"), QStringLiteral("B")},
                                                   {QStringLiteral("Maps"), QStringLiteral("C")}}));
        QCOMPARE(std::get<qint64>(fetched[0].record->fields[QStringLiteral("v")]), qint64(2));
        // In an atomic batch the sound items are refused as well. They get BatchRequestFailed, so
        // a caller can tell them from A, the one that caused it, and B keeps 1 while C is never
        // made.
        if (atomically) {
            QCOMPARE(result.saved[1].error->cloudCode(), CloudError::BatchRequestFailed);
            QCOMPARE(result.saved[2].error->cloudCode(), CloudError::BatchRequestFailed);
            QCOMPARE(result.deleted[0].error->cloudCode(), CloudError::BatchRequestFailed);
            QCOMPARE(std::get<qint64>(fetched[1].record->fields[QStringLiteral("v")]), qint64(1));
            QCOMPARE(fetched[2].error->cloudCode(), CloudError::UnknownItem);
        } else {
            // On their own, the other items go through. B is saved and then deleted, so the
            // deletions of a batch come after its saves.
            QVERIFY(!result.saved[1].error);
            QVERIFY(!result.saved[2].error);
            QVERIFY(!result.deleted[0].error);
            QCOMPARE(fetched[1].error->cloudCode(), CloudError::UnknownItem); // deleted after
            QVERIFY(fetched[2].record);
        }

        // Changed keys keep the other fields.
        runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("A"),
                                           {{QStringLiteral("w"), QStringLiteral("x")}})},
                                   {}, SavePolicy::ChangedKeys, true));
        // Only w was sent. The value of v is the server's 2, not a default, and the record went in
        // without a tag because this policy does not compare tags.
        const auto merged = runToEnd(db->records({{QStringLiteral("Maps"), QStringLiteral("A")}}));
        QCOMPARE(std::get<qint64>(merged[0].record->fields[QStringLiteral("v")]), qint64(2));
        QCOMPARE(std::get<QString>(merged[0].record->fields[QStringLiteral("w")]),
                 QStringLiteral("x"));
    }

    // Tells apart the failures that undo an atomic batch from the one that does not.
    void itemFailuresAndTheirBatch() {
        auto db = newDatabase();
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("A"))}, {},
                                   SavePolicy::AllKeys, true));

        // Deleting what is not there reports it but does not undo the rest.
        const auto deleted =
            runToEnd(db->modifyRecords({},
                                       {{QStringLiteral("Maps"), QStringLiteral("A")},
                                        {QStringLiteral("Maps"), QStringLiteral("nothing")}},
                                       SavePolicy::IfServerRecordUnchanged, true));
        // The deletion of A stands even though the batch was atomic and its neighbour reported
        // UnknownItem: the state asked for, no such record, already holds.
        QVERIFY(!deleted.deleted[0].error);
        QCOMPARE(deleted.deleted[1].error->cloudCode(), CloudError::UnknownItem);
        QCOMPARE(runToEnd(db->records({{QStringLiteral("Maps"), QStringLiteral("A")}}))[0]
                     .error->cloudCode(),
                 CloudError::UnknownItem);

        // A missing file or a missing zone fails its item and the atomic batch.
        const auto missing = runToEnd(db->modifyRecords(
            {record(QStringLiteral("Maps"), QStringLiteral("B")),
             record(QStringLiteral("Maps"), QStringLiteral("C"),
                    {{QStringLiteral("data"), CloudAsset{QStringLiteral("/nonexistent/file")}}})},
            {}, SavePolicy::AllKeys, true));
        // The item with the missing file names the real cause and its neighbour only says that the
        // batch failed.
        QCOMPARE(missing.saved[0].error->cloudCode(), CloudError::BatchRequestFailed);
        QCOMPARE(missing.saved[1].error->cloudCode(), CloudError::AssetFileNotFound);
        const auto noZone =
            runToEnd(db->modifyRecords({record(QStringLiteral("Nowhere"), QStringLiteral("D"))}, {},
                                       SavePolicy::AllKeys, true));
        QCOMPARE(noZone.saved[0].error->cloudCode(), CloudError::ZoneNotFound);
        // A was deleted above and B went down with its batch, so the zone has to be empty.
        QVERIFY(runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), std::nullopt))
                    .modifications.isEmpty());
    }

    // A statement the server refuses in the middle of a batch, after chunks
    // and rows before it were sent: the batch fails as a whole, nothing of
    // it is kept, and the connection serves the next request.
    void statementRefusedMidBatchKeepsNothing() {
        // The role's name is needed for counting the asset rows by SQL further down.
        QString role;
        auto db = newDatabase(&role);
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        const QString bytes = writeFile(m_files, QStringLiteral("mid.bin"), QByteArray(5000, 'm'));
        // The bad record sits in the middle, so an asset has been sent before the refusal and
        // another follows it. A name of 300 characters is refused by the server.
        const QList<CloudRecord> batch{
            record(QStringLiteral("Maps"), QStringLiteral("A"),
                   {{QStringLiteral("data"), CloudAsset{bytes}}}),
            record(QStringLiteral("Maps"), QString(300, u'x')), // longer than a name may be
            record(QStringLiteral("Maps"), QStringLiteral("C"),
                   {{QStringLiteral("data"), CloudAsset{bytes}}})};
        // This failure is thrown for the whole request and is not laid on one item, unlike a
        // missing file or zone.
        QCOMPARE(thrownCode(db->modifyRecords(batch, {}, SavePolicy::AllKeys, true)),
                 int(CloudError::InternalError));
        QVERIFY(runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), std::nullopt))
                    .modifications.isEmpty());
        // Looks past the records to the asset table, since bytes of A left behind there would not
        // show in a fetch.
        QCOMPARE(m_server->sql(QStringLiteral("SELECT count(*) FROM quillory.assets"),
                               m_server->serviceFile(role)),
                 QStringLiteral("0"));

        // The two good records go through on the same database object, so the failed transaction
        // has been cleared away.
        const auto saved =
            runToEnd(db->modifyRecords({batch[0], batch[2]}, {}, SavePolicy::AllKeys, true));
        QVERIFY(!saved.saved[0].error && !saved.saved[1].error);
        const auto back = runToEnd(db->records({{QStringLiteral("Maps"), QStringLiteral("C")}}));
        QCOMPARE(contents(back[0].record->asset(QStringLiteral("data"))->fileURL),
                 QByteArray(5000, 'm'));
    }

    // The statements of a batch are prepared on their connection once and
    // named after that. A name must never be used where the server does
    // not hold it: after a batch whose preparing the server skipped or
    // rolled back, or on a new connection.
    void preparedStatementsServeLaterBatches_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("a refused statement skipped the preparing after it")
            << QStringLiteral("refused");
        QTest::newRow("a missing file rolled the batch back") << QStringLiteral("missing");
        QTest::newRow("the connection was lost") << QStringLiteral("lost");
    }
    // Each row upsets the connection in its own way, and then all three save the same record with
    // an asset and read it back.
    void preparedStatementsServeLaterBatches() {
        QFETCH(QString, between);
        QString role;
        auto db = newDatabase(&role);
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        // The asset makes the batch use the statements for assets and their chunks as well as the
        // one for records.
        const QString bytes =
            writeFile(m_files, QStringLiteral("prepared.bin"), QByteArray(3000, 'p'));
        const CloudRecord withAsset = record(QStringLiteral("Maps"), QStringLiteral("A"),
                                             {{QStringLiteral("data"), CloudAsset{bytes}}});
        if (between == QStringLiteral("refused")) {
            // The overlong name comes first, so the refusal falls before the statements for the
            // asset, which the server then skips.
            QCOMPARE(thrownCode(db->modifyRecords(
                         {record(QStringLiteral("Maps"), QString(300, u'x')), withAsset}, {},
                         SavePolicy::AllKeys, true)),
                     int(CloudError::InternalError));
        } else if (between == QStringLiteral("missing")) {
            // Here the good asset comes first: its statements are used, and the missing file then
            // rolls the batch back.
            const auto failed = runToEnd(db->modifyRecords(
                {withAsset, record(QStringLiteral("Maps"), QStringLiteral("B"),
                                   {{QStringLiteral("data"),
                                     CloudAsset{QStringLiteral("/nonexistent/file")}}})},
                {}, SavePolicy::AllKeys, true));
            QCOMPARE(failed.saved[1].error->cloudCode(), CloudError::AssetFileNotFound);
        } else {
            // A save that works leaves statements prepared on the connection. Ending the role's
            // server sessions then takes them away while the client may still have them noted.
            runToEnd(db->modifyRecords({withAsset}, {}, SavePolicy::AllKeys, true));
            QVERIFY(m_server->sql(
                QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE usename = '%1'")
                    .arg(role)));
            // The first request finds the connection gone; the sync tries
            // again later.
            thrownCode(db->modifyRecords({withAsset}, {}, SavePolicy::AllKeys, true));
        }

        const auto saved = runToEnd(db->modifyRecords({withAsset}, {}, SavePolicy::AllKeys, true));
        // The message is built with a check for the error, because reading one that is absent
        // would be invalid when the save went well.
        QVERIFY2(
            !saved.saved[0].error,
            qPrintable(saved.saved[0].error ? saved.saved[0].error->description() : QString()));
        const auto back = runToEnd(db->records({{QStringLiteral("Maps"), QStringLiteral("A")}}));
        QCOMPARE(contents(back[0].record->asset(QStringLiteral("data"))->fileURL),
                 QByteArray(3000, 'p'));
    }

    // A zone that never was, one that was deleted and one made again each give a different answer,
    // which tells a client whether to create it, respect the deletion or start over.
    void removedZones() {
        auto db = newDatabase();
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        runToEnd(db->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("A"))}, {},
                                   SavePolicy::AllKeys, true));
        // Taken while the zone still has its first life, for use after the deletion and again
        // after the zone is remade.
        const QByteArray token =
            runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), std::nullopt)).token;

        QCOMPARE(thrownCode(db->recordZoneChanges(QStringLiteral("Never"), std::nullopt)),
                 int(CloudError::ZoneNotFound));
        runToEnd(db->modifyRecordZones({}, {QStringLiteral("Maps")}));
        QCOMPARE(thrownCode(db->recordZoneChanges(QStringLiteral("Maps"), token)),
                 int(CloudError::UserDeletedZone));
        const auto save = runToEnd(db->modifyRecords(
            {record(QStringLiteral("Maps"), QStringLiteral("B"))}, {}, SavePolicy::AllKeys, true));
        // Saving must not quietly bring a deleted zone back, so the item fails with the same code
        // as the fetch.
        QCOMPARE(save.saved[0].error->cloudCode(), CloudError::UserDeletedZone);

        // Made again, the zone is empty and the old token has expired.
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        QCOMPARE(thrownCode(db->recordZoneChanges(QStringLiteral("Maps"), token)),
                 int(CloudError::ChangeTokenExpired));
        // A token that cannot be read is treated like an expired one, so the client has one way
        // out: to fetch again without a token.
        QCOMPARE(thrownCode(db->recordZoneChanges(QStringLiteral("Maps"), QByteArray("garbage"))),
                 int(CloudError::ChangeTokenExpired));
        QVERIFY(runToEnd(db->recordZoneChanges(QStringLiteral("Maps"), std::nullopt))
                    .modifications.isEmpty());
    }

    // Sends and fetches 50 MiB and compares digests, while a timer shows that the main thread
    // stays responsive.
    void largeAssetStreamsBothWaysWithoutBlocking() {
        QString role;
        auto db = newDatabase(&role);
        runToEnd(db->modifyRecordZones({QStringLiteral("Audio")}, {}));
        // The bytes are left unset because they are all filled below: 52428800 bytes are exactly
        // 13107200 numbers of four bytes. The fixed seed makes every run send the same data.
        QByteArray data(50 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator rng(7);
        rng.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        const QString path = writeFile(m_files, QStringLiteral("long.m4a"), data);
        // The digest is kept for the comparison and the large buffer is released before the
        // transfer.
        const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
        data.clear();

        // The main thread's event loop keeps running while the bytes travel.
        int ticks = 0;
        // The timer can only fire when the event loop gets its turn, so a transfer that blocked
        // this thread would leave the count at zero.
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(1);
        const auto saved =
            runToEnd(db->modifyRecords({record(QStringLiteral("Audio"), QStringLiteral("long.m4a"),
                                               {{QStringLiteral("file"), CloudAsset{path}}})},
                                       {}, SavePolicy::AllKeys, true));
        QVERIFY(!saved.saved[0].error);
        const auto fetched =
            runToEnd(db->records({{QStringLiteral("Audio"), QStringLiteral("long.m4a")}}));
        timer.stop();
        QVERIFY(ticks > 0);
        const QString copy = fetched[0].record->asset(QStringLiteral("file"))->fileURL;
        QCOMPARE(QFileInfo(copy).size(), qint64(50 * 1024 * 1024));
        QCOMPARE(QCryptographicHash::hash(contents(copy), QCryptographicHash::Sha256), digest);

        // Replacing the record drops the old asset's bytes on the server.
        const QString shortFile = writeFile(m_files, QStringLiteral("short.m4a"), "short");
        runToEnd(db->modifyRecords({record(QStringLiteral("Audio"), QStringLiteral("long.m4a"),
                                           {{QStringLiteral("file"), CloudAsset{shortFile}}})},
                                   {}, SavePolicy::AllKeys, true));
        QCOMPARE(m_server->sql(
                     QStringLiteral("SELECT sum(octet_length(data)) FROM quillory.asset_chunks "
                                    "WHERE owner = '") +
                     role + QStringLiteral("'")),
                 QStringLiteral("5"));
    }

    // Each row is the text of a service file, with placeholders for the port and user that are
    // known only at run time. The rows differ in a single cause, so each code can be traced to it.
    void loginProblems_data() {
        QTest::addColumn<QString>("serviceText");
        QTest::addColumn<int>("code"); // 0: no account
        QTest::newRow("no such service") << "[other]\nhost=127.0.0.1\n" << 0;
        QTest::newRow("wrong password") << "[quillory]\nhost=127.0.0.1\nport=%PORT%\n"
                                           "dbname=quillory\nuser=%USER%\npassword=wrong\n"
                                        << int(CloudError::NotAuthenticated);
        QTest::newRow("unknown role") << "[quillory]\nhost=127.0.0.1\nport=%PORT%\n"
                                         "dbname=quillory\nuser=nobody_here\npassword=pw\n"
                                      << int(CloudError::NotAuthenticated);
        // The host answers but the port has no server, so this is a network error and not a
        // refused login.
        QTest::newRow("nothing listening") << "[quillory]\nhost=127.0.0.1\nport=1\n"
                                              "dbname=quillory\nuser=x\npassword=pw\n"
                                           << int(CloudError::NetworkUnavailable);
    }
    void loginProblems() {
        QFETCH(QString, serviceText);
        QFETCH(int, code);
        // A real role is made for each row, so that in the row with the wrong password only the
        // password is at fault. Rows without the placeholder leave it unused.
        const QString user = m_server->newUser();
        serviceText.replace(QStringLiteral("%PORT%"), m_server->value("QUILLORY_PG_PORT"))
            .replace(QStringLiteral("%USER%"), user);
        const QString file =
            writeFile(m_files, QStringLiteral("service.conf"), serviceText.toUtf8());
        // Looks for the service named quillory in that file. The first row defines only another
        // one, which counts as having no account.
        CloudDatabase db(CloudAccount{QStringLiteral("quillory"), file});
        // Having no account is an ordinary status and is returned, but work attempted without one
        // throws. In the other rows an account is set up and does not work, so asking for the
        // status throws already.
        if (code == 0) {
            QCOMPARE(runToEnd(db.accountStatus()).status, AccountStatus::NoAccount);
            QCOMPARE(thrownCode(db.modifyRecordZones({QStringLiteral("Maps")}, {})),
                     int(CloudError::NotAuthenticated));
        } else {
            QCOMPARE(thrownCode(db.accountStatus()), code);
        }
    }

    // Checks the quota through the layer and then by plain SQL, where nothing of the client's own
    // care applies, and last the limit on connections.
    void limitsOfTheServer() {
        QString role;
        auto db = newDatabase(&role);
        runToEnd(db->modifyRecordZones({QStringLiteral("Audio")}, {}));
        // A limit of 1000 bytes for this role, which the file of 2000 bytes below goes over on its
        // own.
        m_server->adminSql(
            QStringLiteral("INSERT INTO quillory.quotas VALUES ('%1', 1000)").arg(role));
        const QString big = writeFile(m_files, QStringLiteral("big.bin"), QByteArray(2000, 'x'));
        QCOMPARE(
            thrownCode(db->modifyRecords({record(QStringLiteral("Audio"), QStringLiteral("big"),
                                                 {{QStringLiteral("file"), CloudAsset{big}}})},
                                         {}, SavePolicy::AllKeys, true)),
            int(CloudError::QuotaExceeded));
        QVERIFY(runToEnd(db->recordZoneChanges(QStringLiteral("Audio"), std::nullopt))
                    .modifications.isEmpty());

        // Hand-written SQL cannot go around the quota either: an empty asset
        // first, then its chunks in statements of their own.
        const QString login = m_server->serviceFile(role);
        // The asset claims a size of 0 and is let in, so the chunks have to be counted by their
        // real length. The returned id ties the following statements to it.
        const auto asset =
            m_server->sql(QStringLiteral("INSERT INTO quillory.assets (zone_name, record_name, "
                                         "size) VALUES ('Audio', 'sly', 0) RETURNING asset_id"),
                          login);
        QVERIFY(asset);
        // The hex text of 2000 pairs decodes to 2000 bytes, twice the limit. A refused statement
        // gives no result, which is what the negation tests.
        QVERIFY(!m_server->sql(
            QStringLiteral("INSERT INTO quillory.asset_chunks (asset_id, chunk_no, data) "
                           "VALUES (") +
                *asset + QStringLiteral(", 0, decode(repeat('ab', 2000), 'hex'))"),
            login));
        // A single byte fits, so the refusal before it was about the size and not about writing
        // chunks at all.
        QVERIFY(m_server->sql(
            QStringLiteral("INSERT INTO quillory.asset_chunks (asset_id, chunk_no, data) "
                           "VALUES (") +
                *asset + QStringLiteral(", 0, '\\x00')"),
            login));
        // Growing a chunk that is already stored must be counted as well, or the one-byte chunk
        // would be a way in.
        QVERIFY(
            !m_server->sql(QStringLiteral("UPDATE quillory.asset_chunks SET data = "
                                          "decode(repeat('ab', 2000), 'hex') WHERE asset_id = ") +
                               *asset,
                           login));
        // Just the one byte is left, so neither refused statement stored a part of its data.
        QCOMPARE(m_server->sql(QStringLiteral("SELECT coalesce(sum(octet_length(data)), 0) FROM "
                                              "quillory.asset_chunks"),
                               login),
                 QStringLiteral("1"));

        // A role with no connection left is told to come back later.
        m_server->adminSql(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 0").arg(role));
        // A new object has to log in anew. The limit is applied when a connection is made, so the
        // one db already holds would not meet it.
        CloudDatabase again(m_server->account(role));
        try {
            runToEnd(again.accountStatus());
            QFAIL("the login went through");
        } catch (const CloudError &error) {
            QCOMPARE(error.cloudCode(), CloudError::RequestRateLimited);
            // The error must also say how long to wait. A missing time counts as zero here and
            // fails the check.
            QVERIFY(error.retryAfter().value_or(0) > 0);
        }
    }

    // Sessions of one role saving at the same instant never together pass
    // its quota: each write waits for the role's usage row, so the second
    // sees what the first stored. Rounds on new roles, as the race is won or
    // lost by timing.
    void quotaHoldsUnderConcurrentSessions() {
        // The quota is 102400 bytes and each save brings 92160, so one fits and two, at 184320, do
        // not.
        constexpr int sessions = 20;
        constexpr qint64 quota = 100 * 1024;
        const QString file =
            writeFile(m_files, QStringLiteral("ninety.bin"), QByteArray(90 * 1024, 'q'));
        for (int round = 0; round < 4; ++round) {
            QString role;
            std::vector<std::unique_ptr<CloudDatabase>> dbs;
            // The first object makes the role and its zone. The other nineteen log in as that same
            // role, each over its own connection.
            dbs.push_back(newDatabase(&role));
            runToEnd(dbs[0]->modifyRecordZones({QStringLiteral("Audio")}, {}));
            m_server->adminSql(QStringLiteral("INSERT INTO quillory.quotas VALUES ('%1', %2)")
                                   .arg(role)
                                   .arg(quota));
            for (int i = 1; i < sessions; ++i)
                dbs.push_back(std::make_unique<CloudDatabase>(m_server->account(role)));
            // Connected first, so the saves leave together.
            for (const auto &db : dbs)
                QCOMPARE(runToEnd(db->accountStatus()).status, AccountStatus::Available);
            // All the saves are begun before the first is waited for, so they overlap on the
            // server.
            std::vector<QCoro::Task<ModifyResults>> saves;
            for (int i = 0; i < sessions; ++i)
                saves.push_back(dbs[i]->modifyRecords(
                    {record(QStringLiteral("Audio"), QStringLiteral("take-%1").arg(i),
                            {{QStringLiteral("file"), CloudAsset{file}}})},
                    {}, SavePolicy::AllKeys, true));
            int saved = 0;
            for (auto &save : saves) {
                const int code = thrownCode(std::move(save));
                // Being over the quota is the one failure allowed. A deadlock or a lost connection
                // would come out as another code and must not pass for a refusal.
                QVERIFY2(code == 0 || code == CloudError::QuotaExceeded,
                         qPrintable(QString::number(code)));
                saved += code == 0 ? 1 : 0;
            }
            // Exactly one: none would mean the sessions shut each other out, and two would mean
            // both had read the usage before either wrote.
            QCOMPARE(saved, 1);
            const QString login = m_server->serviceFile(role);
            QCOMPARE(m_server->sql(QStringLiteral("SELECT count(*) FROM quillory.records"), login),
                     QStringLiteral("1"));
            // One chunk row holding 92160 bytes, all of one file, so the refused sessions left no
            // chunks behind.
            QCOMPARE(
                m_server->sql(QStringLiteral("SELECT count(*) || ' ' || sum(octet_length(data)) "
                                             "FROM quillory.asset_chunks"),
                              login),
                QStringLiteral("1 92160"));
        }
    }

    // A record's fields count like its assets, and a batch that would pass
    // the quota keeps nothing; deleting frees the space again.
    void quotaCountsRecordFields() {
        QString role;
        auto db = newDatabase(&role);
        runToEnd(db->modifyRecordZones({QStringLiteral("Maps")}, {}));
        m_server->adminSql(
            QStringLiteral("INSERT INTO quillory.quotas VALUES ('%1', 100000)").arg(role));
        // A record with 40000 characters of text and no file. Two come to 80000, within the limit
        // of 100000, and a third would pass it. The letter changes with n, so the records differ
        // in content.
        const auto large = [](int n) {
            return record(QStringLiteral("Maps"), QStringLiteral("large-%1").arg(n),
                          {{QStringLiteral("text"), QString(40000, QChar(u'a' + n))}});
        };
        runToEnd(db->modifyRecords({large(0), large(1)}, {}, SavePolicy::AllKeys, true));
        QCOMPARE(thrownCode(db->modifyRecords({large(2)}, {}, SavePolicy::AllKeys, true)),
                 int(CloudError::QuotaExceeded));
        // Saving the items on their own makes no difference here: going over the quota is thrown
        // for the whole request and not reported on the item.
        QCOMPARE(thrownCode(db->modifyRecords({large(3)}, {}, SavePolicy::AllKeys, false)),
                 int(CloudError::QuotaExceeded));
        const QString login = m_server->serviceFile(role);
        QCOMPARE(m_server->sql(QStringLiteral("SELECT string_agg(record_name, ' ' ORDER BY "
                                              "record_name) FROM quillory.records"),
                               login),
                 QStringLiteral("large-0 large-1"));
        // Takes about 40000 off the count, which is just what lets large-2 in where it was refused
        // before.
        runToEnd(db->modifyRecords({}, {{QStringLiteral("Maps"), QStringLiteral("large-0")}},
                                   SavePolicy::AllKeys, true));
        runToEnd(db->modifyRecords({large(2)}, {}, SavePolicy::AllKeys, true));
        // The count is the sum of what is kept, and a role cannot change it.
        QVERIFY(!m_server->sql(QStringLiteral("UPDATE quillory.usage SET bytes = 0"), login));
        const auto bytes = m_server->sql(QStringLiteral("SELECT bytes FROM quillory.usage"), login);
        // Checked before the value is read below, as a failed query has none. The count is tested
        // as a range because it covers more than the 80000 characters of text.
        QVERIFY(bytes);
        QVERIFY2(bytes->toLongLong() > 80000 && bytes->toLongLong() <= 100000, qPrintable(*bytes));
    }

    // Saving a record again releases its earlier asset (the quota counts
    // only what is kept), and saving a deleted record again ends its deletion.
    void savingAgainReplacesAssetsAndDeletion() {
        QString role;
        auto db = newDatabase(&role);
        runToEnd(db->modifyRecordZones({QStringLiteral("Audio")}, {}));
        // Room for one file of 1000 bytes but not for two. The three saves in a row go through
        // only if each one gives back the space of the asset it replaces.
        m_server->adminSql(
            QStringLiteral("INSERT INTO quillory.quotas VALUES ('%1', 1500)").arg(role));
        const QString file = writeFile(m_files, QStringLiteral("kilo.bin"), QByteArray(1000, 'x'));
        const CloudRecord withFile = record(QStringLiteral("Audio"), QStringLiteral("a"),
                                            {{QStringLiteral("file"), CloudAsset{file}}});
        for (int i = 0; i < 3; ++i)
            runToEnd(db->modifyRecords({withFile}, {}, SavePolicy::AllKeys, true));
        // Taken while the record exists. The deletion and the new save both come after it, and a
        // client must see only where they ended.
        const QByteArray token =
            runToEnd(db->recordZoneChanges(QStringLiteral("Audio"), std::nullopt)).token;
        runToEnd(db->modifyRecords({}, {{QStringLiteral("Audio"), QStringLiteral("a")}},
                                   SavePolicy::AllKeys, true));
        runToEnd(db->modifyRecords({withFile}, {}, SavePolicy::AllKeys, true));
        const ZoneChanges changes = runToEnd(db->recordZoneChanges(QStringLiteral("Audio"), token));
        // Reported once, as a modification. If the deletion were listed too, a client applying
        // both could drop the record it has just received.
        QCOMPARE(names(changes.modifications), QStringList{QStringLiteral("a")});
        QVERIFY(changes.deletions.isEmpty());
        QCOMPARE(contents(changes.modifications[0].record->asset(QStringLiteral("file"))->fileURL),
                 QByteArray(1000, 'x'));
    }

    // Two roles use the same zone and record names, first through the layer and then by SQL with
    // the second role's own login, which has to be stopped by the server itself.
    void rowsOfOneRoleAreInvisibleToAnother() {
        QString alice;
        QString bob;
        auto a = newDatabase(&alice);
        auto b = newDatabase(&bob);
        runToEnd(a->modifyRecordZones({QStringLiteral("Maps")}, {}));
        runToEnd(b->modifyRecordZones({QStringLiteral("Maps")}, {}));
        const QString file = writeFile(m_files, QStringLiteral("secret.json"), "alice's secret");
        runToEnd(a->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("same-name"),
                                          {{QStringLiteral("data"), CloudAsset{file}}})},
                                  {}, SavePolicy::AllKeys, true));
        // Same zone, same name, but no fields. It must neither replace the other role's record nor
        // conflict with it.
        runToEnd(b->modifyRecords({record(QStringLiteral("Maps"), QStringLiteral("same-name"))}, {},
                                  SavePolicy::AllKeys, true));

        // Through the layer, each sees only its own record of that name.
        QVERIFY(runToEnd(b->records({{QStringLiteral("Maps"), QStringLiteral("same-name")}}))[0]
                    .record->fields.isEmpty());
        // The asset is still there, so the later save under the same name by the other role did
        // not touch this record.
        QVERIFY(runToEnd(a->records({{QStringLiteral("Maps"), QStringLiteral("same-name")}}))[0]
                    .record->asset(QStringLiteral("data")));

        // Hand-written SQL with bob's own login reads, changes and deletes nothing of alice's.
        const QString bobLogin = m_server->serviceFile(bob);
        // The same three statements run on each table that holds a role's data. A new table with
        // an owner column belongs in this list.
        for (const char *table : {"zones", "records", "assets", "asset_chunks"}) {
            const QString t = QString::fromLatin1(table);
            // The query itself is allowed and simply finds no rows of others, so the answer is 0
            // and not an error.
            QCOMPARE(m_server->sql(QStringLiteral("SELECT count(*) FROM quillory.") + t +
                                       QStringLiteral(" WHERE owner <> current_user"),
                                   bobLogin),
                     QStringLiteral("0"));
            // Counts the rows really changed. Setting the owner to itself would do no harm, but
            // even that must reach none of the other role's rows.
            QCOMPARE(m_server->sql(QStringLiteral("WITH c AS (UPDATE quillory.") + t +
                                       QStringLiteral(" SET owner = owner WHERE owner = '") +
                                       alice +
                                       QStringLiteral("' RETURNING 1) SELECT count(*) FROM c"),
                                   bobLogin),
                     QStringLiteral("0"));
            QCOMPARE(m_server->sql(QStringLiteral("WITH c AS (DELETE FROM quillory.") + t +
                                       QStringLiteral(" WHERE owner = '") + alice +
                                       QStringLiteral("' RETURNING 1) SELECT count(*) FROM c"),
                                   bobLogin),
                     QStringLiteral("0"));
        }
        // Adding a row in another's name is refused outright, as is handing over one's own rows
        // and taking on the other role in the statements after it.
        QVERIFY(!m_server->sql(
            QStringLiteral("INSERT INTO quillory.records (owner, zone_name, record_name, "
                           "record_type) VALUES ('") +
                alice + QStringLiteral("', 'Maps', 'planted', 'Map')"),
            bobLogin));
        QVERIFY(!m_server->sql(QStringLiteral("UPDATE quillory.records SET owner = '") + alice +
                                   QStringLiteral("'"),
                               bobLogin));
        QVERIFY(!m_server->sql(QStringLiteral("SET ROLE ") + alice, bobLogin));
        // Run without the second role's login. A count of 1 shows that the record is still there
        // and that neither the planted row nor a handed-over one arrived.
        QCOMPARE(
            m_server->sql(QStringLiteral("SELECT count(*) FROM quillory.records WHERE owner = '") +
                          alice + QStringLiteral("'")),
            QStringLiteral("1"));
        const auto aliceChunk =
            runToEnd(a->records({{QStringLiteral("Maps"), QStringLiteral("same-name")}}));
        // Last, the content: the bytes are as they were first saved, after all the statements
        // above.
        QCOMPARE(contents(aliceChunk[0].record->asset(QStringLiteral("data"))->fileURL),
                 QByteArray("alice's secret"));
    }

    // Uses a server of its own, because halting the shared one would take it away from the other
    // tests.
    void stoppedServerAndBack() {
        auto server = CloudDbServer::startPrivate();
        QVERIFY(server);
        const QString role = server->newUser();
        CloudDatabase db(server->account(role));
        runToEnd(db.modifyRecordZones({QStringLiteral("Maps")}, {}));
        QVERIFY(server->halt());
        // The connection was open when the server went down, so the loss may show either as a
        // broken exchange or as a failed attempt to connect. Both codes are right here.
        const int code = thrownCode(db.recordZoneChanges(QStringLiteral("Maps"), std::nullopt));
        QVERIFY2(code == CloudError::NetworkUnavailable || code == CloudError::NetworkFailure,
                 qPrintable(QString::number(code)));
        // By now the old connection is known to be gone, so this is a fresh attempt at a server
        // that is not there, with just one possible code.
        QCOMPARE(thrownCode(db.accountStatus()), int(CloudError::NetworkUnavailable));
        QVERIFY(server->resume());
        // The same object connects again by itself once the server is back, and the zone made
        // before the halt is still there.
        QCOMPARE(runToEnd(db.accountStatus()).status, AccountStatus::Available);
        QVERIFY(runToEnd(db.recordZoneChanges(QStringLiteral("Maps"), std::nullopt))
                    .modifications.isEmpty());
    }
};

QUILLORY_TEST_MAIN(TestCloudDb)
#include "tst_clouddb.moc"
