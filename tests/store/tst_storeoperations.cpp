/*
 * Runs a MindMapStore with a CloudSync attached against real files in a sandboxed data folder, and
 * compares what the store holds, what its files hold, where the audio went and how often sync was
 * asked for a pass. A test seeds documents into the folder, opens a fresh store on it, hands that
 * store to the sync object, acts, and then compares; another store opened on the same folder shows
 * what a next launch would read. Changes that are written in batches have to be settled before
 * their results are checked. Folder, settings, clock and sync object are made anew for each run,
 * so the counts start from zero.
 */
#include "FileContents.h"
#include "ManualClock.h"
#include "StoreSettle.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileNames.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

const QDateTime created(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// Falls on the day after `created`, so an update time is later than the creation time whatever the
// hour. The hours are there to order documents: at(11) is newer than at(8), and lists are expected
// newest first.
QDateTime at(int hour) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, 0), Qt::UTC);
}

// Leaves the id to the type's own default; the tests tell documents apart by it. With no nodes and
// no note the result counts as a draft that was never built, which is what makes discardUnbuilt
// send it to the Trash whole.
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
    // An empty file name stands for a typed note: duration 0 and the text flag set. Other names
    // give a recording with duration 12.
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

// Gives an empty object when the file can't be opened or holds no JSON object, so a missing file
// shows up as an empty title or a false flag in the comparison instead of a crash.
QJsonObject fileObject(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The path follows the desktop Trash layout under the data home. It expects the file to keep its
// own name there, which holds because init() empties the folder and no earlier file of that name
// can force a renamed one.
QString trashedFile(const QString &name) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trash/files/") + name;
}

// Counts the changes a list model announces: resets, runs of rows removed,
// inserted or moved, and runs of changed rows.
struct ModelChanges {
    // The spies count from the moment they are built, so make this after the store has loaded and
    // before the action under test.
    explicit ModelChanges(QAbstractItemModel *model)
        : reset(model, &QAbstractItemModel::modelReset),
          removed(model, &QAbstractItemModel::rowsRemoved),
          inserted(model, &QAbstractItemModel::rowsInserted),
          moved(model, &QAbstractItemModel::rowsMoved),
          changed(model, &QAbstractItemModel::dataChanged) {}
    // Adding up the kinds makes the check strict: a reset counts 1, but a removal followed by an
    // insertion counts 2 and fails a test that expects a single change.
    qsizetype count() const {
        return reset.count() + removed.count() + inserted.count() + moved.count() + changed.count();
    }
    QSignalSpy reset, removed, inserted, moved, changed;
};

// The ids of the model's rows, in order.
QList<QUuid> rowIds(const QAbstractItemModel &model) {
    // Compared with documentIds() of the store's list, this shows that the model has the same
    // documents in the same order. A role value that is no id becomes a null id and so breaks the
    // comparison.
    QList<QUuid> result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(QUuid::fromString(
            model.data(model.index(row, 0), DocumentListModel::DocumentIdRole).toString()));
    return result;
}

QList<QUuid> documentIds(const QList<MindMapDocument> &documents) {
    QList<QUuid> result;
    for (const MindMapDocument &d : documents)
        result.append(d.id);
    return result;
}

// For comparisons where the order isn't fixed, such as documents that share one deletion time.
QSet<QUuid> idSet(const QList<MindMapDocument> &documents) {
    QSet<QUuid> result;
    for (const MindMapDocument &d : documents)
        result.insert(d.id);
    return result;
}

} // namespace

// Qt Test calls init() and cleanup() around every test, and around every data row of a test, so
// rows can't influence one another.
class TestStoreOperations : public QObject {
    Q_OBJECT

    ManualClock *m_clock = nullptr;
    // Built on the manual clock's factory, so time for it passes only when a test advances the
    // clock. It works with the store last given to setStore(): seed() points it at its own writer,
    // and a test has to point it at the store it acts on.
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
        // A separate store does the writing and is gone when this returns, so the test's store has
        // to load everything from disk. Saving asks sync for no pass; the tests that expect exact
        // report counts after seeding depend on that. It may be called twice in a test: the second
        // call overwrites the file of a document with the same id.
        MindMapStore writer(dataFolder());
        m_sync->setStore(&writer);
        for (const MindMapDocument &d : documents) {
            writer.save(d);
            for (const Recording &r : d.recordings) {
                // Yields no path for a typed note's empty name or for "..", and those get no file.
                // A name with a folder part is cut to its last component, so "../Maps/Escape.m4a"
                // is written as Escape.m4a inside Audio.
                const auto path =
                    FileNames::pathIn(dataFolder() + QStringLiteral("/Audio"), r.audioFileName);
                if (!path)
                    continue;
                QFile audio(*path);
                // QVERIFY in a helper returns from the helper alone: the test is marked as failed
                // but carries on after the call.
                QVERIFY(audio.open(QIODevice::WriteOnly));
                audio.write("audio of " + r.audioFileName.toUtf8());
            }
        }
    }

    // Writes the documents' files as plainly as a library is copied in:
    // quicker than the store's durable writes for thousands of them.
    static void seedFiles(const QList<MindMapDocument> &documents) {
        // No store has run on this folder yet, so its subfolders have to be made first.
        QDir().mkpath(dataFolder() + QStringLiteral("/Maps"));
        QDir().mkpath(dataFolder() + QStringLiteral("/Audio"));
        for (const MindMapDocument &d : documents) {
            QFile file(documentFile(d.id));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
            for (const Recording &r : d.recordings) {
                // The name is used as it is, without FileNames::pathIn, so seedFiles() suits only
                // documents whose recordings have plain file names, as library() makes them. The
                // audio files stay empty; just their presence is counted.
                QFile audio(audioPath(r.audioFileName));
                QVERIFY(audio.open(QIODevice::WriteOnly));
            }
        }
    }

    // Live documents, newest first, each with a note and an audio file,
    // then trashed ones that were changed before all of them.
    static QList<MindMapDocument> library(int live, int trashed, bool masked) {
        QList<MindMapDocument> documents;
        for (int i = 0; i < live + trashed; ++i) {
            // Each document is one second older than the one before: number 0 has 20:00:00 and
            // number 3499 has 19:01:41. Distinct whole seconds survive the files, and the list
            // order equals the expected order of the store, also after a restore has mixed both
            // groups.
            MindMapDocument d = document(QStringLiteral("Doc %1").arg(i), at(20).addSecs(-i));
            d.recordings = {recording(QStringLiteral("audio-%1.m4a").arg(i))};
            d.note.overview = QStringLiteral("An overview of document %1.").arg(i);
            // Marks the trashed documents too, so that unmasking the live ones can be seen to
            // leave the Trash alone.
            if (masked)
                d.masked = true;
            // All trashed documents share one deletion time, so that time gives them no order
            // among themselves.
            if (i >= live)
                d.deletedAt = at(21);
            documents.append(d);
        }
        return documents;
    }

    // How many times the store asked sync for a pass.
    int reports() const { return m_clock->requested; }

private slots:
    // The settings are filled before the sync object is created, and the clock exists before it
    // because its factory is passed in. The removal takes the whole generic data location with
    // documents, audio and Trash, so the test must run with that location pointing into its
    // sandbox.
    void init() {
        UserDefaults::shared().clear();
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .removeRecursively();
        m_clock = new ManualClock;
        m_sync = new CloudSync(m_clock->factory(), true);
    }
    // The sync object goes first, since it was built with the clock's factory.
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
        // Trimmed, this equals the title the document already has. That counts as no rename at
        // all: not even titleLocked is set, and the file keeps its bytes.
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
        // Its time lies between the two others, so the list order checked below shows that a
        // rename doesn't move the document: the title changes, updatedAt doesn't.
        MindMapDocument target = document(QStringLiteral("Weekly"), at(8));
        if (trashed)
            target.deletedAt = at(9);
        const MindMapDocument newer = document(QStringLiteral("Newer"), at(11));
        const MindMapDocument older = document(QStringLiteral("Older"), at(7));
        seed({older, target, newer});
        // Taken before the store opens, so a rewrite during loading would show as well as one by
        // the rename.
        const QByteArray fileBefore = contents(documentFile(target.id));

        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        store.rename(target.id, text);

        // There is no settle() here: a rename has to be in memory and on disk by the time the call
        // returns.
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
        // The set passed below mixes live documents, a trashed one and an id nobody has. The live
        // ones are masked, the other two are passed over without spoiling the change.
        const MindMapDocument a = document(QStringLiteral("A"), at(8));
        const MindMapDocument b = document(QStringLiteral("B"), at(9));
        MindMapDocument trashed = document(QStringLiteral("T"), at(7));
        trashed.deletedAt = at(10);
        seed({a, b, trashed});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QSignalSpy passes(m_sync, &CloudSync::passStarted);

        store.setMasked({a.id, b.id, trashed.id, QUuid::createUuid()}, true);
        settle(store);
        // One change of many documents is one report.
        QCOMPARE(reports(), 1);
        QCOMPARE(store.findMap(a.id)->masked, true);
        QCOMPARE(store.findMap(b.id)->masked, true);
        QCOMPARE(store.findDocument(trashed.id)->masked, std::nullopt);
        QCOMPARE(fileObject(store.documentPath(a.id)).value(QStringLiteral("masked")).toBool(),
                 true);

        // Masking again stores again.
        store.setMasked({a.id}, true);
        // Settling between the two calls lets each finish as a change of its own, so that the
        // counts 2 and 3 can be told apart.
        settle(store);
        QCOMPARE(reports(), 2);

        store.setMasked({a.id}, false);
        settle(store);
        QCOMPARE(reports(), 3);
        // Unmasked means absent, not false: the optional is empty and the key is missing from the
        // file.
        QCOMPARE(store.findMap(a.id)->masked, std::nullopt);
        QVERIFY(!fileObject(store.documentPath(a.id)).contains(QStringLiteral("masked")));
        QCOMPARE(store.findMap(a.id)->updatedAt, a.updatedAt);

        // The burst still leads to a single pass, six seconds after its end.
        m_clock->advance(5999);
        // The two steps pin the delay to exactly 6000 ms: nothing at 5999, one pass at 6000. Three
        // reports were made by then, so a pass per report would give a count of 3.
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

        // An invalid variant means that there is no colour, which a number couldn't say without
        // taking up a possible value.
        const QVariant none;
        // Traced: the modern theme writes coverColorModern, so it goes from absent to 3,
        // coverColor stays 5, and one report is made.
        QTest::newRow("modern: set 3, vintage kept")
            << true << QVariant(5) << none << QVariant(3) << true;
        QTest::newRow("modern: same colour again")
            << true << QVariant(5) << QVariant(3) << QVariant(3) << false;
        // The choice is compared with the field of the current theme alone. That field is already
        // empty, so nothing is stored, although the other theme has colour 5.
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
        // Checks validity first, because toLongLong() on an invalid variant gives 0 and would turn
        // an absent colour into colour 0.
        const auto optional = [](const QVariant &v) {
            return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        };
        MindMapDocument d = document(QStringLiteral("D"), at(8));
        d.coverColor = optional(vintageBefore);
        d.coverColorModern = optional(modernBefore);
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        // The theme decides which of the two fields setCoverColor() writes, so it has to be set
        // before the call.
        store.appearance()->setAppTheme(modern ? AppTheme::Modern : AppTheme::Vintage);

        store.setCoverColor(d.id, optional(chosen));
        settle(store);

        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(reports(), stored ? 1 : 0);
        // The field of the theme not in use must keep its seeded value; the next check looks at
        // the one that was written.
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
        settle(store);
        QVERIFY(!store.discardUnbuilt(trashed.id));
        QVERIFY(!store.discardUnbuilt(QUuid::createUuid()));
        store.removeDocument(QUuid::createUuid());
        // Compares the whole document, so a colour set on the trashed one would show here too.
        QCOMPARE(store.trash(), QList<MindMapDocument>{trashed});
        QVERIFY(QFile::exists(audioPath(QStringLiteral("T1.m4a"))));
        QCOMPARE(reports(), 0);
    }

    void discardOnBuiltDocumentWithoutBuiltIdsRemovesOnlyTheLast() {
        // builtRecordingIds is left unset, so nothing tells which recordings the map was built
        // from. In that case just the last one counts as the addition: of One, Two and Three, the
        // first two stay.
        MindMapDocument d =
            built({recording(QStringLiteral("One.m4a")), recording(QStringLiteral("Two.m4a")),
                   recording(QStringLiteral("Three.m4a"))});
        d.state = ProcessingState::failed(QStringLiteral("The note writer returned no map."));
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);

        // False says that the document itself stayed; true is expected where the whole document
        // went to the Trash.
        QCOMPARE(store.discardUnbuilt(d.id), false);

        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(after.recordings, d.recordings.mid(0, 2));
        // The ids of the recordings that remain are filled in, so a later discard can tell
        // additions from built recordings.
        QCOMPARE(after.builtRecordingIds, ids(d.recordings.mid(0, 2)));
        QCOMPARE(after.state, ProcessingState::idle());
        QCOMPARE(after.nodes, d.nodes);
        QCOMPARE(after.note, d.note);
        QCOMPARE(after.updatedAt, d.updatedAt);
        QVERIFY(!QFile::exists(audioPath(QStringLiteral("Three.m4a"))));
        // A discarded addition's audio is moved to the system Trash, where the user can still get
        // it back. Emptying the app's own Trash, tested further down, erases audio outright.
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
        // The ids are given in reverse on purpose. The recordings are first, typed, second,
        // escaping; the two that are not listed go, and both the remaining recordings and the
        // rewritten id list follow the order of the recordings: first, second.
        d.builtRecordingIds = QList<QUuid>{second.id, first.id};
        seed({d});
        // This file lies where the name would lead if its folder part were followed from Audio. It
        // has to survive, while Escape.m4a inside Audio goes to the Trash. Seeding comes first
        // because it creates the Maps folder.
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
        // The second id belongs to no recording of the document. Discarding drops it from the
        // list, clears the failed state and makes a report, even though no recording is removed.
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
        // Saving makes no report, so the zero expected at the end speaks for the discard alone.
        store.save(d);
        // The result is false here as well, so it doesn't tell whether additions were removed; the
        // comparison of the whole document does.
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

        // Set back one second so that a deletion time cut to whole seconds still passes: at
        // 10:00:00.7 the stored time may be 10:00:00, and the bound is then 09:59:59.7.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QCOMPARE(store.discardUnbuilt(d.id), true);

        QCOMPARE(titles(store.maps()), QStringList{QStringLiteral("Other")});
        QCOMPARE(store.trash().size(), 1);
        MindMapDocument trashed = store.trash().first();
        QVERIFY(trashed.deletedAt && *trashed.deletedAt >= before);
        // The deletion time is the one expected difference; with it cleared, all other members can
        // be compared at once.
        trashed.deletedAt.reset();
        QCOMPARE(trashed, d); // state, recordings and all else as they were
        // Unlike a discarded addition, a trashed document keeps its audio in the Audio folder.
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
        settle(store);
        // recordDeletions asked for a pass, though it had nothing to queue.
        QCOMPARE(reports(), 1);
        QVERIFY(m_sync->pendingDeletions().isEmpty());
        // The report goes out even so, but views hear nothing because the list didn't change.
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
        // The name ".." can't name an audio file. Such a recording must neither stop the deletion
        // of the others nor reach outside the Audio folder.
        second.recordings = {recording(QStringLiteral("B1.m4a")), recording(QStringLiteral(".."))};
        second.deletedAt = at(13);
        const MindMapDocument live = built({recording(QStringLiteral("Live.m4a"))});
        seed({first, second, live});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QCOMPARE(store.trash().size(), 2);

        store.emptyTrash();
        settle(store);

        QVERIFY(store.trash().isEmpty());
        QCOMPARE(store.maps(), QList<MindMapDocument>{live});
        for (const QString &name : QStringList{QStringLiteral("A1.m4a"), QStringLiteral("A2.m4a"),
                                               QStringLiteral("B1.m4a")}) {
            // Neither in Audio nor in the system Trash: the file is erased, not moved.
            QVERIFY2(!QFile::exists(audioPath(name)), qPrintable(name));
            QVERIFY2(!QFile::exists(trashedFile(name)), qPrintable(name));
        }
        QVERIFY(!QFile::exists(store.documentPath(first.id)));
        QVERIFY(!QFile::exists(store.documentPath(second.id)));
        QVERIFY(QFile::exists(audioPath(QStringLiteral("Live.m4a"))));
        QVERIFY(QFile::exists(store.documentPath(live.id)));

        // Deletions are queued by the document's id text with one name per recording, in order. A
        // recording without a usable file name is kept as an empty string, so B1.m4a and ".."
        // become "B1.m4a" and "".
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
        // The call leaves sync alone: no pass is asked for and no deletion is queued. The test
        // below uses it for a removal that comes from sync, which needn't be sent back there.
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
        // The second seeding rewrites the file named after the id, while the copy made above still
        // shows the document as live. Two files now disagree about one id, and loading has to come
        // out with the document in the Trash once.
        first.deletedAt = at(12);
        seed({first});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QCOMPARE(store.trash().size(), 1);

        if (emptyTrash)
            store.emptyTrash();
        else
            store.removeDocument(first.id);
        settle(store);

        QVERIFY(!store.findDocument(first.id));
        QStringList left = QDir(maps).entryList(QDir::Files);
        // Sorting goes by character code, in which digits and capitals come before the small "c"
        // of "copy", so the file named after the id is expected first.
        left.sort();
        QCOMPARE(left, (QStringList{DocumentCoding::uuidText(kept.id) + QStringLiteral(".json"),
                                    QStringLiteral("copy of kept.json")}));
        MindMapStore nextLaunch(dataFolder());
        QVERIFY(!nextLaunch.findDocument(first.id));
        QCOMPARE(nextLaunch.maps(), QList<MindMapDocument>{kept});
    }

    // A change of thousands of documents is one change of each list and of
    // its model (a view keeps its cells), one report to sync, and every
    // file holds it: a new store reads the same lists.
    void bulkChangeIsOneChangeOfTheModelsAndWritesEveryFile_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("mapsChange");
        QTest::addColumn<bool>("trashChanges");
        QTest::newRow("mask") << "mask" << true << false;
        QTest::newRow("unmask") << "unmask" << true << false;
        QTest::newRow("move to the Trash") << "trash" << true << true;
        QTest::newRow("restore") << "restore" << true << true;
        QTest::newRow("empty the Trash") << "empty" << false << true;
    }
    void bulkChangeIsOneChangeOfTheModelsAndWritesEveryFile() {
        QFETCH(QString, action);
        QFETCH(bool, mapsChange);
        QFETCH(bool, trashChanges);
        const int live = 2000, trashed = 1500;
        // Only the unmask row starts with masked documents; the others start without the flag, so
        // that masking makes a visible difference.
        const QList<MindMapDocument> documents =
            library(live, trashed, action == QLatin1String("unmask"));
        seedFiles(documents);
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        QCOMPARE(store.maps().size(), live);
        QCOMPARE(store.trash().size(), trashed);
        const QSet<QUuid> liveIds = idSet(store.maps());
        const QSet<QUuid> trashedIds = idSet(store.trash());
        // Connected after loading, so the counts cover the action alone.
        QSignalSpy mapsChanged(&store, &MindMapStore::mapsChanged);
        QSignalSpy trashChanged(&store, &MindMapStore::trashChanged);
        ModelChanges mapsModel(store.mapsModel());
        ModelChanges trashModel(store.trashModel());

        if (action == QLatin1String("mask"))
            store.setMasked(liveIds, true);
        else if (action == QLatin1String("unmask"))
            store.setMasked(liveIds, false);
        else if (action == QLatin1String("trash"))
            store.moveToTrash(liveIds);
        else if (action == QLatin1String("restore"))
            store.restore(trashedIds);
        else
            store.emptyTrash();
        // The change is written in batches, so lists, signals and files are final only after this.
        settle(store);

        QVERIFY(store.saveProblem().isEmpty());
        QCOMPARE(mapsChanged.count(), mapsChange ? 1 : 0);
        QCOMPARE(trashChanged.count(), trashChanges ? 1 : 0);
        QCOMPARE(mapsModel.count(), mapsChange ? 1 : 0);
        QCOMPARE(trashModel.count(), trashChanges ? 1 : 0);
        QCOMPARE(rowIds(*store.mapsModel()), documentIds(store.maps()));
        QCOMPARE(rowIds(*store.trashModel()), documentIds(store.trash()));
        QCOMPARE(reports(), 1);

        QList<MindMapDocument> expectedMaps, expectedTrash;
        // Works out the expected lists by applying the action to the seeded documents in their
        // order, live ones before trashed ones.
        for (MindMapDocument d : documents) {
            if (action == QLatin1String("mask") && !d.deletedAt)
                d.masked = true;
            if (action == QLatin1String("unmask") && !d.deletedAt)
                d.masked.reset();
            if (action == QLatin1String("restore"))
                d.deletedAt.reset();
            if (action == QLatin1String("empty") && d.deletedAt)
                continue;
            // The store takes the deletion time from the real clock, so it can't be known
            // beforehand. It is copied over here, and the check below makes sure that it is later
            // than at(21).
            if (action == QLatin1String("trash") && !d.deletedAt)
                d.deletedAt = store.findDocument(d.id)->deletedAt;
            (d.deletedAt ? expectedTrash : expectedMaps).append(d);
        }
        // Moved to the Trash together, they come first there in their order;
        // the documents already there keep the order they were loaded in.
        if (action == QLatin1String("trash")) {
            QCOMPARE(store.trash().first(live), expectedTrash.first(live));
            QVERIFY(store.trash().constFirst().deletedAt > at(21));
        }
        QCOMPARE(store.maps(), expectedMaps);
        // Compared as a set because documents with the same deletion time may have been loaded in
        // another order than they were seeded. The loop below then compares each one's content by
        // id.
        QCOMPARE(idSet(store.trash()), idSet(expectedTrash));
        for (const MindMapDocument &d : std::as_const(expectedTrash))
            QCOMPARE(store.findDocument(d.id), d);
        const MindMapStore reloaded(dataFolder());
        QCOMPARE(reloaded.maps(), store.maps());
        QCOMPARE(idSet(reloaded.trash()), idSet(store.trash()));
        // Hidden files are counted too, so a leftover temporary file would be noticed. Emptying
        // the Trash leaves the 2000 files of the live documents; every other action keeps all
        // 3500.
        const int audioLeft = int(QDir(dataFolder() + QStringLiteral("/Audio"))
                                      .entryList(QDir::Files | QDir::Hidden)
                                      .size());
        QCOMPARE(audioLeft, action == QLatin1String("empty") ? live : live + trashed);
        // No temporary file is left beside the documents.
        QCOMPARE(QDir(store.mapsDir()).entryList(QDir::Files | QDir::Hidden).size(),
                 store.maps().size() + store.trash().size());
    }

    // Presses that come while a change of many documents is being written
    // wait for it and are applied in the order they came, each to the
    // documents as the one before left them.
    void pressesDuringABatchAreAppliedInOrder_data() {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("where"); // of the pressed documents at the end
        QTest::addColumn<bool>("masked");
        const auto steps = [](const char *text) {
            return QString::fromLatin1(text).split(QLatin1Char(' '));
        };
        QTest::newRow("mask, unmask") << steps("mask unmask") << "live" << false;
        QTest::newRow("unmask, mask") << steps("unmask mask") << "live" << true;
        QTest::newRow("mask, unmask, mask") << steps("mask unmask mask") << "live" << true;
        QTest::newRow("trash, restore, mask") << steps("trash restore mask") << "live" << true;
        // Each press sees the result of the one before: by the time the mask is applied the
        // documents are in the Trash, and masking passes over those.
        QTest::newRow("trash, mask: the Trash is not masked")
            << steps("trash mask") << "trash" << false;
        QTest::newRow("mask, trash, empty") << steps("mask trash empty") << "gone" << false;
        // Restore finds nothing left to bring back. Had it been applied before the emptying, the
        // documents would end up live.
        QTest::newRow("trash, empty, restore") << steps("trash empty restore") << "gone" << false;
    }
    void pressesDuringABatchAreAppliedInOrder() {
        QFETCH(QStringList, presses);
        QFETCH(QString, where);
        QFETCH(bool, masked);
        const QList<MindMapDocument> documents = library(600, 0, false);
        seedFiles(documents);
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        // Every other document is pressed; the rest must stay as they are.
        QSet<QUuid> pressed;
        for (qsizetype i = 0; i < documents.size(); i += 2)
            pressed.insert(documents.at(i).id);

        // Nothing settles between the presses, so the later ones arrive while the first is still
        // being written. Of 600 documents, the 300 with an even index are pressed.
        for (const QString &press : presses) {
            if (press == QLatin1String("mask"))
                store.setMasked(pressed, true);
            else if (press == QLatin1String("unmask"))
                store.setMasked(pressed, false);
            else if (press == QLatin1String("trash"))
                store.moveToTrash(pressed);
            else if (press == QLatin1String("restore"))
                store.restore(pressed);
            else
                store.emptyTrash();
        }
        // Makes sure that writing was still going on after the last press; otherwise the run would
        // say nothing about waiting changes.
        QVERIFY(store.isStoringBatches());
        settle(store);

        QVERIFY(store.saveProblem().isEmpty());
        const MindMapStore reloaded(dataFolder());
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const MindMapDocument &before = documents.at(i);
            const auto now = store.findDocument(before.id);
            // For documents that are gone, both sides are empty, so this also checks that no file
            // is left to bring one back.
            QCOMPARE(reloaded.findDocument(before.id), now);
            if (!pressed.contains(before.id)) {
                QCOMPARE(now, before);
                continue;
            }
            const QString place = !now             ? QStringLiteral("gone")
                                  : now->deletedAt ? QStringLiteral("trash")
                                                   : QStringLiteral("live");
            QCOMPARE(place, where);
            // An absent flag counts as not masked, since unmasking removes it. For documents that
            // are gone there is nothing to compare.
            if (now)
                QCOMPARE(now->masked.value_or(false), masked);
        }
    }

    void textIdsFromViewsReachTheSameOperations() {
        MindMapDocument d = document(QStringLiteral("D"), at(8));
        d.coverColor = 4;
        seed({d});
        MindMapStore store(dataFolder());
        m_sync->setStore(&store);
        const QString id = DocumentCoding::uuidText(d.id);

        // The id is passed in small letters to show that the case of the text doesn't matter.
        store.rename(id.toLower(), QStringLiteral("Renamed"));
        // An entry that can't be read as an id is skipped and doesn't keep the valid one from
        // being masked.
        store.setMasked(QStringList{id, QStringLiteral("not an id")}, true);
        store.setCoverColor(id, QVariant()); // undefined from a view: no colour
        store.setCoverColor(QStringLiteral("not an id"), 2);
        QVERIFY(!store.discardUnbuilt(QStringLiteral("not an id")));
        settle(store);

        const MindMapDocument after = *store.findMap(d.id);
        QCOMPARE(after.title, QStringLiteral("Renamed"));
        QCOMPARE(after.masked, true);
        QCOMPARE(after.coverColor, std::nullopt);
        // One report each for the rename, the mask and the cleared colour. The calls with a text
        // that is no id add none.
        QCOMPARE(reports(), 3);
        // Comes after the count because it trashes the document, which makes a report of its own.
        QVERIFY(store.discardUnbuilt(id)); // never built: to the Trash
    }
};

QUILLORY_TEST_MAIN(TestStoreOperations)
#include "tst_storeoperations.moc"
