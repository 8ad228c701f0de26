/*
 * Saves bytes through DurableFile::write into temporary folders and judges the result from
 * outside, by content, folder listing and permission bits. The tests cover first writes,
 * replacements and failures. A write goes through a temporary file that is renamed over the
 * target, so the listings matter as much as the contents: they show that no temporary stays
 * behind.
 */
#include "FileContents.h"
#include "TestMain.h"
#include "platform/files/DurableFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// Hidden entries are included because a leftover temporary may have a name that starts with a dot.
// Sorting by name makes the list comparable as it stands.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestDurableFile : public QObject {
    Q_OBJECT
private slots:
    void writesAndReplacesLeavingNoTemporaries() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.json"));
        QString error;
        QVERIFY2(DurableFile::write(path, "first", &error), qPrintable(error));
        QCOMPARE(contents(path), QByteArray("first"));
        // Empty data is a valid document: the file shrinks from five bytes to none and is not
        // removed.
        QVERIFY(DurableFile::write(path, QByteArray(), &error));
        QCOMPARE(contents(path), QByteArray());
        QVERIFY(DurableFile::write(path, QByteArray(300000, 'x'), &error));
        QCOMPARE(contents(path).size(), 300000);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("doc.json")});
    }

    // A new file is the user's alone, whatever the process's umask.
    void newFilesArePrivate() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.json"));
        // A umask of 0 takes no bits away, so the 0600 expected below must come from the write
        // itself. The old mask is put back before the first check, because a failed QVERIFY
        // returns at once.
        const mode_t previous = ::umask(0);
        const bool written = DurableFile::write(path, "a");
        ::umask(previous);
        QVERIFY(written);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    // The file it replaces keeps its owner's permissions; what an earlier
    // build let others read goes.
    void keepsTheOwnersPermissionsOfTheFileItReplaces_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // The expected mode is the old one with the group's and others' bits cleared: 0640 & 0600
        // is 0600, and 0400 & 0600 stays 0400.
        QTest::newRow("readable by the group") << 0640 << 0600;
        QTest::newRow("readable by all") << 0644 << 0600;
        // The owner may not write to this file, yet the replacement succeeds, since a rename needs
        // write access to the folder and not to the old file.
        QTest::newRow("read-only for its owner") << 0400 << 0400;
    }
    void keepsTheOwnersPermissionsOfTheFileItReplaces() {
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.json"));
        QVERIFY(DurableFile::write(path, "a"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);
        QVERIFY(DurableFile::write(path, "b"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), after);
    }

    void failureKeepsTheOldStateAndCleansUp() {
        QTemporaryDir dir;
        // The target is a non-empty folder: the final rename cannot replace it.
        const QString blocked = dir.filePath(QStringLiteral("blocked.json"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        QString error;
        QVERIFY(!DurableFile::write(blocked, "new", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(blocked).isDir());
        // The blocked folder is the sole entry left, so the temporary was removed after the rename
        // failed.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("blocked.json")});

        // A folder that does not exist cannot take a temporary file.
        error.clear();
        // The message was cleared first, so the text from the failure above cannot satisfy the
        // check that follows.
        QVERIFY(!DurableFile::write(dir.filePath(QStringLiteral("missing/doc.json")), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QUILLORY_TEST_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
