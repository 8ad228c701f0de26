/*
 * Checks the permission bits of what the application leaves on disk. The setup step does the
 * writing: it runs the store, recording journal, audio joining, file copier, sync state,
 * first-sync backup and settings against one temporary folder and files each resulting path in
 * m_made under a plain name. The data-driven test then looks those names up and expects 0600 for
 * files and 0700 for folders. The last test uses a folder of its own, widens two modes by hand and
 * checks that opening and saving narrow them again.
 */
#include "ManualClock.h"
#include "TestMain.h"
#include "capture/RecordingJournal.h"
#include "platform/async/RunToEnd.h"
#include "platform/audio/CafWriter.h"
#include "platform/files/FileCopy.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"
#include "sync/FirstSyncBackup.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <vector>

namespace {

// The permission bits of the entry itself.
int modeOf(const QString &path) {
    // lstat doesn't follow symbolic links, so a link would be judged by its own mode. A path that
    // doesn't exist gives -1, which matches no expected mode.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type but keeps setuid, setgid and sticky, so a setgid folder would
    // read 2700 and fail against 700.
    return int(info.st_mode & 07777);
}

// Writes a square wave as real audio, because finalizeSession later has to join these files into a
// recording. Samples 0 to 19 are -8000, 20 to 39 are 8000, and so on. True needs open, write and
// close to succeed in turn.
bool writeCaf(const QString &path) {
    std::vector<qint16> samples(16000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16((i / 20) % 2 ? 8000 : -8000);
    CafWriter writer;
    return writer.open(path) && writer.write(samples.data(), qint64(samples.size())) &&
           writer.close();
}

} // namespace

// Everything the application writes is its user's alone: files 0600,
// folders 0700, whatever the umask lets through. Tests run as root, who
// can read anything, so the bits themselves are checked.
class TestFileModes : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;
    // What each kind of file or folder was made as, by name.
    QHash<QString, QString> m_made;

private slots:
    // With umask 022 a plainly created file would come out as 0666 & ~022 = 0644 and a folder as
    // 0755, so 0600 and 0700 can't come from the umask. A failed check here keeps the rows from
    // running.
    void initTestCase() {
        ::umask(022);
        m_data = m_dir.filePath(QStringLiteral("Quillory"));
        ManualClock clock;
        CloudSync sync(clock.factory(), true);
        MindMapStore store(m_data);
        sync.setStore(&store);

        MindMapDocument d;
        d.title = QStringLiteral("Modes");
        QVERIFY(store.save(d));
        m_made.insert(QStringLiteral("document"), store.documentPath(d.id));

        const QString journal = RecordingJournal::journalFolderIn(m_data);
        RecordingSession s;
        s.startedAt = QDateTime::currentDateTimeUtc();
        s.segmentFiles = {QStringLiteral("S-part1.caf")};
        s.callClips =
            QList<CallClip>{{QStringLiteral("S-part1.caf"), QStringLiteral("S-call1.caf"), 0}};
        QVERIFY(writeCaf(journal + QStringLiteral("/S-part1.caf")));
        QVERIFY(writeCaf(journal + QStringLiteral("/S-call1.caf")));
        QVERIFY(RecordingJournal::saveSession(s, journal));
        // Modes are read later, in madePrivate, so the segment, clip and record must still exist
        // after finalizeSession has run.
        m_made.insert(QStringLiteral("segment"), journal + QStringLiteral("/S-part1.caf"));
        m_made.insert(QStringLiteral("call clip"), journal + QStringLiteral("/S-call1.caf"));
        m_made.insert(QStringLiteral("journal record"), RecordingJournal::recordPath(s, journal));

        const auto joined =
            Async::runToEnd(RecordingJournal::finalizeSession(s, store.audioDir(), journal));
        QCOMPARE(joined.files.size(), 1);
        QVERIFY(joined.files[0].endsWith(QStringLiteral(".m4a")));
        m_made.insert(QStringLiteral("recording"), joined.files[0]);

        const QString chosen = m_dir.filePath(QStringLiteral("chosen.wav"));
        QFile source(chosen);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(QByteArray(100, 'c'));
        source.close();
        // The source is 0644 on purpose: a copy that took over its permissions would fail the 0600
        // row.
        QVERIFY(source.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther));
        const QString copy = store.audioDir() + QStringLiteral("/copy.wav");
        QVERIFY(FileCopy::copyToNew(chosen, copy));
        m_made.insert(QStringLiteral("imported copy"), copy);

        sync.recordDeletions({});
        m_made.insert(QStringLiteral("sync state"), m_data + QStringLiteral("/Sync/state.json"));
        const QDate day(2025, 3, 7);
        QVERIFY(FirstSyncBackup::make(m_data, day));
        const QString backup =
            m_data + QStringLiteral("/Backups/") + FirstSyncBackup::folderName(day);
        m_made.insert(QStringLiteral("backup folder"), backup);
        m_made.insert(QStringLiteral("backed up document"),
                      backup + QStringLiteral("/") +
                          QFileInfo(store.documentPath(d.id)).fileName());

        UserDefaults::shared().setValue(QStringLiteral("theme"), QStringLiteral("modern"));
        // The path is put together here instead of being asked from UserDefaults, so settings
        // written elsewhere would show as a missing file.
        const QString settings =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Quillory/Quillory.ini");
        m_made.insert(QStringLiteral("settings"), settings);
        m_made.insert(QStringLiteral("settings folder"), QFileInfo(settings).absolutePath());

        // The suffix serves both as name and as path: "/Maps" files "data folder/Maps" for m_data
        // + "/Maps", and the empty one files the root itself. The names must match the rows of
        // madePrivate_data.
        for (const char *folder : {"", "/Maps", "/Audio", "/In Progress", "/Sync", "/Backups"})
            m_made.insert(QStringLiteral("data folder") + QLatin1String(folder),
                          m_data + QLatin1String(folder));
        // Locals are destroyed in reverse order, so the store goes before sync. Detaching it first
        // leaves sync without a pointer to a destroyed store.
        sync.setStore(nullptr);
    }

    void madePrivate_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        for (const char *kind : {"document", "segment", "call clip", "journal record", "recording",
                                 "imported copy", "sync state", "backed up document", "settings"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << 0600;
        for (const char *kind :
             {"data folder", "data folder/Maps", "data folder/Audio", "data folder/In Progress",
              "data folder/Sync", "data folder/Backups", "backup folder", "settings folder"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << 0700;
    }
    void madePrivate() {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        // value() would return an empty path for an unknown name, so a misspelt row is reported by
        // its name here. The modes are compared as octal text so that a failure prints 644, not
        // 420.
        QVERIFY2(m_made.contains(kind), qPrintable(kind));
        QCOMPARE(QString::number(modeOf(m_made.value(kind)), 8), QString::number(mode, 8));
    }

    // What an earlier build left readable by others is narrowed: a folder
    // when the store opens it, a file when it is written again.
    void widerModesAreNarrowed() {
        const QString data = m_dir.filePath(QStringLiteral("Earlier"));
        QString document;
        MindMapDocument d;
        {
            // This store is gone before the modes are widened, so the narrowing has to come from
            // the one opened below.
            MindMapStore store(data);
            QVERIFY(store.save(d));
            document = store.documentPath(d.id);
        }
        QVERIFY(::chmod(QFile::encodeName(data + QStringLiteral("/Audio")).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(document).constData(), 0644) == 0);
        MindMapStore store(data);
        QCOMPARE(QString::number(modeOf(data + QStringLiteral("/Audio")), 8),
                 QStringLiteral("700"));
        // The same document has the same id and so the same path: this rewrites the widened file.
        QVERIFY(store.save(d));
        QCOMPARE(QString::number(modeOf(document), 8), QStringLiteral("600"));
    }
};

QUILLORY_TEST_MAIN(TestFileModes)
#include "tst_filemodes.moc"
