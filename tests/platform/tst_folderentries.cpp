/*
 * Fills temporary folders with entries of different kinds and compares what FolderEntries::names
 * and hiddenNames return. Both sides of the larger comparisons are sorted first, so the tests do
 * not depend on listing order. Paths that cannot be listed must give an empty list.
 */
#include "TestMain.h"
#include "platform/files/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The list is taken by value, so sorting leaves the caller's list alone.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

} // namespace

// The store decides what to read and what a crash left behind from these
// names, so each kind of entry must be listed, and "." and ".." never.
class TestFolderEntries : public QObject {
    Q_OBJECT
private slots:
    void listsEveryKindOfEntry() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        // Opening a file for writing is enough to create it empty. The accented and Chinese
        // characters check that names come back correctly from the file system's encoding.
        for (const QString &name : {QStringLiteral("A.json"), QStringLiteral(".a.json.tmp"),
                                    QStringLiteral("caf\u00e9 \u4f1a.json")}) {
            QFile file(root + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(root).mkdir(QStringLiteral("folder")));
        QVERIFY(QDir(root).mkdir(QStringLiteral(".hidden folder")));
        // The link points at nothing, so a listing that asks whether the entry's target exists
        // would leave it out.
        QVERIFY(QFile::link(QStringLiteral("/nowhere"), root + QStringLiteral("/.broken link")));
        QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0600), 0);

        QCOMPARE(sorted(FolderEntries::names(root)),
                 sorted({QStringLiteral("A.json"), QStringLiteral(".a.json.tmp"),
                         QStringLiteral("caf\u00e9 \u4f1a.json"), QStringLiteral("folder"),
                         QStringLiteral(".hidden folder"), QStringLiteral(".broken link"),
                         QStringLiteral("pipe")}));
        // The leading dot decides, not the kind of entry: a file, a folder and a link all count as
        // hidden.
        QCOMPARE(sorted(FolderEntries::hiddenNames(root)),
                 sorted({QStringLiteral(".a.json.tmp"), QStringLiteral(".hidden folder"),
                         QStringLiteral(".broken link")}));
    }

    void nothingFromWhatIsNoReadableFolder() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(FolderEntries::names(dir.filePath(QStringLiteral("missing"))).isEmpty());
        QVERIFY(FolderEntries::names(file.fileName()).isEmpty());
        // An empty path gives nothing; it must not be taken for the current folder.
        QVERIFY(FolderEntries::hiddenNames(QString()).isEmpty());
        // The folder around the file still lists normally, so the empty results above come from
        // the paths and not from a function that returns nothing.
        QVERIFY(FolderEntries::names(dir.path()) == QStringList{QStringLiteral("file")});
    }
};

QUILLORY_TEST_MAIN(TestFolderEntries)
#include "tst_folderentries.moc"
