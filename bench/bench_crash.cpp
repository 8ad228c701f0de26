// Crash safety: N kill -9s (100 by default) at random moments of what the
// tool does with a data folder - saving a typed note, importing a file,
// recording three seconds (whose stop joins the audio and files it) - each
// followed by a start-up (`store list`, `journal list`). Reports documents
// lost or torn (goal 0), recordings lost (goal 0), seconds of audio lost
// per killed recording after its first stored sample (goal <= 0.5 s) and
// files left over that nothing refers to (goal 0).
// With a cloud database server ($QUILLORY_CLOUDDB_DIR, as scripts/test
// starts one), kills also land in syncs: of this folder (its first sync
// backs it up and pushes everything), and of a fresh second folder (its
// first sync pulls every document and downloads the audio). After such a
// kill a complete sync must bring that folder every document and every
// audio file its documents name (goal 0 missing).
// Needs the sound server that scripts/test starts ($PULSE_SERVER).
//   build/bench/bench_crash [N]      (QUILLORY_BENCH_VERBOSE=1: each kill's findings)
#include "capture/RecordingJournal.h"
#include "capture/RecordingSession.h"
#include "model/DocumentCoding.h"
#include "platform/audio/CafReader.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

QString tool;
QString home;
QString data;

struct Folder {
    QList<MindMapDocument> documents; // those that decode
    int torn = 0;                     // document files that do not
    QList<RecordingSession> sessions;
    int leftovers = 0; // files nothing refers to, sessions kept twice
    QSet<QDateTime> recordingDates;
    QStringList leftoverNames;
    double recordedSeconds = 0;
};

int runTool(const QStringList &args, const QString &in = home) {
    QProcess p;
    p.start(tool, QStringList{QStringLiteral("--data-dir"), in} + args);
    p.waitForFinished(120000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

double cafSeconds(const QString &path) {
    const auto info = CafReader::probe(path);
    return info ? double(info->frameCount) / info->sampleRate : 0;
}

// A login role of its own on the server scripts/test started, through a
// connection service file that the tool's runs use; false without one.
bool useCloudServer(const QString &folder) {
    const QString dir = qEnvironmentVariable("QUILLORY_CLOUDDB_DIR");
    QFile envFile(dir + QStringLiteral("/env"));
    if (dir.isEmpty() || !envFile.open(QIODevice::ReadOnly))
        return false;
    QHash<QString, QString> env;
    for (const QByteArray &line : envFile.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    const QString role =
        QStringLiteral("quillory_bench%1").arg(QRandomGenerator::global()->generate());
    QProcess psql;
    QProcessEnvironment admin = QProcessEnvironment::systemEnvironment();
    admin.insert(QStringLiteral("PGPASSWORD"),
                 env.value(QStringLiteral("QUILLORY_PG_ADMIN_PASSWORD")));
    psql.setProcessEnvironment(admin);
    psql.start(
        env.value(QStringLiteral("QUILLORY_PG_BIN")) + QStringLiteral("/psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"),
         env.value(QStringLiteral("QUILLORY_PG_SOCKET")), QStringLiteral("-p"),
         env.value(QStringLiteral("QUILLORY_PG_PORT")), QStringLiteral("-U"),
         env.value(QStringLiteral("QUILLORY_PG_ADMIN")), QStringLiteral("-d"),
         QStringLiteral("quillory"), QStringLiteral("-c"),
         QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'pw' IN ROLE quillory_user").arg(role)});
    if (!psql.waitForFinished(60000) || psql.exitCode() != 0)
        return false;
    const QString service = folder + QStringLiteral("/pg_service.conf");
    QFile file(service);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("[quillory]\nhost=127.0.0.1\nport=%1\ndbname=quillory\nuser=%2\n"
                              "password=pw\n")
                   .arg(env.value(QStringLiteral("QUILLORY_PG_PORT")), role)
                   .toUtf8());
    qputenv("PGSERVICEFILE", service.toLocal8Bit());
    return true;
}

// What a start-up finds in the data folder.
Folder look(const QString &folder = data) {
    Folder f;
    QSet<QString> audioInUse;
    const QDir maps(folder + QStringLiteral("/Maps"));
    for (const QString &name : maps.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(maps.filePath(name));
        file.open(QIODevice::ReadOnly);
        const auto document = DocumentCoding::decodeDocument(file.readAll());
        if (!document) {
            ++f.torn;
            continue;
        }
        f.documents.append(*document);
        for (const Recording &r : document->recordings) {
            audioInUse.insert(r.audioFileName);
            // Recordings (not typed notes, not the imported file).
            if (!r.isText.value_or(false) && document->title != QLatin1String("Imported")) {
                f.recordedSeconds += r.duration;
                f.recordingDates.insert(r.date);
            }
        }
    }
    for (const QString &name :
         QDir(folder + QStringLiteral("/Audio")).entryList(QDir::Files | QDir::Hidden))
        if (!audioInUse.contains(name)) {
            ++f.leftovers;
            f.leftoverNames << QStringLiteral("Audio/") + name;
        }
    const QString journal = RecordingJournal::journalFolderIn(folder);
    QSet<QString> journalInUse;
    for (const QString &name : QDir(journal).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(QDir(journal).filePath(name));
        file.open(QIODevice::ReadOnly);
        if (const auto session = RecordingSessionCoding::decode(file.readAll())) {
            f.sessions.append(*session);
            // Filed into a document and still in the journal: kept twice.
            if (f.recordingDates.contains(session->startedAt))
                ++f.leftovers;
            journalInUse.insert(name);
            for (const QString &path : RecordingJournal::allFiles(*session, journal))
                journalInUse.insert(QFileInfo(path).fileName());
            for (const QString &path : RecordingJournal::segmentURLs(*session, journal))
                f.recordedSeconds += cafSeconds(path);
        }
    }
    for (const QString &name : QDir(journal).entryList(QDir::Files | QDir::Hidden))
        if (!journalInUse.contains(name)) {
            ++f.leftovers;
            f.leftoverNames << QStringLiteral("In Progress/") + name;
        }
    return f;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int kills = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    // QUILLORY_BENCH_VERBOSE=1 prints what each kill left.
    const bool verbose = qEnvironmentVariableIsSet("QUILLORY_BENCH_VERBOSE");
    tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../quillory-tool");
    QTemporaryDir dir;
    home = dir.path();
    data = home + QStringLiteral("/Quillory");
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());

    // Speech for the microphone, played on and on; a file to import.
    const QString speech = dir.filePath(QStringLiteral("speech.wav"));
    const QString big = dir.filePath(QStringLiteral("Imported.wav"));
    if (QProcess::execute(QStringLiteral("espeak-ng"),
                          {QStringLiteral("-v"), QStringLiteral("en-us+klatt"),
                           QStringLiteral("-s"), QStringLiteral("150"), QStringLiteral("-w"),
                           speech,
                           QStringLiteral("One two three four five six seven eight nine ten. "
                                          "The quick brown fox jumps over the lazy dog.")}) != 0 ||
        QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-D"), QStringLiteral("-n"), QStringLiteral("-r"),
                           QStringLiteral("48000"), QStringLiteral("-c"), QStringLiteral("2"),
                           QStringLiteral("-b"), QStringLiteral("16"), big, QStringLiteral("synth"),
                           QStringLiteral("60"), QStringLiteral("sine"), QStringLiteral("440"),
                           QStringLiteral("vol"), QStringLiteral("0.3")}) != 0) {
        std::fprintf(stderr, "espeak-ng or sox failed\n");
        return 1;
    }
    QProcess player;
    player.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("while paplay --latency-msec=50 --device=micfeed "
                                              "'%1'; do :; done")
                                   .arg(speech)});
    const QString note = QStringLiteral("word ").repeated(20000); // a 100 kB document
    runTool({QStringLiteral("store"), QStringLiteral("list")});
    const bool cloud = useCloudServer(dir.path());
    const int kinds = cloud ? 5 : 3;
    int missingAfterSync = 0;
    int otherLeftovers = 0; // in the second folders

    int lostDocuments = 0, torn = 0, leftovers = 0, recordingsLost = 0, recordings = 0;
    QSet<QString> leftoverFiles;
    double worstLoss = 0, totalLoss = 0;
    QRandomGenerator random(20);
    int byKind[5] = {};
    for (int i = 0; i < kills; ++i) {
        const int kind = i % kinds;
        ++byKind[kind];
        const Folder before = look();
        QStringList args;
        double window = 0; // seconds over which the kill may land
        if (kind == 0) {
            args = {QStringLiteral("add-text"), note};
            window = 0.4;
        } else if (kind == 1) {
            args = {QStringLiteral("import"), big};
            window = 0.6;
        } else if (kind == 2) {
            args = {QStringLiteral("record"), QStringLiteral("--seconds"), QStringLiteral("3")};
            window = 4.5;
        } else {
            args = {QStringLiteral("sync")};
            window = 1.5;
        }
        // The second folder starts empty each time: its sync is a first one.
        QTemporaryDir other;
        const QString runIn = kind == 4 ? other.path() : home;
        const double killAt = window * random.generateDouble();
        const QString journal = RecordingJournal::journalFolderIn(data);
        const QStringList segmentsBefore = QDir(journal).entryList({QStringLiteral("*-part*.caf")});
        QProcess run;
        QElapsedTimer clock;
        clock.start();
        run.start(tool, QStringList{QStringLiteral("--data-dir"), runIn} + args);
        run.waitForStarted();
        double firstSample = -1;
        while (clock.nsecsElapsed() / 1e9 < killAt && run.state() == QProcess::Running) {
            if (kind == 2 && firstSample < 0) {
                for (const QString &name : QDir(journal).entryList({QStringLiteral("*-part*.caf")}))
                    if (!segmentsBefore.contains(name) &&
                        cafSeconds(QDir(journal).filePath(name)) > 0)
                        firstSample = clock.nsecsElapsed() / 1e9;
            }
            QThread::usleep(2000);
        }
        const double killedAt = clock.nsecsElapsed() / 1e9;
        const bool killed = run.state() == QProcess::Running;
        if (killed)
            ::kill(pid_t(run.processId()), SIGKILL);
        run.waitForFinished();
        if (kind == 4) {
            // The second folder: a start-up, a look, then a sync to the end.
            const QString otherData = other.path() + QStringLiteral("/Quillory");
            runTool({QStringLiteral("store"), QStringLiteral("list")}, other.path());
            const Folder left = look(otherData);
            torn += left.torn;
            otherLeftovers += left.leftovers;
            if (verbose && !left.leftoverNames.isEmpty())
                std::printf("kill %d: second folder left over %s\n", i,
                            qPrintable(left.leftoverNames.join(QStringLiteral(", "))));
            // Everything of the first folder is in the cloud, then the second
            // folder's sync runs to its end.
            runTool({QStringLiteral("sync")});
            runTool({QStringLiteral("sync")}, other.path());
            const Folder synced = look(otherData);
            QSet<QString> present;
            for (const MindMapDocument &d : synced.documents)
                present.insert(DocumentCoding::uuidText(d.id));
            for (const MindMapDocument &d : look().documents) {
                if (!present.contains(DocumentCoding::uuidText(d.id)))
                    ++missingAfterSync;
                for (const Recording &r : d.recordings)
                    if (!r.audioFileName.isEmpty() &&
                        !QFile::exists(otherData + QStringLiteral("/Audio/") + r.audioFileName))
                        ++missingAfterSync;
            }
            if (verbose)
                std::printf("kill %d: first sync of a second folder, killed at %.2f s\n", i,
                            clock.nsecsElapsed() / 1e9);
            continue;
        }
        runTool({QStringLiteral("store"), QStringLiteral("list")});
        runTool({QStringLiteral("journal"), QStringLiteral("list")});

        const Folder after = look();
        torn += after.torn;
        // Each file counts once, however many start-ups it survives.
        for (const QString &name : after.leftoverNames)
            leftoverFiles.insert(name);
        leftovers = int(leftoverFiles.size()) + after.leftovers - int(after.leftoverNames.size());
        QSet<QUuid> ids;
        for (const MindMapDocument &d : after.documents)
            ids.insert(d.id);
        for (const MindMapDocument &d : before.documents)
            if (!ids.contains(d.id))
                ++lostDocuments;
        if (kind == 2 && firstSample >= 0) {
            ++recordings;
            const double expected = std::min(killed ? killedAt - firstSample : 3.0, 3.0);
            const double found = after.recordedSeconds - before.recordedSeconds;
            const double lost = std::max(0.0, expected - found);
            if (found <= 0 && expected > 0.5)
                ++recordingsLost;
            worstLoss = std::max(worstLoss, lost);
            totalLoss += lost;
            if (verbose)
                std::printf("kill %d: recording, first sample at %.2f s, killed at %.2f s, "
                            "%.2f s expected, %.2f s found\n",
                            i, firstSample, killedAt, expected, found);
        }
        if (verbose && !after.leftoverNames.isEmpty())
            std::printf("kill %d: left over %s\n", i,
                        qPrintable(after.leftoverNames.join(QStringLiteral(", "))));
    }
    player.kill();
    player.waitForFinished();
    std::printf("%d kills (%d during saves, %d during imports, %d during recordings and "
                "their joins, %d during syncs, %d during first syncs of a second folder), each "
                "followed by a start-up:\n",
                kills, byKind[0], byKind[1], byKind[2], byKind[3], byKind[4]);
    if (!cloud)
        std::printf("  (no cloud database server: no kills during syncs)\n");
    std::printf("  documents lost: %d, torn: %d (goal 0)\n", lostDocuments, torn);
    std::printf("  recordings lost: %d of %d with stored audio (goal 0)\n", recordingsLost,
                recordings);
    std::printf("  audio lost per killed recording: %.2f s on average, %.2f s at most "
                "(goal <= 0.5 s)\n",
                recordings ? totalLoss / recordings : 0.0, worstLoss);
    std::printf("  files left over: %d (goal 0)\n", leftovers + otherLeftovers);
    if (cloud)
        std::printf("  documents or audio missing after the next sync of a second folder: %d "
                    "(goal 0)\n",
                    missingAfterSync);
    return 0;
}
