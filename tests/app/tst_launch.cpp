/*
 * Runs the built application as a separate process and judges it from outside, by its exit code,
 * its output and the files it leaves; only the test of screen names calls the option parser
 * directly. Where a data directory is passed, it lies inside a temporary directory, so runs share
 * no data. Each run has 60 seconds to end by itself.
 */
#include "TestMain.h"
#include "app/LaunchOptions.h"

#include <BuildInfo.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <sched.h>

class TestLaunch : public QObject {
    Q_OBJECT
private slots:
    // Also on a machine that gives the application one core, where reading
    // the library waited for itself and the window never came.
    void screenshotOfTheMainWindow_data() {
        QTest::addColumn<bool>("oneCore");
        QTest::newRow("every core") << false;
        QTest::newRow("one core") << true;
    }
    void screenshotOfTheMainWindow() {
        QFETCH(bool, oneCore);
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("main.png"));
        // Declared after the directory, so a process still running when a check fails is killed
        // before its files are removed.
        QProcess app;
        if (oneCore) {
            // Runs in the child process between fork and exec, so the limit holds for the
            // application and not for this test. Only plain system calls belong here, as a lock
            // held by another thread at the fork would never be released in the child.
            app.setChildProcessModifier([] {
                cpu_set_t allowed;
                CPU_ZERO(&allowed);
                // If the allowed cores cannot be read, the child starts with the cores it already
                // has.
                if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
                    return;
                cpu_set_t first;
                CPU_ZERO(&first);
                // Takes the first core the process may use, not simply core 0, which a container
                // may withhold. If cores 4 to 7 are allowed, the loop stops at 4 and the new mask
                // holds 4 alone.
                for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                    if (CPU_ISSET(cpu, &allowed)) {
                        CPU_SET(cpu, &first);
                        break;
                    }
                }
                sched_setaffinity(0, sizeof first, &first);
            });
        }
        app.start(QStringLiteral(QUILLORY_APP),
                  {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")),
                   QStringLiteral("--screenshot"), png});
        // With --screenshot the application has to quit by itself, so a window that never comes
        // shows up here as a timeout.
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        const QImage image(png);
        // An image is null when the file is missing or cannot be decoded, so this also checks that
        // a file was written.
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 900 && image.height() >= 600);
    }

    void screenAndPart_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("part");
        // The text before the colon is the screen and the text after it the part. No colon, or
        // nothing after it, both give an empty part.
        QTest::newRow("screen only") << "gallery"
                                     << "gallery"
                                     << "";
        QTest::newRow("with part") << "gallery:rename"
                                   << "gallery"
                                   << "rename";
        QTest::newRow("empty part") << "gallery:"
                                    << "gallery"
                                    << "";
    }
    void screenAndPart() {
        QFETCH(QString, value);
        QFETCH(QString, screen);
        QFETCH(QString, part);
        // The first entry takes the place of the program's own name, as in argv.
        const auto options =
            LaunchOptions::parse({QStringLiteral("quillory"), QStringLiteral("--screen"), value});
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.screen, screen);
        QCOMPARE(options.screenPart, part);
    }

    void unknownOptionIsRefused() {
        QProcess app;
        app.start(QStringLiteral(QUILLORY_APP), {QStringLiteral("--no-such-option")});
        QVERIFY(app.waitForFinished(60000));
        // Code 2 sets a refused command line apart from the 0 of a successful run.
        QCOMPARE(app.exitCode(), 2);
        QVERIFY(app.readAllStandardError().contains("no-such-option"));
    }

    // --help lists every option and starts nothing.
    void helpListsTheOptions_data() {
        QTest::addColumn<QString>("flag");
        QTest::newRow("long") << "--help";
        QTest::newRow("short") << "-h";
    }
    void helpListsTheOptions() {
        QFETCH(QString, flag);
        QTemporaryDir dir;
        QProcess app;
        app.start(QStringLiteral(QUILLORY_APP),
                  {flag, QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data"))});
        QVERIFY(app.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        const QString out = QString::fromUtf8(app.readAllStandardOutput());
        QVERIFY2(out.startsWith(QStringLiteral("Usage: quillory [options] [files...]")),
                 qPrintable(out));
        // The names include their placeholders, so the help must also show which options take a
        // value.
        for (const char *option :
             {"--help", "--version", "--data-dir <DIR>", "--screen <NAME[:PART]>",
              "--screenshot <FILE>", "--finish-update <DIR>", "files"})
            QVERIFY2(out.contains(QLatin1String(option)), option);
        // The path was only named and never created by the test, so its absence shows that the run
        // set up no data.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("data"))));
    }

    // --version names the program and its version and build, and starts nothing.
    void versionPrintsNameAndVersion() {
        QTemporaryDir dir;
        QProcess app;
        app.start(QStringLiteral(QUILLORY_APP),
                  {QStringLiteral("--version"), QStringLiteral("--data-dir"),
                   dir.filePath(QStringLiteral("data"))});
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        // The whole output is compared, line end included, so an extra line on standard output
        // would fail too.
        QCOMPARE(
            QString::fromUtf8(app.readAllStandardOutput()),
            QStringLiteral("Quillory %1 (%2)\n")
                .arg(QLatin1String(BuildInfo::version), QLatin1String(BuildInfo::buildNumber)));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("data"))));
    }
};

QUILLORY_TEST_MAIN(TestLaunch)
#include "tst_launch.moc"
