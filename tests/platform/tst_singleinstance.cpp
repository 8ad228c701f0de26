#include "MediaFixtures.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/instance/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The titles of the documents written in the data folder.
QStringList titlesIn(const QString &dataHome) {
    const QDir maps(dataHome + QStringLiteral("/Quillory/Maps"));
    QStringList titles;
    for (const QString &name : maps.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(maps.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const auto d = DocumentCoding::decodeDocument(file.readAll()))
            titles.append(d->title);
    }
    return titles;
}

// Runs an X tool on the display and returns its output, trimmed. A window
// that vanishes while the tool walks the tree (a copy starting up makes and
// drops short-lived ones) kills it with an X error; it then runs again, so
// that such a run never reads as "no windows".
QString x11(const QString &program, const QStringList &arguments) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        QProcess tool;
        tool.start(program, arguments);
        if (!tool.waitForFinished(10000))
            return QString();
        if (!tool.readAllStandardError().contains("X Error"))
            return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    return QString();
}

// The visible windows of a process, as X window ids.
QStringList windowsOf(const QProcess &process) {
    return x11(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(process.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString focusedWindow() {
    return x11(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
}

// Starts a copy on the X display for a data folder and waits until it
// shows its window.
bool startOnDisplay(QProcess &copy, const QString &data) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    copy.setProcessEnvironment(env);
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.start(QStringLiteral(QUILLORY_APP), {QStringLiteral("--data-dir"), data});
    if (!copy.waitForStarted())
        return false;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (!windowsOf(copy).isEmpty())
            return true;
        QTest::qWait(200);
    }
    return false;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void nothingListensAtFirst() {
        QTemporaryDir dir;
        const SingleInstance instance(dir.filePath(QStringLiteral("Quillory")));
        QCOMPARE(instance.forward({QStringLiteral("/tmp/a.wav")}, 1000),
                 SingleInstance::Handoff::NoRunningCopy);
        QVERIFY(SingleInstance(dir.filePath(QStringLiteral("Other"))).serverName() !=
                instance.serverName());
    }

    // A second launch on the same data folder hands its files (named
    // relative to its own working folder) to the running copy, which
    // imports them, and ends with status 0.
    void secondLaunchForwardsItsFiles() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString sources = dir.filePath(QStringLiteral("sources"));
        QVERIFY(QDir().mkpath(sources));
        QString error;
        QVERIFY2(MediaFixtures::speak(QStringLiteral("A memo handed over by a second launch."),
                                      sources + QStringLiteral("/memo.wav"), &error),
                 qPrintable(error));

        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral(QUILLORY_APP), {QStringLiteral("--data-dir"), data});
        QVERIFY(first.waitForStarted());
        // Once it listens (an empty list opens nothing).
        const SingleInstance running(data + QStringLiteral("/Quillory"));
        QTRY_VERIFY_WITH_TIMEOUT(running.forward({}, 1000) == SingleInstance::Handoff::Delivered,
                                 30000);

        QProcess second;
        second.setWorkingDirectory(sources);
        second.start(QStringLiteral(QUILLORY_APP),
                     {QStringLiteral("--data-dir"), data, QStringLiteral("memo.wav")});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(titlesIn(data), QStringList{QStringLiteral("memo")}, 30000);
        QCOMPARE(first.state(), QProcess::Running);

        // The running copy takes the quit road on SIGTERM and ends cleanly.
        first.terminate();
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }

    // A second launch with no files brings the running copy's window to
    // the front, with the focus, and ends with status 0.
    void secondLaunchWithoutFilesRaisesTheWindow() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QFAIL("needs the X display that scripts/test starts");
        QTemporaryDir dir;
        QProcess first;
        QProcess other; // a copy on another folder, which has the focus
        QVERIFY(startOnDisplay(first, dir.filePath(QStringLiteral("first"))));
        QVERIFY(startOnDisplay(other, dir.filePath(QStringLiteral("other"))));
        const QStringList firstWindows = windowsOf(first);
        const QStringList otherWindows = windowsOf(other);
        QVERIFY(!firstWindows.isEmpty() && !otherWindows.isEmpty());
        const QString otherWindow = otherWindows.constFirst();
        x11(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), otherWindow});
        x11(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), otherWindow});
        QTRY_COMPARE(focusedWindow(), otherWindow);

        QProcess second;
        second.start(QStringLiteral(QUILLORY_APP),
                     {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("first"))});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(firstWindows.contains(focusedWindow()),
                                  qPrintable(QStringLiteral("focus on %1, not on %2")
                                                 .arg(focusedWindow(), firstWindows.join(u' '))),
                                  10000);
        // Above the other copy's window (xwininfo lists the root's children
        // from the top down).
        const QString tree =
            x11(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        qsizetype firstAt = -1;
        for (const QString &window : firstWindows)
            firstAt = qMax(firstAt, tree.indexOf(QStringLiteral("0x") +
                                                 QString::number(window.toULongLong(), 16) +
                                                 QStringLiteral(" ")));
        QVERIFY(firstAt >= 0);
        QVERIFY2(firstAt < tree.indexOf(QStringLiteral("0x") +
                                        QString::number(otherWindow.toULongLong(), 16) +
                                        QStringLiteral(" ")),
                 qPrintable(tree));

        for (QProcess *copy : {&first, &other}) {
            copy->terminate();
            QVERIFY(copy->waitForFinished(60000));
        }
    }
};

QUILLORY_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
