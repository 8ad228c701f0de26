/*
 * Runs stored names through FileNames::lastComponent and checks that what remains is one plain
 * name without a folder part. The table mixes ordinary names with paths that climb, start at the
 * root or name no file. In the table an empty string stands for no usable name.
 */
#include "TestMain.h"
#include "platform/files/FileNames.h"

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void lastComponentOnly_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "take.m4a"
                               << "take.m4a";
        QTest::newRow("folder part") << "sub/take.m4a"
                                     << "take.m4a";
        QTest::newRow("escaping") << "../../etc/passwd"
                                  << "passwd";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "passwd";
        // The slash at the end is skipped, so the name before it counts and the result is not
        // empty.
        QTest::newRow("trailing slash") << "sub/take.m4a/"
                                        << "take.m4a";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("dot") << "."
                             << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
        // The last component is "..", which is refused outright; the result does not fall back to
        // "a" before it.
        QTest::newRow("ends in dot dot") << "a/.."
                                         << "";
        QTest::newRow("only slashes") << "//"
                                      << "";
        QTest::newRow("hidden file") << ".take"
                                     << ".take";
    }
    void lastComponentOnly() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // A missing value becomes an empty string, so the rows that expect "" hold when the
        // function gives no name.
        QCOMPARE(FileNames::lastComponent(stored).value_or(QString()), expected);
    }
};

QUILLORY_TEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
