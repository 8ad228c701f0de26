/*
 * Tests the store on a real temporary folder: what it loads and repairs, where a saved document
 * lands in the live list or the Trash, what reaches the disk and which signals are sent. A restart
 * is played by building another MindMapStore on the same folder and comparing what it reads with
 * what the first one held. Small helpers make documents with a set title and time, so that
 * expected orders can be worked out from the hours in a test. Every test starts with cleared
 * settings and a new folder, since the settings are shared by the whole process.
 */
#include "FileContents.h"
#include "TestMain.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/files/DataFolder.h"
#include "platform/settings/UserDefaults.h"
#include "store/DocumentLoading.h"
#include "store/MindMapStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Matched word for word against the repaired state, and also looked for in the saved file.
const QString interrupted = QStringLiteral("Processing was interrupted. Retry to finish it.");
// The message for an idle document in which a recording still has no transcript.
const QString unprocessed =
    QStringLiteral("This recording was saved but not processed yet. Retry to finish it.");

// Copies a tree by calling itself for each subfolder. QFile::copy doesn't overwrite, so the target
// files must not exist yet. A failed QVERIFY leaves only the current level; the levels above go
// on.
void copyFolder(const QString &from, const QString &to) {
    QDir().mkpath(to);
    const QDir source(from);
    // Hidden entries are copied too, as the store should see the library just as it is. Without
    // NoDotAndDotDot the "." entry would make the recursion endless.
    for (const QFileInfo &info :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyFolder(info.filePath(), to + QLatin1Char('/') + info.fileName());
        else
            QVERIFY(QFile::copy(info.filePath(), to + QLatin1Char('/') + info.fileName()));
    }
}

// The number becomes the last twelve hexadecimal digits, padded with zeros: 1 ends in 000000000001
// and 10 in 00000000000a. These are the ids used in the fixture library.
QUuid uuid(int n) {
    return QUuid::fromString(
        QStringLiteral("A1000000-0000-4000-8000-%1").arg(n, 12, 16, QChar(QLatin1Char('0'))));
}

// Sets both times to the same value and leaves the id as a new document has it, so two calls with
// equal arguments still give two documents.
MindMapDocument document(const QString &title, const QDateTime &updatedAt) {
    MindMapDocument d;
    d.title = title;
    d.createdAt = updatedAt;
    d.updatedAt = updatedAt;
    return d;
}

// A time on one fixed UTC day, so the hour alone decides the order and the local time zone plays
// no part. Whole seconds by default, which survive the trip to disk; the milliseconds are for
// tests about ties and rounding. The hour must be 0 to 23.
QDateTime at(int hour, int msec = 0) {
    return QDateTime(QDate(2026, 5, 1), QTime(hour, 0, 0, msec), Qt::UTC);
}

// Reduces a list to its titles in order, so one comparison checks both content and sequence.
QStringList titles(const QList<MindMapDocument> &documents) {
    QStringList result;
    for (const MindMapDocument &d : documents)
        result.append(d.title);
    return result;
}

} // namespace

class TestMindMapStore : public QObject {
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // A path inside the temporary folder that isn't created here, so a store built on it starts
    // with no data folder.
    QString dataFolder() const { return m_dir->filePath(QStringLiteral("Quillory")); }

private slots:
    // Appearance is kept in the shared UserDefaults and not in the data folder. Without clearing
    // it, a theme set in one test would be read by the next.
    void init() {
        UserDefaults::shared().clear();
        m_dir = new QTemporaryDir;
    }
    // Deleting the QTemporaryDir also removes its contents. The stores are locals of the tests and
    // are gone by then.
    void cleanup() { delete m_dir; }

    void missingDataFolderStartsEmptyAndMakesFolders() {
        MindMapStore store(dataFolder());
        QVERIFY(store.maps().isEmpty());
        QVERIFY(store.trash().isEmpty());
        QCOMPARE(store.baseDir(), dataFolder());
        QCOMPARE(store.audioDir(), dataFolder() + QStringLiteral("/Audio"));
        QVERIFY(QFileInfo(dataFolder() + QStringLiteral("/Audio")).isDir());
        QVERIFY(QFileInfo(dataFolder() + QStringLiteral("/Maps")).isDir());
        QVERIFY(QFileInfo(dataFolder() + QStringLiteral("/In Progress")).isDir());
        // With no settings stored, these are the defaults.
        QCOMPARE(store.appearance()->appTheme(), AppTheme::Vintage);
        QCOMPARE(store.appearance()->currentFontStyle(), FontStyle::Torino);
        QVERIFY(!store.processing()->currentJob() && !store.processing()->stepProgress() &&
                store.processing()->queue().isEmpty());
    }

    void sharedStoreUsesTheDataFolder() {
        QCOMPARE(MindMapStore::shared().baseDir(), DataFolder::path());
    }

    // The fixture library: every kind of repair, and files that are no
    // documents. Repairs live in memory only; skipped files stay untouched.
    void loadsAndRepairsTheFixtureLibrary() {
        // Works on a copy, so the fixture itself is never written to.
        copyFolder(QStringLiteral(QUILLORY_FIXTURES "/library-repair/Quillory"), dataFolder());
        const QString maps = dataFolder() + QStringLiteral("/Maps/");
        QMap<QString, QByteArray> before;
        // The bytes are read before a store has opened the folder, so a change made during loading
        // would show.
        for (const QString &name : QDir(maps).entryList(QDir::Files))
            before.insert(name, contents(maps + name));

        // Two launches, because repairs aren't written back: the second has to start from the same
        // bytes and come to the same result.
        for (int launch = 0; launch < 2; ++launch) {
            MindMapStore store(dataFolder());
            QCOMPARE(titles(store.maps()),
                     (QStringList{QStringLiteral("Built map"), QStringLiteral("Weekly sync"),
                                  QStringLiteral("Call notes"), QStringLiteral("Typed and spoken"),
                                  QStringLiteral("Empty map"), QStringLiteral("Broken build")}));
            QCOMPARE(titles(store.trash()),
                     (QStringList{QStringLiteral("Old idea"), QStringLiteral("Older idea")}));
            // Documents 1 and 2 were saved in the middle of a job, and 3 was idle with a recording
            // not yet transcribed. Document 5 had already failed and keeps its own message.
            QCOMPARE(store.findMap(uuid(1))->state, ProcessingState::failed(interrupted));
            QCOMPARE(store.findMap(uuid(2))->state, ProcessingState::failed(interrupted));
            QCOMPARE(store.findMap(uuid(3))->state, ProcessingState::failed(unprocessed));
            QCOMPARE(store.findMap(uuid(4))->state, ProcessingState::idle());
            QCOMPARE(store.findMap(uuid(5))->state,
                     ProcessingState::failed(QStringLiteral("The note writer returned no map.")));
            QCOMPARE(store.findMap(uuid(6))->state, ProcessingState::idle());
            QVERIFY(!store.findDocument(uuid(9)));  // .JSON
            QVERIFY(!store.findDocument(uuid(10))); // truncated
            // Nothing on disk changed: the summarizing file still says so.
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QCOMPARE(contents(maps + it.key()), it.value());
            QVERIFY(contents(maps + QStringLiteral("A1000000-0000-4000-8000-000000000001.json"))
                        .contains("\"summarizing\""));
        }
        // The first save writes the repaired state.
        MindMapStore store(dataFolder());
        // Saved as loaded, without a change, so the new text in the file can only be the repair.
        store.save(*store.findMap(uuid(1)));
        QVERIFY(contents(maps + QStringLiteral("A1000000-0000-4000-8000-000000000001.json"))
                    .contains(interrupted.toUtf8()));
    }

    void repairTable_data() {
        QTest::addColumn<ProcessingState>("state");
        QTest::addColumn<QStringList>("transcripts");
        QTest::addColumn<ProcessingState>("expected");
        const auto idle = ProcessingState::idle();
        const auto failed = ProcessingState::failed(QStringLiteral("Quota reached."));
        // A job can't still be running when a file is loaded, so a busy state turns into a
        // failure, even if a transcript is there.
        QTest::newRow("transcribing")
            << ProcessingState::transcribing() << QStringList{QStringLiteral("a")}
            << ProcessingState::failed(interrupted);
        // The same holds without any recordings.
        QTest::newRow("summarizing") << ProcessingState::summarizing() << QStringList{}
                                     << ProcessingState::failed(interrupted);
        // One empty transcript among finished ones is enough.
        QTest::newRow("idle, one empty")
            << idle << QStringList{QStringLiteral("typed"), QStringLiteral("")}
            << ProcessingState::failed(unprocessed);
        // No recordings means nothing is waiting, so idle stays idle.
        QTest::newRow("idle, none") << idle << QStringList{} << idle;
        QTest::newRow("idle, all done")
            << idle << QStringList{QStringLiteral("a"), QStringLiteral("b")} << idle;
        // An earlier failure wins over the empty transcript, so its own message isn't lost.
        QTest::newRow("failed, empty") << failed << QStringList{QStringLiteral("")} << failed;
    }
    void repairTable() {
        QFETCH(ProcessingState, state);
        QFETCH(QStringList, transcripts);
        QFETCH(ProcessingState, expected);
        // The repair needs nothing but the document: no store and no file is involved.
        MindMapDocument d;
        d.state = state;
        for (const QString &t : transcripts) {
            Recording r;
            r.transcript = t;
            d.recordings.append(r);
        }
        QCOMPARE(DocumentLoading::repairedState(d), expected);
    }

    void saveKeepsTheLiveOrder() {
        MindMapStore store(dataFolder());
        // Counts one signal for each save, including the later one that leaves the order as it
        // was.
        QSignalSpy mapsChanged(&store, &MindMapStore::mapsChanged);
        const MindMapDocument a = document(QStringLiteral("a"), at(10)),
                              b = document(QStringLiteral("b"), at(10)),
                              c = document(QStringLiteral("c"), at(9));
        store.save(c);
        store.save(b);
        store.save(a);
        QCOMPARE(mapsChanged.count(), 3);
        // Equal updatedAt: the newcomer, inserted first, stays first.
        QCOMPARE(titles(store.maps()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // Saving b unchanged keeps a before it.
        store.save(b);
        QCOMPARE(titles(store.maps()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(mapsChanged.count(), 4);
        // A new, older document goes where its updatedAt puts it.
        store.save(document(QStringLiteral("d"), at(9, 500)));
        // 9:00:00.500 lies between b at 10:00 and c at 9:00, so d becomes the third of four.
        QCOMPARE(titles(store.maps()), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral("d"), QStringLiteral("c")}));
        QCOMPARE(store.mapsModel()->count(), 4);
        // Row 2 of the model is d as well: the model follows an insertion in the middle of the
        // list.
        QCOMPARE(store.mapsModel()->data(store.mapsModel()->index(2), DocumentListModel::TitleRole),
                 QVariant(QStringLiteral("d")));
        // The file holds exactly the pretty-printed encoding, byte for byte.
        QCOMPARE(contents(store.documentPath(a.id)),
                 *DocumentCoding::encode(a, DocumentCoding::Layout::Pretty));
    }

    void trashAndRestore() {
        MindMapStore store(dataFolder());
        MindMapDocument x = document(QStringLiteral("x"), at(8)),
                        y = document(QStringLiteral("y"), at(12)),
                        z = document(QStringLiteral("z"), at(10));
        store.save(x);
        store.save(y);
        store.save(z);
        // Attached after the first three saves. It then counts x going in, y going in and x being
        // saved again there, which makes 3.
        QSignalSpy trashChanged(&store, &MindMapStore::trashChanged);
        // Into the Trash: first there, whatever deletedAt says.
        x.deletedAt = at(1);
        store.save(x);
        y.deletedAt = at(2);
        store.save(y);
        QCOMPARE(titles(store.maps()), QStringList{QStringLiteral("z")});
        QCOMPARE(titles(store.trash()), (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
        x.deletedAt = at(23); // saved again there: keeps its place
        store.save(x);
        QCOMPARE(titles(store.trash()), (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
        QCOMPARE(trashChanged.count(), 3);
        // findMap looks at live documents only, while findDocument finds those in the Trash too.
        QVERIFY(!store.findMap(x.id));
        QCOMPARE(store.findDocument(x.id), x);
        // Restored: back by its updatedAt, not necessarily first.
        y.deletedAt.reset();
        // Without deletedAt a save moves the document back. y at 12:00 goes before z at 10:00, and
        // x at 8:00 goes after it.
        store.save(y);
        QCOMPARE(titles(store.maps()), (QStringList{QStringLiteral("y"), QStringLiteral("z")}));
        x.deletedAt.reset();
        store.save(x);
        QCOMPARE(titles(store.maps()),
                 (QStringList{QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("x")}));
        QVERIFY(store.trash().isEmpty());

        // At loading the Trash is sorted by deletedAt, latest first.
        MindMapDocument p = document(QStringLiteral("p"), at(1)),
                        q = document(QStringLiteral("q"), at(1));
        // The deletion hours are p 3, q 4 and z 2. In memory the last one trashed comes first,
        // giving z, q, p; sorted by hour at loading they become q, p, z. The two orders differ, so
        // the test can tell which rule was used.
        p.deletedAt = at(3);
        q.deletedAt = at(4);
        store.save(p);
        store.save(q);
        // A copy, so the deletion time is set outside the store and reaches it through save.
        MindMapDocument zTrashed = *store.findMap(z.id);
        zTrashed.deletedAt = at(2);
        store.save(zTrashed);
        QCOMPARE(titles(store.trash()),
                 (QStringList{QStringLiteral("z"), QStringLiteral("q"), QStringLiteral("p")}));
        MindMapStore reloaded(dataFolder());
        QCOMPARE(titles(reloaded.trash()),
                 (QStringList{QStringLiteral("q"), QStringLiteral("p"), QStringLiteral("z")}));
    }

    // Many documents saved at once: written on the workers, filed into the
    // lists in one step; a document changed here while the files were
    // written keeps that change, on disk too; a write that fails changes
    // nothing of its document.
    void saveAllFilesTheWrittenDocumentsInOneStep() {
        MindMapStore store(dataFolder());
        const MindMapDocument kept = document(QStringLiteral("kept"), at(9)),
                              edited = document(QStringLiteral("edited"), at(8)),
                              deleted = document(QStringLiteral("deleted"), at(7)),
                              trashed = document(QStringLiteral("trashed"), at(6)),
                              blocked = document(QStringLiteral("blocked"), at(5));
        for (const MindMapDocument &d : {kept, edited, deleted, trashed, blocked})
            store.save(d);
        // The document's file is replaced by a folder of the same name, so writing this one
        // document fails while its neighbours succeed.
        QVERIFY(QFile::remove(store.documentPath(blocked.id)));
        QVERIFY(QDir().mkpath(store.documentPath(blocked.id))); // no file can replace it

        MindMapDocument keptNew = kept, editedNew = edited, deletedNew = deleted,
                        trashedNew = trashed, blockedNew = blocked;
        // trashedNew is left out: its one change is the deletion time set below.
        for (MindMapDocument *d : {&keptNew, &editedNew, &deletedNew, &blockedNew})
            d->title += QStringLiteral(" elsewhere");
        trashedNew.deletedAt = at(12);
        // A duration that is not a number can't be encoded, so this document fails before there is
        // anything to write.
        MindMapDocument unencodable = document(QStringLiteral("unencodable"), at(11));
        Recording broken;
        broken.duration = std::nan("");
        unencodable.recordings.append(broken);
        // "new" and "newer" have the same time. Filed one after the other, the later of them goes
        // in front, so their order in the list shows the order of filing.
        const QList<MindMapDocument> batch{document(QStringLiteral("new"), at(10)),
                                           keptNew,
                                           editedNew,
                                           deletedNew,
                                           trashedNew,
                                           unencodable,
                                           blockedNew,
                                           document(QStringLiteral("newer"), at(10))};
        // Only started here. The results are filed when runToEnd drives the task further down, so
        // the edits in between happen while the batch is under way.
        auto saving = store.saveAll(batch);
        // Meanwhile, on the main thread.
        MindMapDocument editedHere = edited;
        editedHere.title = QStringLiteral("edited here");
        QVERIFY(store.save(editedHere));
        // The batch holds a version of this document too. Its write must not bring the removed
        // file back.
        store.removeDocument(deleted.id);
        // The spies are attached after the edits made here, so they count only what the filing of
        // the batch sends.
        QSignalSpy mapsChanged(&store, &MindMapStore::mapsChanged);
        QSignalSpy trashChanged(&store, &MindMapStore::trashChanged);
        const QList<MindMapStore::Saved> saved = Async::runToEnd(std::move(saving));

        using S = MindMapStore::Saved;
        // One result for each document, in the order of the batch. The edited and the deleted one
        // are overtaken, the unencodable and the blocked one fail, and the other four are written.
        QCOMPARE(saved, (QList<S>{S::Written, S::Written, S::Overtaken, S::Overtaken, S::Written,
                                  S::Failed, S::Failed, S::Written}));
        QCOMPARE(mapsChanged.count(), 1);
        QCOMPARE(trashChanged.count(), 1);
        // As one save after the other would have left them.
        QCOMPARE(titles(store.maps()),
                 (QStringList{QStringLiteral("newer"), QStringLiteral("new"),
                              QStringLiteral("kept elsewhere"), QStringLiteral("edited here"),
                              QStringLiteral("blocked")}));
        QCOMPARE(titles(store.trash()), QStringList{QStringLiteral("trashed")});
        QCOMPARE(store.mapsModel()->count(), 5);
        // Each file holds the version that won; for the edited document that is the one saved
        // here.
        for (const MindMapDocument &d : {keptNew, editedHere, trashedNew, batch.first()})
            QCOMPARE(contents(store.documentPath(d.id)),
                     *DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
        QVERIFY(!QFile::exists(store.documentPath(deleted.id)));
        QVERIFY(!QFile::exists(store.documentPath(unencodable.id)));
        QVERIFY(QFileInfo(store.documentPath(blocked.id)).isDir());
        // The reason belongs to the blocked document, the last failure in the batch.
        QCOMPARE(store.saveProblemSystemReason(), QStringLiteral("Is a directory"));
        // What the next launch reads is what the lists hold.
        MindMapStore reloaded(dataFolder());
        // Whole documents are compared, which works because their times have no fraction of a
        // second to lose on disk.
        for (const MindMapDocument &d : reloaded.maps())
            QCOMPARE(store.findMap(d.id), d);
        QCOMPARE(reloaded.maps().size(), 4); // blocked has no file
        QCOMPARE(reloaded.trash(), store.trash());
    }

    // A version that cannot be written is not kept in memory either: the
    // store shows what the next launch will read, and says why.
    void failedEncodingKeepsTheOldFile() {
        MindMapStore store(dataFolder());
        MindMapDocument d = document(QStringLiteral("good"), at(5));
        Recording r;
        r.duration = 3;
        d.recordings.append(r);
        store.save(d);
        const QByteArray old = contents(store.documentPath(d.id));
        d.title = QStringLiteral("bad");
        // Title and duration change together, so the save has to reject the harmless change along
        // with the one that can't be encoded.
        d.recordings.first().duration = std::nan("");
        QVERIFY(!store.save(d));
        QCOMPARE(store.findMap(d.id)->title, QStringLiteral("good"));
        // The message uses the title that was kept, "good", not the one that was turned down.
        QCOMPARE(store.saveProblem(), MindMapStore::couldNotSaveTitle(QStringLiteral("good")));
        QCOMPARE(contents(store.documentPath(d.id)), old);
    }

    void wholeSecondsOnDiskGiveListingOrderAfterRestart() {
        {
            MindMapStore store(dataFolder());
            // Less than a second apart: b is newer in memory, but without the fraction both times
            // are 10:00:00.
            MindMapDocument a = document(QStringLiteral("a"), at(10, 100)),
                            b = document(QStringLiteral("b"), at(10, 900));
            // Fixed ids, because the files are named after them. With equal times the listing
            // decides, and 1000… comes before 2000…; random ids would leave that to chance.
            a.id = QUuid::fromString(QStringLiteral("10000000-0000-4000-8000-000000000000"));
            b.id = QUuid::fromString(QStringLiteral("20000000-0000-4000-8000-000000000000"));
            store.save(a);
            store.save(b);
            QCOMPARE(titles(store.maps()), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        }
        // After loading, the tie puts a first, the reverse of the order before the restart.
        MindMapStore store(dataFolder());
        QCOMPARE(titles(store.maps()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void deleteDocumentFilesStaysInTheAudioFolder() {
        MindMapStore store(dataFolder());
        const QString audio = store.audioDir();
        // Opening a temporary QFile for writing is enough to create an empty file; it is closed
        // again at the end of the expression.
        for (const QString &name :
             QStringList{QStringLiteral("take.m4a"), QStringLiteral("keep.m4a")})
            QVERIFY(QFile(audio + QLatin1Char('/') + name).open(QIODevice::WriteOnly));
        // Lies one level above the audio folder, just where the name "../secret.m4a" points.
        QVERIFY(QFile(dataFolder() + QStringLiteral("/secret.m4a")).open(QIODevice::WriteOnly));
        MindMapDocument d = document(QStringLiteral("d"), at(1));
        // Only the last part of a name counts: "sub/take.m4a" removes take.m4a in the audio folder
        // itself, and "../secret.m4a" doesn't reach the file outside. The empty name and ".." must
        // remove nothing.
        for (const QString &name :
             QStringList{QStringLiteral("sub/take.m4a"), QStringLiteral(""), QStringLiteral(".."),
                         QStringLiteral("../secret.m4a")}) {
            Recording r;
            r.audioFileName = name;
            d.recordings.append(r);
        }
        store.save(d);
        store.deleteDocumentFiles(d);
        QVERIFY(!QFile::exists(audio + QStringLiteral("/take.m4a")));
        QVERIFY(QFile::exists(audio + QStringLiteral("/keep.m4a")));
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/secret.m4a")));
        QVERIFY(!QFile::exists(store.documentPath(d.id)));
        QCOMPARE(store.maps().size(), 1); // callers update the lists
    }

    void journalIsLoadedBeforeTheDocuments() {
        const QString journal = dataFolder() + QStringLiteral("/In Progress");
        QDir().mkpath(journal);
        // The sessions have to be on disk before the store is built, since the constructor reads
        // the journal.
        RecordingSession empty, full, earlier;
        full.startedAt = at(9);
        earlier.startedAt = at(8);
        empty.segmentFiles = {QStringLiteral("e.caf")};
        full.segmentFiles = {QStringLiteral("f.caf")};
        earlier.segmentFiles = {QStringLiteral("g.caf")};
        // Zero bytes long, so this session holds no sound. Loading drops it and deletes its file.
        QFile(journal + QStringLiteral("/e.caf")).open(QIODevice::WriteOnly);
        for (const QString &name : QStringList{QStringLiteral("f.caf"), QStringLiteral("g.caf")}) {
            QFile f(journal + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8001, 0));
        }
        // Saved with the later session before the earlier one, so the expected list shows that
        // loading sorts by start time: 8:00, then 9:00.
        for (const auto &s : {empty, full, earlier})
            RecordingJournal::saveSession(s, journal);
        MindMapStore store(dataFolder());
        full.startedAt = at(9);
        QCOMPARE(store.recordings()->unfinishedRecordings(),
                 (QList<RecordingSession>{earlier, full}));
        QVERIFY(!QFile::exists(journal + QStringLiteral("/e.caf")));
        QVERIFY(!store.recordings()->recoveryPostponed());
        QSignalSpy spy(store.recordings(), &RecordingIntake::unfinishedRecordingsChanged);
        // The same list again sends no signal; the shorter one below sends one.
        store.recordings()->setUnfinishedRecordings({earlier, full});
        QCOMPARE(spy.count(), 0);
        store.recordings()->setUnfinishedRecordings({full});
        QCOMPARE(spy.count(), 1);
    }

    void appearanceWritesDefaultsAndNotifiesOnlyRealChanges() {
        MindMapStore store(dataFolder());
        QSignalSpy theme(store.appearance(), &AppearanceSettings::appThemeChanged);
        QSignalSpy current(store.appearance(), &AppearanceSettings::currentFontStyleChanged);
        QSignalSpy vintage(store.appearance(), &AppearanceSettings::vintageFontChanged);
        QSignalSpy modern(store.appearance(), &AppearanceSettings::modernFontChanged);
        auto &defaults = UserDefaults::shared();

        // The same theme: written, not heard.
        store.appearance()->setAppTheme(AppTheme::Vintage);
        QCOMPARE(defaults.string(QStringLiteral("appTheme")), QStringLiteral("vintage"));
        QCOMPARE(theme.count(), 0);
        QCOMPARE(current.count(), 0);

        // The other theme's font: its own signal, not the current style's.
        store.appearance()->setModernFont(FontStyle::Capri);
        QCOMPARE(defaults.string(QStringLiteral("fontStyleModern")), QStringLiteral("capri"));
        QCOMPARE(modern.count(), 1);
        QCOMPARE(current.count(), 0);
        QCOMPARE(store.appearance()->currentFontStyle(), FontStyle::Torino);

        // Vintage is the current theme, so its font changes the current style as well and both
        // signals are sent.
        store.appearance()->setVintageFont(FontStyle::Milano);
        QCOMPARE(vintage.count(), 1);
        QCOMPARE(current.count(), 1);
        // The same font a second time sends nothing.
        store.appearance()->setVintageFont(FontStyle::Milano);
        QCOMPARE(vintage.count(), 1);
        QCOMPARE(defaults.string(QStringLiteral("fontStyle")), QStringLiteral("milano"));

        // The current style goes from Milano to Capri along with the theme, which brings its count
        // to 2 though no font was set.
        store.appearance()->setAppTheme(AppTheme::Modern);
        QCOMPARE(theme.count(), 1);
        QCOMPARE(current.count(), 2);
        QCOMPARE(store.appearance()->currentFontStyle(), FontStyle::Capri);
        // The Vintage font no longer shows under the Modern theme, so the current style's count
        // stays at 2.
        store.appearance()->setVintageFont(FontStyle::Roma);
        QCOMPARE(current.count(), 2);
        // Removing the key shows that setting the same theme again still writes it, even though no
        // signal is sent.
        defaults.remove(QStringLiteral("appTheme"));
        store.appearance()->setAppTheme(AppTheme::Modern);
        QCOMPARE(defaults.string(QStringLiteral("appTheme")), QStringLiteral("modern"));
        QCOMPARE(theme.count(), 1);

        // Postponing recovery isn't stored: the restarted store starts with it off, while theme
        // and fonts come back from the settings.
        store.recordings()->setRecoveryPostponed(true);
        MindMapStore restarted(dataFolder());
        QCOMPARE(restarted.appearance()->appTheme(), AppTheme::Modern);
        QCOMPARE(restarted.appearance()->vintageFont(), FontStyle::Roma);
        QCOMPARE(restarted.appearance()->modernFont(), FontStyle::Capri);
        QVERIFY(!restarted.recordings()->recoveryPostponed());
    }

    // A value that is not a number differs from everything, itself included, so a plain comparison
    // takes each one for a change. The count goes 1 for the two equal halves, 3 after the two such
    // values, and 4 when the progress is cleared.
    void stepProgressNotANumberAlwaysChanges() {
        MindMapStore store(dataFolder());
        QSignalSpy spy(store.processing(), &ProcessingQueue::stepProgressChanged);
        store.processing()->setStepProgress(0.5);
        store.processing()->setStepProgress(0.5);
        QCOMPARE(spy.count(), 1);
        store.processing()->setStepProgress(std::nan(""));
        store.processing()->setStepProgress(std::nan(""));
        QCOMPARE(spy.count(), 3);
        store.processing()->setStepProgress(std::nullopt);
        QCOMPARE(spy.count(), 4);
        // No progress is given out as an invalid QVariant, not as 0.
        QCOMPARE(store.processing()->stepProgressValue(), QVariant());
    }
};

QUILLORY_TEST_MAIN(TestMindMapStore)
#include "tst_mindmapstore.moc"
