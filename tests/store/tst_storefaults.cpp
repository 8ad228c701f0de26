#include "FileContents.h"
#include "ManualClock.h"
#include "StoreSettle.h"
#include "TestMain.h"
#include "TestMount.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/audio/CafWriter.h"
#include "platform/files/RegularFile.h"
#include "store/DocumentLoading.h"
#include "store/MindMapStore.h"
#include "store/PartialFiles.h"
#include "sync/CloudForm.h"
#include "sync/CloudSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QDateTime created(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

Recording recording(const QString &audioFileName) {
    Recording r;
    r.date = created;
    r.audioFileName = audioFileName;
    r.transcript = QStringLiteral("words");
    r.duration = 12;
    return r;
}

// A built document of three recordings, the last added since the build.
MindMapDocument builtDocument() {
    MindMapDocument d;
    d.title = QStringLiteral("Ideas");
    d.createdAt = created;
    d.updatedAt = created;
    d.recordings = {recording(QStringLiteral("one.m4a")), recording(QStringLiteral("two.m4a")),
                    recording(QStringLiteral("three.m4a"))};
    d.builtRecordingIds = QList<QUuid>{d.recordings[0].id, d.recordings[1].id};
    d.note.overview = QStringLiteral("Overview");
    d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Ideas")}};
    return d;
}

// Fills the file system that holds folder until it takes no more.
bool fill(const QString &folder) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return true;
}

void writeSegment(const QString &path, double seconds) {
    CafWriter writer;
    QVERIFY(writer.open(path));
    QList<int16_t> samples(qsizetype(seconds * 16000));
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000 * ((i / 20) % 2 ? 1 : -1));
    QVERIFY(writer.write(samples.constData(), samples.size()));
    QVERIFY(writer.close());
}

// A store on a data folder of its own, reporting to a sync engine that
// never runs a pass.
struct Rig {
    explicit Rig(const QString &dataFolder)
        : sync(clock.factory(), true), store(std::make_unique<MindMapStore>(dataFolder)) {
        sync.setStore(store.get());
    }
    ManualClock clock;
    CloudSync sync;
    std::unique_ptr<MindMapStore> store;
};

} // namespace

// The store on real faulty folders: a disk that is full and a "Maps" folder
// that cannot be written. Whatever fails is reported and undone, so the
// store in memory is always what the next launch will read.
class TestStoreFaults : public QObject {
    Q_OBJECT

    // What the documents' files hold equals the store's lists.
    static void verifyMemoryEqualsDisk(const MindMapStore &store) {
        const DocumentLoading::Library library = DocumentLoading::readLibrary(store.mapsDir());
        const QList<MindMapDocument> onDisk = library.live + library.trashed;
        QCOMPARE(onDisk.size(), store.maps().size() + store.trash().size());
        for (const MindMapDocument &d : onDisk) {
            const auto held = store.findDocument(d.id);
            QVERIFY(held);
            QVERIFY2(*held == d, qPrintable(d.title));
        }
    }

private slots:
    void changesThatCannotBeWrittenAreUndone_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("operation");
        for (const bool fullDisk : {true, false}) {
            for (const char *operation : {"rename", "mask", "cover colour", "discard addition",
                                          "move to the Trash", "typed note", "new typed note"}) {
                QTest::addRow("%s, %s", fullDisk ? "full disk" : "read-only Maps", operation)
                    << fullDisk << QString::fromLatin1(operation);
            }
        }
    }

    void changesThatCannotBeWrittenAreUndone() {
        QFETCH(bool, fullDisk);
        QFETCH(QString, operation);
        const auto disk = TestMount::smallDisk(512);
        QVERIFY(disk->isMounted());
        const QString data = QDir(disk->path()).filePath(QStringLiteral("Quillory"));
        Rig rig(data);
        MindMapStore &store = *rig.store;
        const MindMapDocument document = builtDocument();
        QVERIFY(store.save(document));
        for (const Recording &r : document.recordings) {
            QFile audio(QDir(store.audioDir()).filePath(r.audioFileName));
            QVERIFY(audio.open(QIODevice::WriteOnly));
        }
        QVERIFY(store.saveProblem().isEmpty());

        std::unique_ptr<TestMount> readOnly;
        if (fullDisk) {
            QVERIFY(fill(disk->path()));
        } else {
            readOnly = TestMount::readOnlyInPlace(store.mapsDir());
            QVERIFY(readOnly->isMounted());
        }

        if (operation == QLatin1String("rename")) {
            store.rename(document.id, QStringLiteral("Plans"));
        } else if (operation == QLatin1String("mask")) {
            store.setMasked(QSet<QUuid>{document.id}, true);
            settle(store);
        } else if (operation == QLatin1String("cover colour")) {
            store.setCoverColor(document.id, 3);
            settle(store);
        } else if (operation == QLatin1String("discard addition")) {
            QVERIFY(!store.discardUnbuilt(document.id));
        } else if (operation == QLatin1String("move to the Trash")) {
            store.moveToTrash({document.id});
            settle(store);
        } else if (operation == QLatin1String("typed note")) {
            QCOMPARE(store.imports()->addText(QStringLiteral("A note"), document.id), std::nullopt);
        } else {
            QCOMPARE(store.imports()->addText(QStringLiteral("A note")), std::nullopt);
        }

        // The notice names the document as the user knows it.
        QCOMPARE(store.saveProblem(),
                 MindMapStore::couldNotSaveTitle(operation == QLatin1String("new typed note")
                                                     ? QStringLiteral("Untitled Quillory")
                                                     : document.title));
        QVERIFY2(store.saveProblemReason().startsWith(
                     fullDisk ? QStringLiteral("No space left on device")
                              : QStringLiteral("Read-only file system")),
                 qPrintable(store.saveProblemReason()));
        QCOMPARE(store.maps(), QList<MindMapDocument>{document});
        QVERIFY(store.trash().isEmpty());
        verifyMemoryEqualsDisk(store);
        // A discarded addition keeps its audio while the document lists it.
        for (const Recording &r : document.recordings)
            QVERIFY(QFile::exists(QDir(store.audioDir()).filePath(r.audioFileName)));
        // No temporary file is left by the failed writes.
        QCOMPARE(QDir(store.mapsDir()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{DocumentCoding::uuidText(document.id) + QStringLiteral(".json")});

        store.dismissSaveProblem();
        QVERIFY(store.saveProblem().isEmpty());
        rig.store.reset();
    }

    // A change of many documents that cannot be written whole, on a disk
    // that fills up part of the way through or a folder that takes nothing,
    // leaves every document as it was, in memory and on disk, and says why.
    void batchThatCannotBeWrittenIsUndoneWhole_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("action");
        for (const char *fault : {"disk full on the way", "read-only Maps", "Maps a link"}) {
            for (const char *action : {"mask", "move to the Trash", "restore"}) {
                QTest::addRow("%s, %s", fault, action)
                    << QString::fromLatin1(fault) << QString::fromLatin1(action);
            }
        }
    }
    void batchThatCannotBeWrittenIsUndoneWhole() {
        QFETCH(QString, fault);
        QFETCH(QString, action);
        const auto disk = TestMount::smallDisk(4096);
        QVERIFY(disk->isMounted());
        const QString data = QDir(disk->path()).filePath(QStringLiteral("Quillory"));
        Rig rig(data);
        MindMapStore &store = *rig.store;
        // 300 documents of about 6 KB, the older half in the Trash.
        QSet<QUuid> live, trashed;
        for (int i = 0; i < 300; ++i) {
            MindMapDocument d = builtDocument();
            d.title = QStringLiteral("Doc %1").arg(i);
            d.updatedAt = created.addSecs(-i);
            d.note.overview = QString(6000, QLatin1Char('w'));
            if (i >= 150)
                d.deletedAt = created.addDays(1);
            QVERIFY(store.save(d));
            (d.deletedAt ? trashed : live).insert(d.id);
        }
        const QList<MindMapDocument> maps = store.maps();
        const QList<MindMapDocument> trash = store.trash();

        std::unique_ptr<TestMount> readOnly;
        // Where the documents are when a link stands in place of their
        // folder: written through the link, they would change there.
        const QString moved = QDir(disk->path()).filePath(QStringLiteral("moved Maps"));
        QString expectedReason;
        if (fault == QLatin1String("disk full on the way")) {
            // Room for some of the new files, not for all of them.
            QVERIFY(fill(disk->path()));
            QFile filler(QDir(disk->path()).filePath(QStringLiteral("filler")));
            QVERIFY(filler.resize(filler.size() - 400 * 1024));
            expectedReason = QStringLiteral("No space left on device");
        } else if (fault == QLatin1String("read-only Maps")) {
            readOnly = TestMount::readOnlyInPlace(store.mapsDir());
            QVERIFY(readOnly->isMounted());
            expectedReason = QStringLiteral("Read-only file system");
        } else {
            QVERIFY(QDir().rename(store.mapsDir(), moved));
            QVERIFY(QFile::link(moved, store.mapsDir()));
            expectedReason = RegularFile::reasonText(ELOOP);
        }
        const QStringList movedBefore = QDir(moved).entryList(QDir::Files | QDir::Hidden);

        if (action == QLatin1String("mask"))
            store.setMasked(live, true);
        else if (action == QLatin1String("move to the Trash"))
            store.moveToTrash(live);
        else
            store.restore(trashed);
        settle(store);

        QVERIFY2(store.saveProblem().startsWith(QStringLiteral("Couldn\u2019t save \u201CDoc ")),
                 qPrintable(store.saveProblem()));
        QVERIFY2(store.saveProblemReason().startsWith(expectedReason),
                 qPrintable(store.saveProblemReason()));
        QCOMPARE(QDir(moved).entryList(QDir::Files | QDir::Hidden), movedBefore);
        // The folder back in its place, for the store to read.
        if (QFileInfo(store.mapsDir()).isSymLink()) {
            QVERIFY(QFile::remove(store.mapsDir()));
            QVERIFY(QDir().rename(moved, store.mapsDir()));
        }
        QCOMPARE(store.maps(), maps);
        QCOMPARE(store.trash(), trash);
        verifyMemoryEqualsDisk(store);
        // No temporary file is left by the failed writes.
        QCOMPARE(QDir(store.mapsDir()).entryList(QDir::Files | QDir::Hidden).size(), 300);
        rig.store.reset();
    }

    // A trashed document whose file cannot be deleted stays in the Trash,
    // as the next launch will find it, and its cloud record stays too: its
    // deletion is queued only once the file is gone.
    void emptyingTheTrashKeepsWhatCannotBeDeleted() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Quillory"));
        Rig rig(data);
        MindMapStore &store = *rig.store;
        MindMapDocument document = builtDocument();
        document.deletedAt = created.addDays(1);
        QVERIFY(store.save(document));
        {
            const auto readOnly = TestMount::readOnlyInPlace(store.mapsDir());
            QVERIFY(readOnly->isMounted());
            store.emptyTrash();
            settle(store);
            QCOMPARE(store.trash(), QList<MindMapDocument>{document});
            QCOMPARE(store.saveProblem(), MindMapStore::couldNotDeleteTitle(document.title));
            verifyMemoryEqualsDisk(store);
            QVERIFY(rig.sync.pendingDeletions().isEmpty());
            CloudSync reloaded(rig.clock.factory(), true);
            reloaded.setStore(&store);
            QVERIFY(reloaded.pendingDeletions().isEmpty());
        }
        store.emptyTrash();
        settle(store);
        QVERIFY(store.trash().isEmpty());
        verifyMemoryEqualsDisk(store);
        QCOMPARE(rig.sync.pendingDeletions().keys(), QStringList{CloudForm::idText(document.id)});
        rig.store.reset();
    }

    // A recording filed on a full disk or into an "Audio" folder that
    // cannot be written: no document can hold it, so the session stays
    // whole in the journal, nothing goes to the system Trash and nothing is
    // left in the audio folder; once the fault is gone, the next launch
    // offers it and builds it into a document.
    void recordingThatCannotBeFiledSurvivesInTheJournal_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only Audio") << false;
    }

    void recordingThatCannotBeFiledSurvivesInTheJournal() {
        QFETCH(bool, fullDisk);
        const auto disk = TestMount::smallDisk(2048);
        QVERIFY(disk->isMounted());
        const QString data = QDir(disk->path()).filePath(QStringLiteral("Quillory"));
        const QString journal = RecordingJournal::journalFolderIn(data);
        RecordingSession session;
        session.startedAt = created;
        session.segmentFiles = {QStringLiteral("part1.caf"), QStringLiteral("part2.caf")};
        writeSegment(QDir(journal).filePath(session.segmentFiles[0]), 2);
        writeSegment(QDir(journal).filePath(session.segmentFiles[1]), 1.5);
        QVERIFY(RecordingJournal::saveSession(session, journal));
        const QStringList journalFiles = QDir(journal).entryList(QDir::Files);
        QDir().mkpath(data + QStringLiteral("/Audio"));

        {
            Rig rig(data);
            QCOMPARE(rig.store->recordings()->unfinishedRecordings(),
                     QList<RecordingSession>{session});
            std::unique_ptr<TestMount> readOnly;
            if (fullDisk)
                QVERIFY(fill(disk->path()));
            else
                QVERIFY(
                    (readOnly = TestMount::readOnlyInPlace(rig.store->audioDir()))->isMounted());
            QCoro::waitFor(rig.store->recordings()->saveUnfinished(session));
            QVERIFY(rig.store->maps().isEmpty());
            QVERIFY(!rig.store->saveProblem().isEmpty());
            QVERIFY2(rig.store->saveProblemReason().startsWith(
                         fullDisk ? QStringLiteral("No space left on device")
                                  : QStringLiteral("Read-only file system")),
                     qPrintable(rig.store->saveProblemReason()));
            QCOMPARE(QDir(journal).entryList(QDir::Files), journalFiles);
            QCOMPARE(QDir(rig.store->audioDir()).entryList(QDir::Files | QDir::Hidden),
                     QStringList());
            rig.store.reset();
        }
        if (fullDisk)
            QVERIFY(QFile::remove(QDir(disk->path()).filePath(QStringLiteral("filler"))));

        Rig rig(data);
        QCOMPARE(rig.store->recordings()->unfinishedRecordings(), QList<RecordingSession>{session});
        QCoro::waitFor(rig.store->recordings()->saveUnfinished(session));
        QCOMPARE(rig.store->maps().size(), 1);
        const MindMapDocument filed = rig.store->maps().first();
        QCOMPARE(filed.recordings.size(), 1);
        QVERIFY(
            QFile::exists(QDir(rig.store->audioDir()).filePath(filed.recordings[0].audioFileName)));
        QVERIFY(QDir(journal).entryList(QDir::Files).isEmpty());
        rig.store.reset();
    }

    // Named pipes, devices and links among the data folder's files are
    // neither opened (a pipe would hold the start-up forever) nor moved.
    void oddEntriesAreSkipped_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("pipe");
        QTest::newRow("device") << QStringLiteral("device");
        QTest::newRow("symbolic link") << QStringLiteral("link");
    }

    void oddEntriesAreSkipped() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString data = dir.filePath(QStringLiteral("Quillory"));
        const QString maps = data + QStringLiteral("/Maps");
        const QString audio = data + QStringLiteral("/Audio");
        const QString journal = RecordingJournal::journalFolderIn(data);
        QVERIFY(QDir().mkpath(maps) && QDir().mkpath(audio));

        // Outside the data folder: a readable document and a long recording.
        MindMapDocument elsewhere = builtDocument();
        const QString elsewhereFile = outside.filePath(QStringLiteral("doc.json"));
        {
            QFile file(elsewhereFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*DocumentCoding::encode(elsewhere, DocumentCoding::Layout::Pretty));
        }
        const QString elsewhereAudio = outside.filePath(QStringLiteral("talk.caf"));
        writeSegment(elsewhereAudio, 2);

        auto make = [&](const QString &path, const QString &target) {
            const QByteArray name = QFile::encodeName(path);
            if (kind == QLatin1String("pipe"))
                return ::mkfifo(name.constData(), 0644) == 0;
            if (kind == QLatin1String("device"))
                return ::mknod(name.constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
            return QFile::link(target, path);
        };
        QVERIFY(make(maps + QStringLiteral("/A.json"), elsewhereFile));
        // A session whose only segment is the odd entry.
        RecordingSession session;
        session.startedAt = created;
        session.segmentFiles = {QStringLiteral("part1.caf")};
        QVERIFY(make(journal + QStringLiteral("/part1.caf"), elsewhereAudio));
        QVERIFY(RecordingJournal::saveSession(session, journal));
        QVERIFY(make(journal + QStringLiteral("/B.json"), elsewhereFile));
        // A document whose recording's audio is the odd entry.
        MindMapDocument withOddAudio = builtDocument();
        withOddAudio.recordings = {recording(QStringLiteral("odd.caf"))};
        withOddAudio.builtRecordingIds = QList<QUuid>{};
        QVERIFY(make(audio + QStringLiteral("/odd.caf"), elsewhereAudio));
        {
            QFile file(maps + QStringLiteral("/") + DocumentCoding::uuidText(withOddAudio.id) +
                       QStringLiteral(".json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*DocumentCoding::encode(withOddAudio, DocumentCoding::Layout::Pretty));
        }

        Rig rig(data);
        MindMapStore &store = *rig.store;
        QCOMPARE(store.maps().size(), 1); // the document with the odd audio
        QVERIFY(store.recordings()->unfinishedRecordings().isEmpty());
        // Its addition discarded: the odd entry is not moved to the Trash.
        QVERIFY(!store.discardUnbuilt(withOddAudio.id));
        QVERIFY(QFileInfo(audio + QStringLiteral("/odd.caf")).exists() ||
                QFileInfo(audio + QStringLiteral("/odd.caf")).isSymLink());
        // What they point to is untouched.
        QVERIFY(QFile::exists(elsewhereFile));
        QCOMPARE(RecordingJournal::fileSize(elsewhereAudio), QFileInfo(elsewhereAudio).size());
        QVERIFY(QFileInfo(maps + QStringLiteral("/A.json")).exists() ||
                QFileInfo(maps + QStringLiteral("/A.json")).isSymLink());
        rig.store.reset();
    }

    // Only our own temporary names are removed at start-up.
    void leftoversOfACrashAreRemovedAtStart() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Quillory"));
        const QString journal = RecordingJournal::journalFolderIn(data);
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Maps")) &&
                QDir().mkpath(data + QStringLiteral("/Audio")));
        const QStringList leftovers{
            data + QStringLiteral("/Maps/.A1000000-0000-4000-8000-000000000001.json.Ab3dE9.tmp"),
            data + QStringLiteral("/Audio/.0F1E2D3C-0000-4000-8000-000000000001.m4a.partial"),
            data + QStringLiteral("/Audio/.0F1E2D3C-0000-4000-8000-000000000002.m4a.partial.part"),
            data + QStringLiteral("/Audio/.0F1E2D3C-0000-4000-8000-000000000003.wav.partial"),
            data + QStringLiteral("/Audio/.0F1E2D3C-0000-4000-8000-000000000004.m4a.download"),
            journal + QStringLiteral("/.5A1E0C2D-1111-4222-8333-444455556666.json.zZ9yX8.tmp")};
        const QStringList others{data + QStringLiteral("/Maps/.notes.tmp"),
                                 data + QStringLiteral("/Maps/draft.json.Ab3dE9.tmp"),
                                 data + QStringLiteral("/Audio/talk.m4a.partial"),
                                 data + QStringLiteral("/Audio/talk.m4a.download"),
                                 journal + QStringLiteral("/.keep")};
        for (const QString &path : leftovers + others) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Rig rig(data);
        for (const QString &path : leftovers)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString &path : others)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        rig.store.reset();
    }

    // An import writes its document before its copy takes the real name:
    // a crash in between leaves a hidden copy that the document refers to.
    void importCutShortAfterItsDocumentIsFinished_data() {
        QTest::addColumn<bool>("referenced");
        QTest::addColumn<bool>("inTrash");
        QTest::addColumn<QByteArray>("existing"); // at the real name; empty: none
        QTest::addColumn<QByteArray>("expected"); // at the real name; empty: none
        QTest::newRow("live document") << true << false << QByteArray() << QByteArray("copy");
        QTest::newRow("document in the Trash")
            << true << true << QByteArray() << QByteArray("copy");
        QTest::newRow("no document") << false << false << QByteArray() << QByteArray();
        QTest::newRow("real name taken")
            << true << false << QByteArray("kept") << QByteArray("kept");
    }
    void importCutShortAfterItsDocumentIsFinished() {
        QFETCH(bool, referenced);
        QFETCH(bool, inTrash);
        QFETCH(QByteArray, existing);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Quillory"));
        const QString audio = data + QStringLiteral("/Audio");
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Maps")) && QDir().mkpath(audio));
        const QString copyName = QStringLiteral("0F1E2D3C-0000-4000-8000-00000000000A.m4a");
        const QString copyPath = audio + QLatin1Char('/') + copyName;
        const QString partialPath = PartialFiles::importPath(audio, copyName);
        auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(partialPath, "copy"));
        if (!existing.isEmpty())
            QVERIFY(write(copyPath, existing));
        MindMapDocument document = builtDocument();
        document.recordings.append(recording(referenced ? copyName : QStringLiteral("other.m4a")));
        if (inTrash)
            document.deletedAt = created;
        QVERIFY(write(data + QStringLiteral("/Maps/") + DocumentCoding::uuidText(document.id) +
                          QStringLiteral(".json"),
                      *DocumentCoding::encode(document, DocumentCoding::Layout::Pretty)));

        Rig rig(data);
        QVERIFY(!QFile::exists(partialPath));
        if (expected.isEmpty()) {
            QVERIFY(!QFile::exists(copyPath));
        } else {
            QFile file(copyPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), expected);
        }
        rig.store.reset();
    }

    // A record written by hand names other files of the journal folder:
    // neither start-up nor discarding the session touches them.
    void journalRecordsNameOnlyOurOwnAudio() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Quillory"));
        const QString journal = RecordingJournal::journalFolderIn(data);
        const QByteArray notes(20000, 'n');
        for (const char *name : {"user-notes.txt", "clip-notes.txt", ".hidden.caf"}) {
            QFile file(QDir(journal).filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(notes);
        }
        RecordingSession foreign;
        foreign.startedAt = created;
        foreign.segmentFiles = {QStringLiteral("user-notes.txt"), QStringLiteral(".hidden.caf")};
        QVERIFY(RecordingJournal::saveSession(foreign, journal));
        RecordingSession withClip;
        withClip.startedAt = created.addSecs(60);
        withClip.segmentFiles = {QStringLiteral("part1.caf")};
        withClip.callClips =
            QList<CallClip>{{QStringLiteral("part1.caf"), QStringLiteral("clip-notes.txt"), 0}};
        writeSegment(QDir(journal).filePath(withClip.segmentFiles[0]), 1);
        QVERIFY(RecordingJournal::saveSession(withClip, journal));

        Rig rig(data);
        // The record naming no audio of ours is gone, the files it named stay.
        QCOMPARE(rig.store->recordings()->unfinishedRecordings(),
                 QList<RecordingSession>{withClip});
        QVERIFY(!QFile::exists(RecordingJournal::recordPath(foreign, journal)));
        QCoro::waitFor(rig.store->recordings()->discardUnfinished(withClip));
        QCOMPARE(rig.store->trash().size(), 1);
        QCOMPARE(rig.store->trash().first().recordings.size(), 1);
        for (const char *name : {"user-notes.txt", "clip-notes.txt", ".hidden.caf"})
            QCOMPARE(contents(QDir(journal).filePath(QString::fromLatin1(name))), notes);
        rig.store.reset();
    }

    // Two files holding one document id: the one named after the id is the
    // document; the other is left alone and not listed.
    void twoFilesWithOneIdListTheNamedOne() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Quillory"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Maps")));
        MindMapDocument named = builtDocument();
        MindMapDocument copy = named;
        copy.title = QStringLiteral("Copy");
        for (const auto &[name, document] :
             {std::pair(QStringLiteral("0-copy.json"), copy),
              std::pair(DocumentCoding::uuidText(named.id) + QStringLiteral(".json"), named),
              std::pair(QStringLiteral("z-copy.json"), copy)}) {
            QFile file(data + QStringLiteral("/Maps/") + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*DocumentCoding::encode(document, DocumentCoding::Layout::Pretty));
        }
        Rig rig(data);
        QCOMPARE(rig.store->maps(), QList<MindMapDocument>{named});
        QVERIFY(QFile::exists(data + QStringLiteral("/Maps/0-copy.json")));
        QVERIFY(QFile::exists(data + QStringLiteral("/Maps/z-copy.json")));
        rig.store.reset();
    }

    // However many files are read at once, the folder comes back in name
    // order, repaired, with an id's named file in the place of its first file.
    void manyFilesKeepTheirOrder() {
        QTemporaryDir dir;
        QList<MindMapDocument> documents;
        for (int i = 0; i < 64; ++i) {
            MindMapDocument d = builtDocument();
            d.title = QString::number(i);
            if (i % 3 == 0)
                d.state = ProcessingState::transcribing();
            documents.append(d);
        }
        std::sort(documents.begin(), documents.end(), [](const auto &a, const auto &b) {
            return DocumentCoding::uuidText(a.id) < DocumentCoding::uuidText(b.id);
        });
        MindMapDocument copy = documents.at(40);
        copy.title = QStringLiteral("Copy");
        auto write = [&](const QString &name, const MindMapDocument &document) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*DocumentCoding::encode(document, DocumentCoding::Layout::Compact));
        };
        write(QStringLiteral("0-copy.json"), copy);
        for (const MindMapDocument &d : std::as_const(documents))
            write(DocumentCoding::uuidText(d.id) + QStringLiteral(".json"), d);

        QList<MindMapDocument> expected = documents;
        expected.move(40, 0);
        for (MindMapDocument &d : expected)
            d.state = DocumentLoading::repairedState(d);
        // All of one date: the live list keeps the listing's order.
        QCOMPARE(DocumentLoading::readLibrary(dir.path()).live, expected);
    }
};

QUILLORY_TEST_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
