#include "PoolThreads.h"
#include "TestMain.h"
#include "platform/files/FolderReader.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QThread>

class TestFolderReader : public QObject {
    Q_OBJECT

private slots:
    // Every entry, hidden ones and folders too, read through the function
    // and handed back in order by name, whatever the number of threads the
    // pool may run. With one (a machine that gives the application one
    // core) the reading waited for itself and never ended.
    void readsEveryEntryInOrder_data() {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("the machine's") << QThread::idealThreadCount();
    }
    void readsEveryEntryInOrder() {
        QFETCH(int, threads);
        const PoolThreads pool(threads);

        QTemporaryDir dir;
        QStringList expected;
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("doc-%1.json").arg(39 - i, 2, 10, QLatin1Char('0'));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            expected.append(name);
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".hidden")));
        expected.append(QStringLiteral(".hidden"));
        std::sort(expected.begin(), expected.end());

        FolderReader<QString> reader(dir.path(), [](int folder, const QString &name) {
            const auto bytes = RegularFile::readAt(folder, QFile::encodeName(name));
            return bytes ? QString::fromUtf8(*bytes) : QStringLiteral("folder");
        });
        const QList<FolderReader<QString>::Entry> entries = reader.take();
        QStringList names;
        for (const auto &entry : entries) {
            names.append(entry.name);
            QCOMPARE(entry.value, entry.name.startsWith(QLatin1Char('.')) ? QStringLiteral("folder")
                                                                          : entry.name);
        }
        QCOMPARE(names, expected);
    }
};

QUILLORY_TEST_MAIN(TestFolderReader)
#include "tst_folderreader.moc"
