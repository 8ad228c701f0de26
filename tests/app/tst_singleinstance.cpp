#include "MediaFixtures.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/instance/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The titles of the documents written in the data folder.
QStringList titlesIn(const QString &dataHome) {
    const QDir maps(dataHome + "/Quillory/Maps");
    QStringList titles;
    for (const QString &name : maps.entryList({"*.json"}, QDir::Files)) {
        QFile file(maps.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const auto d = DocumentCoding::decodeDocument(file.readAll()))
            titles.append(d->title);
    }
    return titles;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void nothingListensAtFirst() {
        QTemporaryDir dir;
        const SingleInstance instance(dir.filePath("Quillory"));
        QCOMPARE(instance.forward({"/tmp/a.wav"}, 1000), SingleInstance::Handoff::NoRunningCopy);
        QVERIFY(SingleInstance(dir.filePath("Other")).serverName() != instance.serverName());
    }

    // A second launch on the same data folder hands its files (named
    // relative to its own working folder) to the running copy, which
    // imports them, and ends with status 0.
    void secondLaunchForwardsItsFiles() {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        const QString sources = dir.filePath("sources");
        QVERIFY(QDir().mkpath(sources));
        QString error;
        QVERIFY2(MediaFixtures::speak("A memo handed over by a second launch.",
                                      sources + "/memo.wav", &error),
                 qPrintable(error));

        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral(QUILLORY_APP), {"--data-dir", data});
        QVERIFY(first.waitForStarted());
        // Once it listens (an empty list opens nothing).
        const SingleInstance running(data + "/Quillory");
        QTRY_VERIFY_WITH_TIMEOUT(running.forward({}, 1000) == SingleInstance::Handoff::Delivered,
                                 30000);

        QProcess second;
        second.setWorkingDirectory(sources);
        second.start(QStringLiteral(QUILLORY_APP), {"--data-dir", data, "memo.wav"});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(titlesIn(data), QStringList{"memo"}, 30000);
        QCOMPARE(first.state(), QProcess::Running);

        // The running copy takes the quit road on SIGTERM and ends cleanly.
        first.terminate();
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }
};

QUILLORY_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
