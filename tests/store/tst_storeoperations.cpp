#include "FileContents.h"
#include "ManualClock.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileNames.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

const QDateTime created(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

QDateTime at(int hour) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, 0), Qt::UTC);
}

MindMapDocument document(const QString &title, const QDateTime &updatedAt) {
    MindMapDocument d;
    d.title = title;
    d.createdAt = created;
    d.updatedAt = updatedAt;
    return d;
}

Recording recording(const QString &audioFileName,
                    const QString &transcript = QStringLiteral("words")) {
    Recording r;
    r.date = created; // files keep whole seconds
    r.audioFileName = audioFileName;
    r.transcript = transcript;
    r.duration = audioFileName.isEmpty() ? 0 : 12;
    if (audioFileName.isEmpty())
        r.isText = true;
    return r;
}

// A document built from its recordings: one root node and a note.
MindMapDocument built(const QList<Recording> &recordings) {
    MindMapDocument d = document(QStringLiteral("Built"), at(10));
    d.recordings = recordings;
    d.note.overview = QStringLiteral("Overview");
    d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Built")},
               MapNode{QStringLiteral("a"), QString(QStringLiteral("root")), QStringLiteral("A")}};
    return d;
}

QStringList titles(const QList<MindMapDocument> &documents) {
    QStringList result;
    for (const MindMapDocument &d : documents)
        result.append(d.title);
    return result;
}

QList<QUuid> ids(const QList<Recording> &recordings) {
    QList<QUuid> result;
    for (const Recording &r : recordings)
        result.append(r.id);
    return result;
}

QJsonObject fileObject(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString trashedFile(const QString &name) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trash/files/") + name;
}

} // namespace

class TestStoreOperations : public QObject {
    Q_OBJECT

    ManualClock *m_clock = nullptr;
    CloudSync *m_sync = nullptr;

    // The data folder sits under $XDG_DATA_HOME, as in the app, so audio
    // sent to the system Trash lands in the sandbox's own Trash.
    static QString dataFolder() { return DataFolder::path(); }
    static QString audioPath(const QString &name) {
        return dataFolder() + QStringLiteral("/Audio/") + name;
    }
    static QString documentFile(const QUuid &id) {
        return dataFolder() + QStringLiteral("/Maps/") + DocumentCoding::uuidText(id) +
               QStringLiteral(".json");
    }

    // Writes documents (and an audio file for each recording that names
    // one) the way the app left them, so a new store loads them.
    void seed(const QList<MindMapDocument> &documents) {
        MindMapStore writer(dataFolder());
        m_sync->setStore(&writer);
        for (const MindMapDocument &d : documents) {
            writer.save(d);
            for (const Recording &r : d.recordings) {
                const auto path =
                    FileNames::pathIn(dataFolder() + QStringLiteral("/Audio"), r.audioFileName);
                if (!path)
                    continue;
                QFile audio(*path);
                QVERIFY(audio.open(QIODevice::WriteOnly));
                audio.write("audio of " + r.audioFileName.toUtf8());
            }
        }
    }

    // How many times the store asked sync for a pass.
    int reports() const { return m_clock->requested; }

private slots:
    void init() {
        UserDefaults::shared().clear();
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .removeRecursively();
        m_clock = new ManualClock;
        m_sync = new CloudSync(m_clock->factory(), true);
    }
    void cleanup() {
        delete m_sync;
        delete m_clock;
    }

    void rename_data() {
        QTest::addColumn<bool>("trashed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: nothing stored

        QTest::newRow("trimmed new title") << false << "  Plans\n"
                                           << "Plans";
        QTest::newRow("own title with white space") << false << " \tWeekly\n"
                                                    << "";
        QTest::newRow("blank") << false << " \n "
                               << "";
        QTest::newRow("in the Trash") << true << "Plans"
                                      << "";
    }
    void rename() {
        QFETCH(bool, trashed);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        MindMapDocument target = document(QStringLiteral("Weekly"), at(8));
        if (trashed)
            target.deletedAt = at(9);
        const MindMapDocument newer = document(QStringLiteral("Newer"), at(11));
        const MindMapDocument older = document(QStringLiteral("Older"), at(7));
        seed({older, target, newer});
        const QByteArray fileBefore = contents(documentFile(target.id));

        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        store.rename(target.id, text);

        const MindMapDocument after = *store.findDocument(target.id);
        const QJsonObject file = fileObject(store.documentPath(target.id));
        if (expected.isEmpty()) {
            QCOMPARE(after, target);
            QCOMPARE(contents(documentFile(target.id)), fileBefore);
            QCOMPARE(reports(), 0);
            return;
        }
        QCOMPARE(after.title, expected);
        QCOMPARE(after.titleLocked, true);
        QCOMPARE(after.updatedAt, target.updatedAt);
        QCOMPARE(titles(store.maps()),
                 (QStringList{QStringLiteral("Newer"), expected, QStringLiteral("Older")}));
        QCOMPARE(file.value(QStringLiteral("title")).toString(), expected);
        QCOMPARE(file.value(QStringLiteral("titleLocked")).toBool(), true);
        QCOMPARE(reports(), 1);
    }

    void maskingStoresEveryFoundDocumentAndUnmaskingDropsTheMember() {
        const MindMapDocument a = document(QStringLiteral("A"), at(8));
        const MindMapDocument b = document(QStringLiteral("B"), at(9));
        MindMapDocument trashed = document(QStringLiteral("T"), at(7));
        trashed.deletedAt = at(10);
        seed({a, b, trashed});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QSignalSpy passes(m_sync, &CloudSync::passStarted);

        store.setMasked({a.id, b.id, trashed.id, QUuid::createUuid()}, true);
        QCOMPARE(reports(), 2);
        QCOMPARE(store.findMap(a.id)->masked, true);
        QCOMPARE(store.findMap(b.id)->masked, true);
        QCOMPARE(store.findDocument(trashed.id)->masked, std::nullopt);
        QCOMPARE(fileObject(store.documentPath(a.id)).value(QStringLiteral("masked")).toBool(),
                 true);

        // Masking again stores again, each store reporting on its own.
        store.setMasked({a.id}, true);
        QCOMPARE(reports(), 3);

        store.setMasked({a.id}, false);
        QCOMPARE(reports(), 4);
        QCOMPARE(store.findMap(a.id)->masked, std::nullopt);
        QVERIFY(!fileObject(store.documentPath(a.id)).contains(QStringLiteral("masked")));
        QCOMPARE(store.findMap(a.id)->updatedAt, a.updatedAt);

        // The burst still leads to a single pass, six seconds after its end.
        m_clock->advance(5999);
        QCOMPARE(passes.count(), 0);
        m_clock->advance(1);
        QCOMPARE(passes.count(), 1);
    }

    void coverColor_data() {
        QTest::addColumn<bool>("modern");
        QTest::addColumn<QVariant>("vintageBefore"); // invalid: absent
        QTest::addColumn<QVariant>("modernBefore");
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<bool>("stored");

        const QVariant none;
        QTest::newRow("modern: set 3, vintage kept")
            << true << QVariant(5) << none << QVariant(3) << true;
        QTest::newRow("modern: same colour again")
            << true << QVariant(5) << QVariant(3) << QVariant(3) << false;
        QTest::newRow("modern: none on none") << true << QVariant(5) << none << none << false;
        QTest::newRow("vintage: clear, modern kept")
            << false << QVariant(4) << QVariant(2) << none << true;
        QTest::newRow("vintage: same colour again")
            << false << QVariant(4) << QVariant(2) << QVariant(4) << false;
    }
    void coverColor() {
        QFETCH(bool, modern);
        QFETCH(QVariant, vintageBefore);
        QFETCH(QVariant, modernBefore);
        QFETCH(QVariant, chosen);
        QFETCH(bool, stored);
        const auto optional = [](const QVariant &v) {
            return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        };
        MindMapDocument d = document(QStringLiteral("D"), at(8));
        d.coverColor = optional(vintageBefore);
        d.coverColorModern = optional(modernBefore);
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        store.appearance()->setAppTheme(modern ? AppTheme::Modern : AppTheme::Vintage);

        store.setCoverColor(d.id, optional(chosen));

        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(reports(), stored ? 1 : 0);
        QCOMPARE(modern ? after.coverColor : after.coverColorModern,
                 modern ? d.coverColor : d.coverColorModern);
        QCOMPARE(modern ? after.coverColorModern : after.coverColor, optional(chosen));
        // What the file holds after a reload.
        const MindMapDocument reloaded = *MindMapStore(dataFolder()).findMap(d.id);
        QCOMPARE(reloaded, after);
    }

    void operationsOnTrashedOrUnknownDocumentsDoNothing() {
        MindMapDocument trashed = built({recording(QStringLiteral("T1.m4a"))});
        trashed.deletedAt = at(12);
        seed({trashed});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        store.setCoverColor(trashed.id, 3);
        QVERIFY(!store.discardUnbuilt(trashed.id));
        QVERIFY(!store.discardUnbuilt(QUuid::createUuid()));
        store.removeDocument(QUuid::createUuid());
        QCOMPARE(store.trash(), QList<MindMapDocument>{trashed});
        QVERIFY(QFile::exists(audioPath(QStringLiteral("T1.m4a"))));
        QCOMPARE(reports(), 0);
    }

    void discardOnBuiltDocumentWithoutBuiltIdsRemovesOnlyTheLast() {
        MindMapDocument d =
            built({recording(QStringLiteral("One.m4a")), recording(QStringLiteral("Two.m4a")),
                   recording(QStringLiteral("Three.m4a"))});
        d.state = ProcessingState::failed(QStringLiteral("The note writer returned no map."));
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);

        QCOMPARE(store.discardUnbuilt(d.id), false);

        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(after.recordings, d.recordings.mid(0, 2));
        QCOMPARE(after.builtRecordingIds, ids(d.recordings.mid(0, 2)));
        QCOMPARE(after.state, ProcessingState::idle());
        QCOMPARE(after.nodes, d.nodes);
        QCOMPARE(after.note, d.note);
        QCOMPARE(after.updatedAt, d.updatedAt);
        QVERIFY(!QFile::exists(audioPath(QStringLiteral("Three.m4a"))));
        QVERIFY(QFile::exists(trashedFile(QStringLiteral("Three.m4a"))));
        QVERIFY(QFile::exists(audioPath(QStringLiteral("One.m4a"))));
        QVERIFY(QFile::exists(audioPath(QStringLiteral("Two.m4a"))));
        QCOMPARE(reports(), 1);
        QCOMPARE(*MindMapStore(dataFolder()).findMap(d.id), after);
    }

    void discardWithBuiltIdsRemovesEveryAdditionInOrder() {
        // An addition of a typed note and a recording after a build of two;
        // the typed note has no audio, and only the last component of a
        // name with a folder part is ever used.
        const Recording first = recording(QStringLiteral("First.m4a"));
        const Recording second = recording(QStringLiteral("Second.m4a"));
        const Recording typed = recording(QStringLiteral(""));
        const Recording escaping = recording(QStringLiteral("../Maps/Escape.m4a"));
        MindMapDocument d = built({first, typed, second, escaping});
        d.builtRecordingIds = QList<QUuid>{second.id, first.id};
        seed({d});
        QFile outside(dataFolder() + QStringLiteral("/Maps/Escape.m4a"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);

        QCOMPARE(store.discardUnbuilt(d.id), false);

        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(ids(after.recordings), (QList<QUuid>{first.id, second.id}));
        QCOMPARE(after.builtRecordingIds, (QList<QUuid>{first.id, second.id}));
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/Maps/Escape.m4a")));
        QVERIFY(QFile::exists(trashedFile(QStringLiteral("Escape.m4a"))));
        QVERIFY(QFile::exists(audioPath(QStringLiteral("First.m4a"))));
    }

    void discardWithNothingUnbuiltStillStoresTheDocument() {
        MindMapDocument d = built({recording(QStringLiteral("One.m4a"))});
        d.builtRecordingIds = QList<QUuid>{d.recordings[0].id, QUuid::createUuid()};
        d.state =
            ProcessingState::failed(QStringLiteral("Claude declined to process this recording."));
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QCOMPARE(store.discardUnbuilt(d.id), false);
        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(after.recordings, d.recordings);
        QCOMPARE(after.builtRecordingIds, QList<QUuid>{d.recordings[0].id});
        QCOMPARE(after.state, ProcessingState::idle());
        QCOMPARE(reports(), 1);
    }

    void discardWhileProcessingChangesNothing_data() {
        QTest::addColumn<bool>("transcribing");
        QTest::newRow("transcribing") << true;
        QTest::newRow("summarizing") << false;
    }
    void discardWhileProcessingChangesNothing() {
        QFETCH(bool, transcribing);
        MindMapDocument d =
            built({recording(QStringLiteral("One.m4a")), recording(QStringLiteral("Two.m4a"))});
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        // Loading repairs a processing state, so the job sets it afresh.
        d.state = transcribing ? ProcessingState::transcribing() : ProcessingState::summarizing();
        store.save(d);
        QCOMPARE(store.discardUnbuilt(d.id), false);
        QCOMPARE(*store.findMap(d.id), d);
        QVERIFY(QFile::exists(audioPath(QStringLiteral("Two.m4a"))));
        QCOMPARE(reports(), 0);
    }

    void discardOnNeverBuiltDocumentTrashesItWhole() {
        MindMapDocument d = document(QStringLiteral("Draft"), at(8));
        d.recordings = {recording(QStringLiteral("Draft.m4a"), QStringLiteral(""))};
        d.state = ProcessingState::failed(
            QStringLiteral("This recording hasn't been turned into a mind map yet."));
        const MindMapDocument other = document(QStringLiteral("Other"), at(9));
        seed({d, other});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);

        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QCOMPARE(store.discardUnbuilt(d.id), true);

        QCOMPARE(titles(store.maps()), QStringList{QStringLiteral("Other")});
        QCOMPARE(store.trash().size(), 1);
        MindMapDocument trashed = store.trash().first();
        QVERIFY(trashed.deletedAt && *trashed.deletedAt >= before);
        trashed.deletedAt.reset();
        QCOMPARE(trashed, d); // state, recordings and all else as they were
        QVERIFY(QFile::exists(audioPath(QStringLiteral("Draft.m4a"))));
        QCOMPARE(reports(), 1);
    }

    void emptyingAnEmptyTrashStillRecordsDeletions() {
        const MindMapDocument live = built({recording(QStringLiteral("Live.m4a"))});
        seed({live});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QSignalSpy trashChanged(&store, &MindMapStore::trashChanged);
        store.emptyTrash();
        // recordDeletions asked for a pass, though it had nothing to queue.
        QCOMPARE(reports(), 1);
        QVERIFY(m_sync->pendingDeletions().isEmpty());
        QCOMPARE(trashChanged.count(), 0);
        QVERIFY(QFile::exists(audioPath(QStringLiteral("Live.m4a"))));
        QVERIFY(QFile::exists(store.documentPath(live.id)));
    }

    void emptyingTheTrashDeletesEveryTrashedFileOutright() {
        MindMapDocument first =
            built({recording(QStringLiteral("A1.m4a")), recording(QStringLiteral("")),
                   recording(QStringLiteral("A2.m4a"))});
        first.deletedAt = at(12);
        MindMapDocument second = document(QStringLiteral("Second"), at(8));
        second.recordings = {recording(QStringLiteral("B1.m4a")), recording(QStringLiteral(".."))};
        second.deletedAt = at(13);
        const MindMapDocument live = built({recording(QStringLiteral("Live.m4a"))});
        seed({first, second, live});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QCOMPARE(store.trash().size(), 2);

        store.emptyTrash();

        QVERIFY(store.trash().isEmpty());
        QCOMPARE(store.maps(), QList<MindMapDocument>{live});
        for (const QString &name : QStringList{QStringLiteral("A1.m4a"), QStringLiteral("A2.m4a"),
                                               QStringLiteral("B1.m4a")}) {
            QVERIFY2(!QFile::exists(audioPath(name)), qPrintable(name));
            QVERIFY2(!QFile::exists(trashedFile(name)), qPrintable(name));
        }
        QVERIFY(!QFile::exists(store.documentPath(first.id)));
        QVERIFY(!QFile::exists(store.documentPath(second.id)));
        QVERIFY(QFile::exists(audioPath(QStringLiteral("Live.m4a"))));
        QVERIFY(QFile::exists(store.documentPath(live.id)));

        QCOMPARE(
            m_sync->pendingDeletions().value(DocumentCoding::uuidText(first.id)),
            (QStringList{QStringLiteral("A1.m4a"), QStringLiteral(""), QStringLiteral("A2.m4a")}));
        QCOMPARE(m_sync->pendingDeletions().value(DocumentCoding::uuidText(second.id)),
                 (QStringList{QStringLiteral("B1.m4a"), QStringLiteral("")}));
        QCOMPARE(reports(), 1);
        QVERIFY(MindMapStore(dataFolder()).trash().isEmpty());
    }

    void removeDocumentDeletesFilesWithoutReporting_data() {
        QTest::addColumn<bool>("trashed");
        QTest::newRow("live") << false;
        QTest::newRow("in the Trash") << true;
    }
    void removeDocumentDeletesFilesWithoutReporting() {
        QFETCH(bool, trashed);
        MindMapDocument gone = built({recording(QStringLiteral("Gone.m4a"))});
        if (trashed)
            gone.deletedAt = at(12);
        const MindMapDocument kept = document(QStringLiteral("Kept"), at(9));
        seed({gone, kept});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);

        store.removeDocument(gone.id);

        QVERIFY(!store.findDocument(gone.id));
        QCOMPARE(store.maps(), QList<MindMapDocument>{kept});
        QVERIFY(store.trash().isEmpty());
        QVERIFY(!QFile::exists(audioPath(QStringLiteral("Gone.m4a"))));
        QVERIFY(!QFile::exists(store.documentPath(gone.id)));
        QCOMPARE(reports(), 0);
        QVERIFY(m_sync->pendingDeletions().isEmpty());
    }

    // A copy made beside the store ("copy of first.json") carries the
    // document's id under another name: deleting the document for good
    // removes it too, or the next launch brings the document back. A
    // copy of another document stays.
    void deletingForGoodRemovesEveryFileWithItsId_data() {
        QTest::addColumn<bool>("emptyTrash");
        QTest::newRow("Empty Trash") << true;
        QTest::newRow("removed by sync") << false;
    }
    void deletingForGoodRemovesEveryFileWithItsId() {
        QFETCH(bool, emptyTrash);
        MindMapDocument first = document(QStringLiteral("first"), at(9));
        const MindMapDocument kept = document(QStringLiteral("Kept"), at(8));
        seed({first, kept});
        const QString maps = dataFolder() + QStringLiteral("/Maps/");
        // One copy as it was when live, one copy of the kept document.
        QVERIFY(QFile::copy(documentFile(first.id), maps + QStringLiteral("copy of first.json")));
        QVERIFY(QFile::copy(documentFile(kept.id), maps + QStringLiteral("copy of kept.json")));
        first.deletedAt = at(12);
        seed({first});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QCOMPARE(store.trash().size(), 1);

        if (emptyTrash)
            store.emptyTrash();
        else
            store.removeDocument(first.id);

        QVERIFY(!store.findDocument(first.id));
        QStringList left = QDir(maps).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, (QStringList{DocumentCoding::uuidText(kept.id) + QStringLiteral(".json"),
                                    QStringLiteral("copy of kept.json")}));
        MindMapStore nextLaunch(dataFolder());
        QVERIFY(!nextLaunch.findDocument(first.id));
        QCOMPARE(nextLaunch.maps(), QList<MindMapDocument>{kept});
    }

    void textIdsFromViewsReachTheSameOperations() {
        MindMapDocument d = document(QStringLiteral("D"), at(8));
        d.coverColor = 4;
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        const QString id = DocumentCoding::uuidText(d.id);

        store.rename(id.toLower(), QStringLiteral("Renamed"));
        store.setMasked(QStringList{id, QStringLiteral("not an id")}, true);
        store.setCoverColor(id, QVariant()); // undefined from a view: no colour
        store.setCoverColor(QStringLiteral("not an id"), 2);
        QVERIFY(!store.discardUnbuilt(QStringLiteral("not an id")));

        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(after.title, QStringLiteral("Renamed"));
        QCOMPARE(after.masked, true);
        QCOMPARE(after.coverColor, std::nullopt);
        QCOMPARE(reports(), 3);
        QVERIFY(store.discardUnbuilt(id)); // never built: to the Trash
    }
};

QUILLORY_TEST_MAIN(TestStoreOperations)
#include "tst_storeoperations.moc"
