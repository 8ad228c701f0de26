#include "FileContents.h"
#include "TestMain.h"
#include "platform/async/RunToEnd.h"
#include "platform/files/LatestFileWriter.h"

class TestLatestFileWriter : public QObject {
    Q_OBJECT
private slots:
    // However many writes wait, each file ends with the last content asked
    // for, once flushed() resumes.
    void eachFileEndsWithItsLatestContent() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.json"));
        const QString b = dir.filePath(QStringLiteral("b.json"));
        LatestFileWriter writer;
        for (int i = 0; i < 200; ++i) {
            writer.writeLater(a, QByteArray::number(i).repeated(1000));
            writer.writeLater(b, "b" + QByteArray::number(i));
        }
        Async::runToEnd(writer.flushed());
        QCOMPARE(contents(a), QByteArray("199").repeated(1000));
        QCOMPARE(contents(b), QByteArray("b199"));
        Async::runToEnd(writer.flushed()); // nothing waiting: resumes at once
    }

    // A write made now is not undone by an earlier one still waiting or
    // under way.
    void aWriteNowIsNotOverwrittenByAnEarlierOne() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        LatestFileWriter writer;
        for (int round = 0; round < 50; ++round) {
            writer.writeLater(path, QByteArray(200000, 'o'));
            writer.writeLater(path, QByteArray(100000, 'p'));
            QVERIFY(writer.writeNow(path, "now"));
            Async::runToEnd(writer.flushed());
            QCOMPARE(contents(path), QByteArray("now"));
        }
    }

    // A flush waiting for a write that a write made now then took over
    // resumes: nothing is left for the writer's thread to finish.
    void aFlushResumesWhenAWriteNowTakesOverWhatItWaitedFor() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        for (int round = 0; round < 200; ++round) {
            LatestFileWriter writer;
            writer.writeLater(path, QByteArray(100000, 'o'));
            QCoro::Task<> flush = writer.flushed();
            bool resumed = false;
            // Named, so the closure whose captures the coroutine reads
            // outlives it.
            auto resume = [&]() -> QCoro::Task<> {
                co_await std::move(flush);
                resumed = true;
            };
            QCoro::Task<> watch = resume();
            QVERIFY(writer.writeNow(path, "now"));
            QTRY_VERIFY2_WITH_TIMEOUT(resumed, qPrintable(QStringLiteral("round %1").arg(round)),
                                      5000);
            QCOMPARE(contents(path), QByteArray("now"));
        }
    }

    // What was asked for before the writer goes is on disk when it has gone.
    void goingAwayFinishesTheWrites() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        {
            LatestFileWriter writer;
            writer.writeLater(path, "last");
        }
        QCOMPARE(contents(path), QByteArray("last"));
    }
};

QUILLORY_TEST_MAIN(TestLatestFileWriter)
#include "tst_latestfilewriter.moc"
