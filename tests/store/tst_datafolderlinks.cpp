/*
 * Puts a symbolic link at one place in a data folder, pointing into a sibling folder of marked
 * files, then runs one of five operations and checks that nothing crossed the link. Each row
 * builds both folders afresh, snapshots the outer one, opens a store on the inner one and runs the
 * operation. Once the store is gone, the row compares the snapshot and searches the inner folder
 * for the marker. Where a whole folder that the operation works in was linked, the reported
 * problem must name it. The rows share one database server, but each takes a new user.
 */
#include "CloudDbServer.h"
#include "ManualClock.h"
#include "ScriptedServices.h"
#include "TestMain.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/audio/CafWriter.h"
#include "platform/settings/UserDefaults.h"
#include "store/DocumentImports.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"
#include "sync/FirstSyncBackup.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <vector>

namespace {

// Bytes that stand only in the files outside the data folder: wherever
// they turn up (in the data folder, on the server) something followed a
// link out.
const QByteArray bait = "OUTSIDE-BAIT";

// Fixed ids, so that rows can name the files made from them. The two starting with B exist only in
// the outside folder and must never show up in the store; the one starting with A belongs to the
// data folder.
const QUuid outsideDocument = QUuid::fromString(u"B0000000-0000-4000-8000-000000000001");
const QUuid outsideSession = QUuid::fromString(u"B0000000-0000-4000-8000-000000000002");
const QUuid insideSession = QUuid::fromString(u"A0000000-0000-4000-8000-000000000003");
// The outside bait, both session records and the Record operation use this one name, so a link
// placed under it is the very path the recorder writes to.
const QString segmentName = QStringLiteral("bait-part1.caf");

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The 12 marker bytes come first, then 9000 of filler, 9012 in all, so even a copy of just the
// beginning is recognised.
QByteArray baitAudio() {
    return bait + QByteArray(9000, 'o');
}

QByteArray record(const QUuid &id) {
    RecordingSession s;
    s.id = id;
    s.startedAt = QDateTime::fromString(QStringLiteral("2024-05-01T10:00:00Z"), Qt::ISODate);
    s.segmentFiles = {segmentName};
    return *RecordingSessionCoding::encode(s);
}

// Every entry below folder, links not followed: its kind, permissions and
// content (a link's target), by path.
QMap<QString, QByteArray> snapshot(const QString &folder) {
    // Sorted by path, so two snapshots compare equal whatever order the folder was listed in.
    QMap<QString, QByteArray> entries;
    // System makes the listing include links whose target is missing. Without FollowSymlinks the
    // iterator lists a linked folder but does not go into it.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        // The mode in octal carries both kind and permissions: a regular file with 0644 gives
        // "100644 ". A folder's entry ends here, so adding a file shows up as a new key, not as a
        // changed folder.
        QByteArray value = QByteArray::number(info.st_mode, 8) + ' ';
        if (S_ISLNK(info.st_mode)) {
            value += QFile::encodeName(QFile::symLinkTarget(path));
        } else if (S_ISREG(info.st_mode)) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            value += f.readAll();
        }
        // The key is relative to folder and keeps its leading slash, as in "/Sync/state.json".
        entries.insert(path.mid(folder.size()), value);
    }
    return entries;
}

// The regular files below folder (links not followed) that hold the bait.
QStringList baitIn(const QString &folder) {
    QStringList found;
    // NoSymLinks leaves out the planted link itself, which would otherwise read as bait. What
    // remains is bait that was really copied in.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(bait))
            found.append(f.fileName());
    }
    return found;
}

// What a row does after opening the store. Load adds nothing, since opening is itself the
// operation.
enum class Operation { Load, Sync, Backup, Import, Record };

} // namespace

// addColumn and QFETCH carry the value through Qt's meta-type system, which needs this
// declaration. The macro must stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class TestDataFolderLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudDbServer> m_server;
    QTemporaryDir m_runtime;

    // outside: a folder beside the data folder, shaped like one and holding
    // the bait in each kind of file the application keeps.
    static void makeOutside(const QString &outside) {
        for (const char *folder : {"Maps", "Audio", "In Progress", "Sync", "Backups"})
            QVERIFY(QDir().mkpath(outside + u'/' + QLatin1String(folder)));
        MindMapDocument d;
        d.id = outsideDocument;
        // The title carries the marker, so a copy of this document in the data folder is found by
        // its content as well as by its id.
        d.title = QString::fromLatin1(bait);
        QVERIFY(writeFile(outside + QStringLiteral("/Maps/") + DocumentCoding::uuidText(d.id) +
                              QStringLiteral(".json"),
                          *DocumentCoding::encode(d, DocumentCoding::Layout::Pretty)));
        QVERIFY(writeFile(outside + QStringLiteral("/Audio/bait.m4a"), baitAudio()));
        QVERIFY(writeFile(outside + QStringLiteral("/In Progress/") +
                              DocumentCoding::uuidText(outsideSession) + QStringLiteral(".json"),
                          record(outsideSession)));
        QVERIFY(writeFile(outside + QStringLiteral("/In Progress/") + segmentName, baitAudio()));
        QVERIFY(writeFile(outside + QStringLiteral("/Sync/state.json"), bait));
    }

    // data: a data folder with one document whose second recording names
    // "linked.m4a" (a link in some rows) and a journal session recording
    // into segmentName (a link in one row).
    static void makeData(const QString &data) {
        {
            // The store lives in its own block and is gone before the files below are written by
            // hand. Opening and saving must leave the Audio and In Progress folders behind, as
            // only Sync and Backups are made here.
            MindMapStore store(data);
            MindMapDocument d;
            d.title = QStringLiteral("Inside");
            for (const char *name : {"inside.m4a", "linked.m4a"}) {
                Recording r;
                r.audioFileName = QLatin1String(name);
                r.transcript = QStringLiteral("words");
                d.recordings.append(r);
            }
            QVERIFY(store.save(d));
        }
        // The filler has no marker in it. No file is written for "linked.m4a", so outside the row
        // that links it the document names a recording that is absent.
        QVERIFY(writeFile(data + QStringLiteral("/Audio/inside.m4a"), QByteArray(9000, 'i')));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Sync")));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Backups")));
        QVERIFY(writeFile(data + QStringLiteral("/In Progress/") +
                              DocumentCoding::uuidText(insideSession) + QStringLiteral(".json"),
                          record(insideSession)));
    }

    // Puts a link at placement (a folder of the data folder, or a file in
    // one) to the same place in outside.
    static void placeLink(const QString &data, const QString &outside, const QString &placement) {
        const QString at = data + u'/' + placement;
        QString target = outside + u'/' + placement;
        // This name has no counterpart outside, so the link goes to the bait audio. Other
        // placements map straight across: "Maps" in data points to "Maps" in outside.
        if (placement == QLatin1String("Audio/linked.m4a"))
            target = outside + QStringLiteral("/Audio/bait.m4a");
        QFileInfo info(at);
        // QFile::link does not replace an existing entry, so the place is cleared first. Linking
        // "Maps" therefore removes the document makeData saved there.
        if (info.isDir())
            QVERIFY(QDir(at).removeRecursively());
        else if (info.exists())
            QVERIFY(QFile::remove(at));
        QVERIFY(QFile::link(target, at));
    }

    // Whether the operation works in that folder, and so must name the link
    // in its place as its problem.
    static bool namesProblem(const QString &placement, Operation op) {
        // A true result demands the message; a false one does not forbid it. Load and Import share
        // an answer because the problem a row starts with comes from opening the store.
        switch (op) {
        case Operation::Load:
        case Operation::Import:
            return placement == QLatin1String("Maps") || placement == QLatin1String("Audio") ||
                   placement == QLatin1String("In Progress");
        case Operation::Sync:
            return placement == QLatin1String("Sync") || placement == QLatin1String("Backups") ||
                   placement == QLatin1String("Maps");
        case Operation::Backup:
            return placement == QLatin1String("Backups") || placement == QLatin1String("Maps");
        case Operation::Record:
            return placement == QLatin1String("In Progress");
        }
        return false;
    }

private slots:
    // Runs once before the rows. If the server is absent this fails, and Qt Test then runs none of
    // them.
    void initTestCase() {
        usePrivateRuntimeDir(m_runtime);
        m_server = CloudDbServer::shared();
        QVERIFY2(m_server, "no cloud database server: run the tests through scripts/test");
    }
    // Runs before each row, so settings left by one operation cannot steer the next.
    void init() { UserDefaults::shared().clear(); }

    void nothingOutsideIsReadOrWritten_data() {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<Operation>("op");
        const QStringList placements{
            QStringLiteral("Maps"),
            QStringLiteral("Audio"),
            QStringLiteral("In Progress"),
            QStringLiteral("Sync"),
            QStringLiteral("Backups"),
            QStringLiteral("Maps/") + DocumentCoding::uuidText(outsideDocument) +
                QStringLiteral(".json"),
            QStringLiteral("Audio/linked.m4a"),
            QStringLiteral("In Progress/") + DocumentCoding::uuidText(outsideSession) +
                QStringLiteral(".json"),
            QStringLiteral("In Progress/") + segmentName,
            QStringLiteral("Sync/state.json"),
        };
        const std::vector<std::pair<const char *, Operation>> ops{{"load", Operation::Load},
                                                                  {"sync", Operation::Sync},
                                                                  {"backup", Operation::Backup},
                                                                  {"import", Operation::Import},
                                                                  {"record", Operation::Record}};
        // Ten placements times five operations give 50 rows, named like "Sync/state.json, backup".
        for (const QString &placement : placements) {
            for (const auto &[name, op] : ops)
                QTest::addRow("%s, %s", qPrintable(placement), name) << placement << op;
        }
    }
    void nothingOutsideIsReadOrWritten() {
        QFETCH(QString, placement);
        QFETCH(Operation, op);
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        makeOutside(outside);
        makeData(data);
        placeLink(data, outside, placement);
        // Taken once the folders and the link are in place but before a store opens, so a later
        // difference comes from the operation or the store.
        const auto before = snapshot(outside);
        const QString linkText =
            QStringLiteral("\u201C%1\u201D in Quillory\u2019s data folder is a link")
                .arg(placement);

        // The clock, the sync and the scripted services are declared outside the block below, so
        // they outlive the store that is connected to them.
        ManualClock clock;
        CloudSync sync(clock.factory(), true);
        const QString role = m_server->newUser();
        sync.setAccount(m_server->account(role));
        ScriptedServices fake;
        fake.instantTranscript = ScriptedServices::transcriptOf;
        fake.instantNote = ScriptedServices::noteFor;
        fake.instantDuration = [](const QString &) { return 1.0; };
        QString problem;
        {
            MindMapStore store(data);
            sync.setStore(&store);
            store.processing()->setProcessingServices(fake.services());
            // The starting value is what the store reported on opening. Sync replaces it only if
            // it has a problem of its own, and Record only if it is still empty.
            problem = store.saveProblemReason();
            // Holds in every row, including those where the link leads straight to this document.
            QVERIFY(!store.findDocument(outsideDocument));
            for (const RecordingSession &s : store.recordings()->unfinishedRecordings())
                QCOMPARE_NE(s.id, outsideSession);

            switch (op) {
            case Operation::Load:
                break;
            case Operation::Sync: {
                Async::runToEnd(sync.syncOnce());
                if (sync.problem())
                    problem = *sync.problem();
                // Counts the stored chunks that contain the marker's bytes; position gives 0 when
                // they are absent. An empty optional, meaning no answer, does not equal "0" and
                // fails too.
                const auto sent =
                    m_server->sql(QStringLiteral("SELECT count(*) FROM quillory.asset_chunks WHERE "
                                                 "position(convert_to('%1', 'UTF8') IN data) > 0")
                                      .arg(QString::fromLatin1(bait)),
                                  m_server->serviceFile(role));
                QCOMPARE(sent, std::optional<QString>(QStringLiteral("0")));
                break;
            }
            case Operation::Backup:
                // Refusing is allowed, but not without a reason.
                if (!FirstSyncBackup::make(data, QDate(2025, 3, 7), &problem))
                    QVERIFY(!problem.isEmpty());
                break;
            case Operation::Import: {
                const QString chosen = root.filePath(QStringLiteral("chosen.wav"));
                // The chosen file lies beside both folders, so neither the snapshot nor the bait
                // search covers it.
                QVERIFY(writeFile(chosen, QByteArray(9000, 'c')));
                Async::runToEnd(store.imports()->importFiles(QStringList{chosen}));
                // Processing may go on after the import returns. Waiting for the worker to finish
                // keeps its writes ahead of the final comparison.
                QTRY_VERIFY(!store.processing()->hasWorker());
                break;
            }
            case Operation::Record: {
                // As the recorder does: a segment in the journal folder,
                // its record, then the join into the audio folder.
                const QString journal = RecordingJournal::journalFolderIn(data);
                RecordingSession s;
                // The same id as the record makeData wrote, now with a current start time.
                s.id = insideSession;
                s.startedAt = QDateTime::currentDateTimeUtc();
                s.segmentFiles = {segmentName};
                std::vector<qint16> samples(16000, 3000);
                CafWriter writer;
                QString error;
                // Opening may fail where the journal folder or the segment is a link. The row
                // still saves and finalizes the session, so those steps are tried against the link
                // as well.
                if (writer.open(journal + u'/' + segmentName, &error)) {
                    QVERIFY(writer.write(samples.data(), qint64(samples.size())));
                    QVERIFY(writer.close());
                } else if (problem.isEmpty()) {
                    problem = error;
                }
                RecordingJournal::saveSession(s, journal);
                Async::runToEnd(RecordingJournal::finalizeSession(s, store.audioDir(), journal));
                break;
            }
            }
            // The sync holds a pointer to the store, so it is detached before the store is
            // destroyed at the end of this block.
            sync.setStore(nullptr);
        }

        // Compared after the store's destructor has run, so anything written while closing counts
        // too.
        QCOMPARE(snapshot(outside), before);
        QCOMPARE(baitIn(data), QStringList());
        // Rows that link a single file end here: they check for leaks, not for the wording of a
        // message.
        if (placement.contains(u'/'))
            return;
        // For example "Audio, import" must name the link, while "Sync, load" need not, as loading
        // is not expected to work in that folder.
        if (namesProblem(placement, op)) {
            QVERIFY2(problem.contains(linkText), qPrintable(problem));
        }
    }
};

QUILLORY_TEST_MAIN(TestDataFolderLinks)
#include "tst_datafolderlinks.moc"
