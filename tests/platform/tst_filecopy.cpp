/*
 * Copies files with FileCopy::copyToNew inside one temporary folder and compares contents, or
 * checks that a refused copy left nothing behind. The folder is a member, so both tests and the
 * rows of the table share it and must use different file names. Sources are made by the local
 * write helper and read back with contents.
 */
#include "FileContents.h"
#include "TestMain.h"
#include "platform/files/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// True only when the whole array was accepted. The file closes as it goes out of scope, so its
// bytes are out before a caller starts copying.
bool write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestFileCopy : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void copiesEveryByte_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        // The extra 17 bytes keep the size from being a multiple of a usual block size, so the
        // copy has to handle a short last piece.
        QTest::newRow("several megabytes") << qsizetype(5 * 1024 * 1024 + 17);
    }
    void copiesEveryByte() {
        QFETCH(qsizetype, size);
        // The bytes start uninitialized because the loop sets each one. Random content makes a
        // lost or repeated block show, which a constant fill would hide.
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(QRandomGenerator::global()->bounded(256));
        // The size in the name keeps the rows apart; a target left by an earlier row would make
        // the copy refuse.
        const QString source = path(QString(QStringLiteral("source-%1")).arg(size));
        const QString target = path(QString(QStringLiteral("target-%1")).arg(size));
        QVERIFY(write(source, bytes));
        QVERIFY(FileCopy::copyToNew(source, target));
        QCOMPARE(contents(target), bytes);
        QCOMPARE(contents(source), bytes);
    }

    // Refusals leave no target and never touch an existing one.
    void refuses() {
        QVERIFY(write(path(QStringLiteral("a")), "a"));
        QVERIFY(write(path(QStringLiteral("existing")), "keep"));
        QVERIFY(!FileCopy::copyToNew(path(QStringLiteral("a")), path(QStringLiteral("existing"))));
        QCOMPARE(contents(path(QStringLiteral("existing"))), "keep");

        QVERIFY(!FileCopy::copyToNew(path(QStringLiteral("missing")), path(QStringLiteral("t1"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("t1"))));

        QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));
        // POSIX lets a folder be opened for reading, so a successful open does not prove that the
        // source is a file.
        QVERIFY(!FileCopy::copyToNew(path(QStringLiteral("folder")), path(QStringLiteral("t2"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("t2"))));

        // A named pipe with no writer would block a plain open.
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
        QVERIFY(!FileCopy::copyToNew(path(QStringLiteral("pipe")), path(QStringLiteral("t3"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("t3"))));

        // The copy does not create missing parent folders; it fails.
        QVERIFY(!FileCopy::copyToNew(path(QStringLiteral("a")),
                                     path(QStringLiteral("no-such-folder/t4"))));
    }
};

QUILLORY_TEST_MAIN(TestFileCopy)
#include "tst_filecopy.moc"
