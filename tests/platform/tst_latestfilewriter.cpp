#include "FileContents.h"
#include "TestMain.h"
#include "platform/async/RunToEnd.h"
#include "platform/files/LatestFileWriter.h"

#include <atomic>
#include <semaphore>

class TestLatestFileWriter : public QObject {
    Q_OBJECT

    static std::function<QByteArray()> bytes(const QByteArray &content) {
        return [content] { return content; };
    }

private slots:
    // However many writes wait, each file ends with the last content asked
    // for, once flushed() resumes.
    void eachFileEndsWithItsLatestContent() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.json"));
        const QString b = dir.filePath(QStringLiteral("b.json"));
        LatestFileWriter writer;
        for (int i = 0; i < 200; ++i) {
            writer.writeLater(a, bytes(QByteArray::number(i).repeated(1000)));
            writer.writeLater(b, bytes("b" + QByteArray::number(i)));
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
            writer.writeLater(path, bytes(QByteArray(200000, 'o')));
            writer.writeLater(path, bytes(QByteArray(100000, 'p')));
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
            writer.writeLater(path, bytes(QByteArray(100000, 'o')));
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

    // Only the content of a write that starts is made: while one is under
    // way, the writes asked for meanwhile make the last one's alone.
    void makesOnlyTheContentItWrites() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        std::binary_semaphore started(0);
        std::binary_semaphore release(0);
        std::atomic<int> made = 0;
        LatestFileWriter writer;
        writer.writeLater(path, [&] {
            ++made;
            started.release();
            release.acquire();
            return QByteArray("first");
        });
        started.acquire();
        for (int i = 0; i < 100; ++i) {
            writer.writeLater(path, [&made, i] {
                ++made;
                return QByteArray::number(i);
            });
        }
        release.release();
        Async::runToEnd(writer.flushed());
        QCOMPARE(made.load(), 2);
        QCOMPARE(contents(path), QByteArray("99"));
    }

    // What was asked for before the writer goes is on disk when it has gone.
    void goingAwayFinishesTheWrites() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        {
            LatestFileWriter writer;
            writer.writeLater(path, bytes("last"));
        }
        QCOMPARE(contents(path), QByteArray("last"));
    }
};

QUILLORY_TEST_MAIN(TestLatestFileWriter)
#include "tst_latestfilewriter.moc"
