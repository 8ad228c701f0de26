/*
 * Drives the real Updater with SoftwareUpdater as its driver against an HTTPS server on the
 * loopback interface, and judges it by the stages it passes, the files on disk and the relaunch it
 * asks for. A test scripts the server's replies first, feed before archive, then starts the
 * updater, checks and installs. Certificates, signing key and client last for the whole run, while
 * server, folder tree and updater are made anew for each test. Archives and signatures come from
 * the programs tar, python3 and openssl, which must be installed.
 */
#include "LoopbackHttpsServer.h"
#include "TestMain.h"

#include "platform/http/HttpsClient.h"
#include "platform/settings/UserDefaults.h"
#include "platform/updates/SoftwareUpdater.h"
#include "platform/updates/UpdateFeed.h"
#include "update/Updater.h"
#include "views/update/UpdatePromptModel.h"

#include <QDirIterator>
#include <QProcess>
#include <QTcpServer>

namespace {

bool run(const QString &program, const QStringList &args, const QString &dir = {}) {
    QProcess p;
    // Merged so that the warning below also shows what the tool wrote to its error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started. The exit code
    // means something only after a normal exit, hence the order of the conditions.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))),
                 p.readAll().constData());
        return false;
    }
    return true;
}

// A file that can't be opened reads as empty, just like an empty file, so callers compare with
// known content or check the size.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders and replaces an existing file. QVERIFY needs a function that returns
// void; when it fails it marks the test as failed but leaves only this helper, not its caller.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Every file and folder under root, relative to it.
QStringList listing(const QString &root) {
    QStringList entries;
    // Hidden entries matter because the install marker's name starts with a dot; System adds FIFOs
    // and device files, so a leftover from a crafted archive shows up too. Links to folders are
    // listed but not followed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(root).relativeFilePath(it.next()));
    // QDirIterator promises no order, and two listings are compared for equality.
    entries.sort();
    return entries;
}

// An Ed25519 key pair made with openssl for this run.
struct SigningKey {
    // Holds the private key for as long as the struct lives, since sign() reads it from here; the
    // folder goes with the struct.
    QTemporaryDir dir;
    QByteArray publicKey;
    bool ok = false;
    SigningKey() {
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        ok = run(QStringLiteral("openssl"),
                 {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                  QStringLiteral("ed25519"), QStringLiteral("-out"), key}) &&
             run(QStringLiteral("openssl"),
                 {QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"),
                  QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"),
                  dir.filePath(QStringLiteral("pub.der"))});
        // The DER form of an Ed25519 public key is a 12-byte header followed by the 32 raw key
        // bytes, 44 in all, so the last 32 are the key.
        publicKey = readAll(dir.filePath(QStringLiteral("pub.der"))).right(32);
        // right(32) returns whatever there is when the file is shorter or missing, so the size
        // shows whether a key was really read.
        ok = ok && publicKey.size() == 32;
    }
    // Ed25519 signs the message itself and not a digest of it, which is why -rawin is passed.
    // Returns an empty array when openssl fails. Each call overwrites the data and sig files of
    // the one before.
    QByteArray sign(const QByteArray &data) {
        writeFile(dir.filePath(QStringLiteral("data")), data);
        if (!run(QStringLiteral("openssl"),
                 {QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                  QStringLiteral("-inkey"), dir.filePath(QStringLiteral("key.pem")),
                  QStringLiteral("-in"), dir.filePath(QStringLiteral("data")),
                  QStringLiteral("-out"), dir.filePath(QStringLiteral("sig"))}))
            return {};
        return readAll(dir.filePath(QStringLiteral("sig")));
    }
};

} // namespace

// The update layer end to end against a local HTTPS server with a CA of the
// test's own: feed, download, signature, safe unpacking, the swap of a
// temporary install folder and the relaunch request, with the real Updater
// as its driver.
class TestSoftwareUpdater : public QObject {
    Q_OBJECT

    TestCertificates certs;
    SigningKey key;
    // The updater's config gets this as a raw pointer, so the client must outlive every updater
    // made with it.
    std::unique_ptr<HttpsClient> client;
    std::unique_ptr<LoopbackHttpsServer> server;
    std::unique_ptr<QTemporaryDir> root;
    QString install;
    // Two entries for each relaunch request: the program to start, then the folder with the old
    // install. A size of 2 therefore means exactly one request.
    QStringList relaunches;
    // Stage names in the order they were reported, from startUpdater on.
    QStringList stages;
    // Declared last so that it is destroyed first: its config points to the client, and its
    // callbacks append to the two lists above.
    std::unique_ptr<Updater> updater;

    // A complete install folder's content with the given program text.
    QString makePayload(const QByteArray &program) {
        const QString payload = root->filePath(QStringLiteral("payload-src"));
        // Clears what an earlier call left, so the payload holds exactly the three files written
        // below.
        QDir(payload).removeRecursively();
        // The marker of an install that may update itself; without it the updater refuses to
        // start, as aPackagedInstallDoesNotStart shows.
        writeFile(payload + QStringLiteral("/.quillory-user-install"), "");
        writeFile(payload + QStringLiteral("/bin/quillory"), program, true);
        writeFile(payload + QStringLiteral("/share/readme.txt"), "new");
        return payload;
    }
    // Packs the folder's content rather than the folder itself: with -C and "." the entries are
    // named like ./bin/quillory. Returns an empty array when tar fails. The archive file stays in
    // root, so a listing meant for comparison has to be taken after this call.
    QByteArray tarOf(const QString &folder) {
        const QString archive = root->filePath(QStringLiteral("update.tar.gz"));
        QFile::remove(archive);
        if (!run(QStringLiteral("tar"), {QStringLiteral("-czf"), archive, QStringLiteral("-C"),
                                         folder, QStringLiteral(".")}))
            return {};
        return readAll(archive);
    }
    // An archive with one hand-made entry (python's tarfile writes what tar
    // would refuse to).
    QByteArray craftedTar(const QString &script) {
        // The script is Python that calls the helpers defined below: f adds a file, l a symbolic
        // link, s an entry of a special type. The install marker is always written first, so an
        // archive is not turned down merely for lacking it.
        const QString archive = root->filePath(QStringLiteral("crafted.tar"));
        QFile::remove(archive);
        if (!run(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "import tarfile,io,sys\n"
                      "t=tarfile.open(sys.argv[1],'w')\n"
                      "def f(name,data=b'x'):\n"
                      "  i=tarfile.TarInfo(name);i.size=len(data);t.addfile(i,io.BytesIO(data))\n"
                      "def l(name,target):\n"
                      "  "
                      "i=tarfile.TarInfo(name);i.type=tarfile.SYMTYPE;i.linkname=target;t.addfile("
                      "i)\n"
                      "def s(name,kind):\n"
                      "  i=tarfile.TarInfo(name);i.type=kind;t.addfile(i)\n"
                      "f('.quillory-user-install',b'')\n") +
                      script + QStringLiteral("\nt.close()\n"),
                  archive}))
            return {};
        return readAll(archive);
    }
    // Announces build 2 by default, one above the currentBuild of 1 that startUpdater sets. A
    // negative length means the archive's true size; another value lets the feed announce a size
    // that differs from it.
    QByteArray feedFor(const QByteArray &archive, const QByteArray &signature, quint64 build = 2,
                       qint64 length = -1) {
        UpdateFeed feed;
        feed.version = QStringLiteral("2.0");
        feed.build = build;
        feed.archive = server->url(QStringLiteral("/quillory-2.0.tar.gz"));
        feed.length = length < 0 ? quint64(archive.size()) : quint64(length);
        feed.signature = signature;
        feed.notes = {QStringLiteral("Faster maps"), QStringLiteral("Fixes & more")};
        return feed.toJson();
    }

    // Builds the updater with a working config, which adjust may change before the driver is made.
    // The server must already have its script.
    void startUpdater(const QUrl &feed,
                      const std::function<void(SoftwareUpdater::Config &)> &adjust = {}) {
        updater = std::make_unique<Updater>(
            [this, feed, adjust](UpdateDriver &driver) {
                SoftwareUpdater::Config config;
                config.feed = feed;
                config.publicKey = key.publicKey;
                config.currentBuild = 1;
                config.install = InstallFolder(install);
                config.client = client.get();
                // Only records the request, so the test process neither starts the installed
                // program nor quits.
                config.relaunch = [this](const QString &program, const QString &backup) {
                    relaunches << program << backup;
                };
                // An empty std::function tests as false; calling it would throw.
                if (adjust)
                    adjust(config);
                return std::make_unique<SoftwareUpdater>(driver, config);
            },
            [](const QString &) {});
        // Connected before start() so that no stage change from then on is missed.
        connect(updater.get(), &Updater::stageChanged, this,
                [this] { stages.append(updater->stage().name()); });
        updater->start();
        QVERIFY(updater->isStarted());
        QVERIFY(updater->automaticChecks()); // the permission request was answered
    }

    // Runs an offered update up to its end; the stage it ends in.
    QString installOffer() {
        // Returns the name of the stage reached, or "timeout". Needs an empty relaunches list,
        // since any entry there counts as a finished install.
        updater->checkForUpdates();
        // Idle is waited out as well as checking, so a check that has not yet left the idle stage
        // isn't taken for a result.
        if (!QTest::qWaitFor([&] {
                return updater->stage().kind != Updater::Stage::checking &&
                       updater->stage().kind != Updater::Stage::idle;
            }))
            return QStringLiteral("timeout");
        // No offer was made, so the name tells why, for example upToDate, offline or failed.
        if (updater->stage().kind != Updater::Stage::found)
            return updater->stage().name();
        updater->install();
        // A successful install shows as a relaunch request and not as a stage of its own, so
        // either that or a failure ends the wait. After success the stage is still "installing".
        if (!QTest::qWaitFor([&] {
                return !relaunches.isEmpty() || updater->stage().kind == Updater::Stage::failed;
            }))
            return QStringLiteral("timeout");
        return updater->stage().name();
    }

private slots:
    void initTestCase() {
        QVERIFY(certs.isValid());
        QVERIFY(key.ok);
        // Trusts the test's own CA alone, the one that signed for the local server.
        client = HttpsClient::trustingOnly({certs.ca()});
    }

    // Qt Test calls this before each test and before each row of a data-driven one, so every row
    // starts with a fresh server and an untouched install.
    void init() {
        // Keeps settings stored during one test from reaching the next.
        UserDefaults::shared().clear();
        server = std::make_unique<LoopbackHttpsServer>(certs);
        QVERIFY(server->isListening());
        // Assigning a new folder deletes the former one with all its content.
        root = std::make_unique<QTemporaryDir>();
        install = root->filePath(QStringLiteral("apps/quillory"));
        // The old install has no share/readme.txt, so finding that file later proves that the new
        // content arrived.
        writeFile(install + QStringLiteral("/.quillory-user-install"), "");
        writeFile(install + QStringLiteral("/bin/quillory"), "old", true);
        relaunches.clear();
        stages.clear();
    }

    // Runs after failed tests too, and ends the updater while the server and the folders it works
    // with still exist; init() replaces those.
    void cleanup() { updater.reset(); }

    void noUpdate() {
        // The feed says version 2.0 but build 1, the same as the current build, so it is the build
        // number that decides. The dummy archive and signature don't matter, as no download
        // follows.
        server->script({{200, feedFor("x", QByteArray(64, 'x'), 1)}});
        startUpdater(server->url(QStringLiteral("/feed.json")));
        QCOMPARE(installOffer(), QStringLiteral("upToDate"));
        QCOMPARE(stages.first(), QStringLiteral("checking"));
        QVERIFY(updater->lastCheck().has_value());
    }

    void anUpdateIsInstalledAndRelaunched() {
        const QByteArray archive = tarOf(makePayload("new program"));
        server->script({{200, feedFor(archive, key.sign(archive))}, {200, archive}});
        startUpdater(server->url(QStringLiteral("/feed.json")));
        updater->checkForUpdates();
        QTRY_COMPARE(updater->stage().name(), QStringLiteral("found"));
        QCOMPARE(updater->stage().release.version, QStringLiteral("2.0"));
        QCOMPARE(updater->stage().release.notes,
                 (QStringList{QStringLiteral("Faster maps"), QStringLiteral("Fixes & more")}));
        updater->install();
        // Both entries of one request: the program's path and the folder of the old install.
        QTRY_COMPARE(relaunches.size(), 2);

        QVERIFY(stages.contains(QStringLiteral("downloading")));
        QCOMPARE(stages.last(), QStringLiteral("installing"));
        // The new program sits at the old path, and the old install lives on in the folder given
        // as the second entry.
        QCOMPARE(relaunches[0], install + QStringLiteral("/bin/quillory"));
        QCOMPARE(readAll(install + QStringLiteral("/bin/quillory")), QByteArray("new program"));
        QCOMPARE(readAll(install + QStringLiteral("/share/readme.txt")), QByteArray("new"));
        QCOMPARE(readAll(relaunches[1] + QStringLiteral("/bin/quillory")), QByteArray("old"));
        // Only the new install and the old one kept for now: no staging left.
        QCOMPARE(QDir(root->filePath(QStringLiteral("apps")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .size(),
                 2);
        // Entry 0 is the feed request. value() gives an empty entry when there was no second
        // request, so the comparison fails instead of reading past the end.
        QCOMPARE(server->received().value(1).path, QByteArray("/quillory-2.0.tar.gz"));

        // Once the new copy runs it removes the old one, and only that.
        InstallFolder folder(install);
        // Neither the parent folder nor the install itself is accepted as an old copy to delete.
        QVERIFY(!folder.finishUpdate(root->filePath(QStringLiteral("apps"))));
        QVERIFY(!folder.finishUpdate(install));
        QVERIFY(folder.finishUpdate(relaunches[1]));
        QVERIFY(!QFileInfo::exists(relaunches[1]));
    }

    // Here kind is either one of four words that say how a good archive is spoilt, or Python lines
    // for craftedTar. The message is the part of the failure text that tells which check refused
    // it.
    void badArchivesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("tampered") << "tampered"
                                  << "isn't signed";
        QTest::newRow("wrong signature") << "wrong key"
                                         << "isn't signed";
        QTest::newRow("truncated") << "truncated"
                                   << "didn't arrive complete";
        QTest::newRow("longer than announced") << "longer"
                                               << "didn't arrive complete";
        QTest::newRow("parent path") << "f('../x')"
                                     << "can't be installed safely";
        QTest::newRow("nested parent path") << "f('bin/../../x')"
                                            << "can't be installed safely";
        QTest::newRow("absolute path") << "f('/tmp/quillory-update-test-x')"
                                       << "can't be installed safely";
        // Seen from bin, the first .. is the archive's root and the second is already above it, so
        // the target lies outside.
        QTest::newRow("escaping symlink") << "l('bin/link','../../..')"
                                          << "can't be installed safely";
        QTest::newRow("absolute symlink") << "l('link','/etc')"
                                          << "can't be installed safely";
        // The link points to its own folder, so the file would still land inside; writing through
        // a link is refused even then.
        QTest::newRow("write through a link") << "l('d','.')\nf('d/x')"
                                              << "can't be installed safely";
        QTest::newRow("fifo") << "s('pipe',tarfile.FIFOTYPE)"
                              << "can't be installed safely";
        QTest::newRow("device") << "s('dev',tarfile.CHRTYPE)"
                                << "can't be installed safely";
        // Nothing in this archive is dangerous to unpack, but it has no bin/quillory, so it is the
        // check for completeness that refuses it.
        QTest::newRow("not a complete install") << "f('bin/other')"
                                                << "not a complete copy";
    }
    void badArchivesAreRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QByteArray archive;
        QByteArray signature;
        QByteArray served;
        qint64 length = -1;
        if (kind == QLatin1String("tampered") || kind == QLatin1String("wrong key") ||
            kind == QLatin1String("truncated") || kind == QLatin1String("longer")) {
            archive = tarOf(makePayload("new program"));
            signature = key.sign(archive);
            served = archive;
            // Flips one bit in the middle and keeps the size, so the length check passes and the
            // signature has to catch it.
            if (kind == QLatin1String("tampered"))
                served[served.size() / 2] = char(served[served.size() / 2] ^ 0x20);
            // A well-formed signature over the right bytes, but made with a key the updater was
            // not given.
            if (kind == QLatin1String("wrong key")) {
                SigningKey other;
                signature = other.sign(archive);
            }
            // The feed announces the size of the whole archive, so 10 bytes are missing at the end
            // of the load.
            if (kind == QLatin1String("truncated"))
                served.chop(10);
            if (kind == QLatin1String("longer"))
                served.append(QByteArray(4096, 'z'));
        } else {
            // Crafted archives are signed with the right key and served whole, so only the checks
            // made while unpacking can refuse them.
            archive = craftedTar(kind);
            signature = key.sign(archive);
            served = archive;
        }
        // The helpers return an empty array when a tool fails; without this the row could fail for
        // a reason it doesn't mean to test.
        QVERIFY(!archive.isEmpty());
        // Taken after the archives are written to root and before the updater starts, so any
        // difference later is the updater's doing.
        const QStringList before = listing(root->path());
        server->script({{200, feedFor(archive, signature, 2, length)}, {200, served}});
        startUpdater(server->url(QStringLiteral("/feed.json")));

        QCOMPARE(installOffer(), QStringLiteral("failed"));
        QVERIFY2(updater->stage().message.contains(message), qPrintable(updater->stage().message));
        QVERIFY(relaunches.isEmpty());
        // Nothing left behind, nothing written outside, the install untouched.
        QTRY_COMPARE(listing(root->path()), before);
        // This is the target of the absolute path row. It lies outside root, where the listing
        // can't see it.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/quillory-update-test-x")));
        // The listing compares names only, so the content is checked on its own.
        QCOMPARE(readAll(install + QStringLiteral("/bin/quillory")), QByteArray("old"));
    }

    void withoutANetworkTheCheckIsOffline() {
        // Port 0 lets the system choose a free port; once the probe is closed, a connection to it
        // is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close(); // nothing listens there now
        startUpdater(QUrl(QStringLiteral("https://127.0.0.1:%1/feed.json").arg(port)));
        QCOMPARE(installOffer(), QStringLiteral("offline"));
    }

    // A server that sends one byte now and then never lets a load go idle;
    // the deadline ends it all the same: the feed as a check that couldn't
    // reach the network, the archive as a failed download, with nothing
    // left behind. The bodies would take minutes to trickle through.
    void tricklingLoadsEndAtTheirDeadline_data() {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("feed") << false << "offline"
                              << "Couldn't check for updates"
                              << "Quillory couldn't reach the internet.";
        QTest::newRow("archive") << true << "failed"
                                 << "The update didn't download"
                                 << "The update couldn't be downloaded.";
    }
    void tricklingLoadsEndAtTheirDeadline() {
        QFETCH(bool, archive);
        QFETCH(QString, stage);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const std::chrono::milliseconds trickle(200);
        // At one byte each 200 ms, 2000 bytes take 400 seconds, far more than the 60 seconds
        // allowed below, so only the deadline can end the load in time.
        const QByteArray slowArchive(2000, 'z');
        QByteArray feed = feedFor(slowArchive, QByteArray(64, 'x'));
        const QStringList before = listing(root->path());
        if (archive) {
            server->script({{200, feed}, {200, slowArchive, {}, false, trickle}});
        } else {
            // Spaces after the closing brace are valid JSON, so the feed gets longer without
            // changing its meaning.
            feed.append(QByteArray(2000, ' '));
            server->script({{200, feed, {}, false, trickle}});
        }
        startUpdater(server->url(QStringLiteral("/feed.json")), [](SoftwareUpdater::Config &c) {
            c.feedDeadline = std::chrono::seconds(1);
            c.downloadGrace = std::chrono::seconds(1);
            // At this rate the 2000 announced bytes add only about 2 ms to the grace of one
            // second.
            c.slowestDownloadRate = 1024 * 1024;
        });
        updater->checkForUpdates();
        if (archive) {
            QTRY_COMPARE(updater->stage().kind, Updater::Stage::found);
            updater->install();
        }
        QTRY_COMPARE_WITH_TIMEOUT(updater->stage().name(), stage, 60000);
        // Built once the final stage is reached, to check the words the user would see for it.
        const UpdatePromptModel prompt(*updater);
        QCOMPARE(prompt.title(), title);
        QVERIFY2(prompt.text().startsWith(text), qPrintable(prompt.text()));
        QTRY_COMPARE(listing(root->path()), before);
        QVERIFY(relaunches.isEmpty());
    }

    // A slow download that keeps going is no trickle: its deadline grows
    // with the announced length, so an archive that takes longer than the
    // grace alone still arrives and is installed.
    void aSlowDownloadWithinItsDeadlineIsInstalled() {
        const QByteArray archive = tarOf(makePayload("slow program"));
        QVERIFY(archive.size() > 200); // over two seconds at one byte each 10 ms
        server->script({{200, feedFor(archive, key.sign(archive))},
                        {200, archive, {}, false, std::chrono::milliseconds(10)}});
        startUpdater(server->url(QStringLiteral("/feed.json")), [](SoftwareUpdater::Config &c) {
            c.downloadGrace = std::chrono::seconds(1);
            // The server sends about 100 bytes a second, five times this rate. For 200 bytes that
            // is 2 seconds of sending, past the grace of 1 second, against 10 seconds that the
            // length adds to it.
            c.slowestDownloadRate = 20;
        });
        updater->checkForUpdates();
        QTRY_COMPARE(updater->stage().kind, Updater::Stage::found);
        updater->install();
        // The default wait of 5 seconds could be too short at 10 ms a byte, hence the longer
        // limit. A failure ends the wait early and its message is shown below.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !relaunches.isEmpty() || updater->stage().kind == Updater::Stage::failed;
            },
            60000));
        QVERIFY2(relaunches.size() == 2, qPrintable(updater->stage().message));
        QCOMPARE(readAll(install + QStringLiteral("/bin/quillory")), QByteArray("slow program"));
    }

    void aBrokenFeedIsAFailureNotUpToDate() {
        // The reply itself succeeds with status 200, but it is no usable feed: the version is a
        // number and the other fields are absent.
        server->script({{200, "{\"version\": 3}"}});
        startUpdater(server->url(QStringLiteral("/feed.json")));
        QCOMPARE(installOffer(), QStringLiteral("failed"));
    }

    void theToolRunsTheSameStepsHeadless() {
        const QByteArray archive = tarOf(makePayload("tool program"));
        server->script({{200, feedFor(archive, key.sign(archive))}, {200, archive}});
        const QString ca = root->filePath(QStringLiteral("ca.crt"));
        // The tool is a process of its own and can't share the client, so it gets the CA as a PEM
        // file and the public key as base64.
        writeFile(ca, certs.ca().toPem());
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("update"), QStringLiteral("install"), QStringLiteral("--feed"),
                    server->url(QStringLiteral("/feed.json")).toString(),
                    QStringLiteral("--install-dir"), install, QStringLiteral("--ca"), ca,
                    QStringLiteral("--public-key"), QString::fromLatin1(key.publicKey.toBase64()),
                    QStringLiteral("--build"), QStringLiteral("1")});
        // qWaitFor keeps this process's event loop turning while the tool works, so objects in
        // this thread can still answer it; waitForFinished would block the loop.
        QVERIFY(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 120000));
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        QVERIFY2(tool.exitCode() == 0,
                 qPrintable(out + QString::fromUtf8(tool.readAllStandardError())));
        QVERIFY2(out.contains(QStringLiteral("found 2.0")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("  - Faster maps")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("installing")), qPrintable(out));
        QVERIFY2(
            out.contains(QStringLiteral("installed ") + install + QStringLiteral("/bin/quillory")),
            qPrintable(out));
        QCOMPARE(readAll(install + QStringLiteral("/bin/quillory")), QByteArray("tool program"));
    }

    // A feed over plain HTTP is refused, and says why.
    void aPlainHttpFeedIsRefused() {
        QStringList log;
        // Built by hand because startUpdater demands a start that succeeds, and because the log
        // lines are needed here.
        Updater plain(
            [this](UpdateDriver &driver) {
                SoftwareUpdater::Config config;
                config.feed = QUrl(QStringLiteral("http://127.0.0.1:9/feed.json"));
                config.publicKey = key.publicKey;
                config.install = InstallFolder(install);
                config.client = client.get();
                return std::make_unique<SoftwareUpdater>(driver, config);
            },
            [&](const QString &line) { log.append(line); });
        plain.start();
        QVERIFY(!plain.isStarted());
        // Exactly one line, so the refusal is reported once.
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(QStringLiteral("HTTPS")), qPrintable(log.first()));
    }

    // Sizes no release comes near are refused: an announced length before
    // any byte of the archive is asked for, a feed as it passes its bound.
    // The archive itself goes to the staging folder as it arrives.
    void oversizedFeedsAndArchivesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("announced length") << "length"
                                          << "larger than any Quillory release";
        QTest::newRow("feed") << "feed"
                              << "could not be read";
    }
    void oversizedFeedsAndArchivesAreRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // Taken before anything is loaded, to show that a refused load leaves no staging folder
        // behind.
        const QStringList before = listing(root->path());
        if (kind == QLatin1String("length")) {
            // An archive reply stands ready although it should not be used, so the count of
            // requests below shows that the length alone led to the refusal.
            server->script({{200, feedFor("x", QByteArray(64, 'x'), 2, qint64(1e15))},
                            {200, QByteArray(4096, 'z')}});
        } else {
            QByteArray feed = feedFor("x", QByteArray(64, 'x'), 2);
            // Inserted right after the opening brace, which keeps the feed valid JSON; its 3 MiB
            // of padding are the only thing wrong with it.
            feed.insert(1, " \"padding\": \"" + QByteArray(3 * 1024 * 1024, 'p') + "\",");
            server->script({{200, feed}});
        }
        startUpdater(server->url(QStringLiteral("/feed.json")));
        updater->checkForUpdates();
        // An excessive length doesn't keep the update from being offered; it is refused on
        // install. The oversized feed fails during the check, so there is no offer to wait for.
        if (kind == QLatin1String("length")) {
            QTRY_COMPARE(updater->stage().kind, Updater::Stage::found);
            updater->install();
        }
        QTRY_COMPARE(updater->stage().kind, Updater::Stage::failed);
        QVERIFY2(updater->stage().message.contains(message), qPrintable(updater->stage().message));
        // In both cases the one request is the one for the feed.
        QCOMPARE(server->received().size(), 1); // the archive was never asked for
        QTRY_COMPARE(listing(root->path()), before);
    }

    void aPackagedInstallDoesNotStart() {
        // Without the marker the folder counts as installed by a package manager. The rest of the
        // config is usable, so the marker alone stops the start.
        QFile::remove(install + QStringLiteral("/.quillory-user-install"));
        QStringList log;
        Updater packaged(
            [this](UpdateDriver &driver) {
                SoftwareUpdater::Config config;
                config.feed = server->url(QStringLiteral("/feed.json"));
                config.publicKey = key.publicKey;
                config.install = InstallFolder(install);
                config.client = client.get();
                return std::make_unique<SoftwareUpdater>(driver, config);
            },
            [&](const QString &line) { log.append(line); });
        packaged.start();
        QVERIFY(!packaged.isStarted());
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().startsWith(QStringLiteral("Updater could not start: ")));
        QVERIFY(log.first().contains(QStringLiteral("package manager")));
    }
};

// Q_OBJECT is used in a .cpp file here, so moc's output has to be included after the class, as the
// next line does.
QUILLORY_TEST_MAIN(TestSoftwareUpdater)
#include "tst_softwareupdater.moc"
