#include "TestMain.h"
#include "platform/libraries/LibraryFunctions.h"

#include <zlib.h>

namespace {

const char *wantedSymbol = "zlibVersion";

// One function of zlib, which every machine that runs the tests has; the
// symbol looked up is the case's.
struct ZlibFunctions {
    decltype(&::zlibVersion) zlibVersion = nullptr;
    void resolve(const LibraryFind &find) {
        zlibVersion = reinterpret_cast<decltype(&::zlibVersion)>(find(wantedSymbol));
    }
};

} // namespace

class TestLibraryFunctions : public QObject {
    Q_OBJECT

private slots:
    // A library that opens and has every function is usable; one that does
    // not open, or lacks a function, is not, and the error names what is
    // missing rather than leaving a null function to be called.
    void opensOrNamesWhatIsMissing_data() {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<QString>("missing");
        QTest::newRow("found") << QByteArray("z") << QByteArray("zlibVersion") << QString();
        QTest::newRow("no such library")
            << QByteArray("quillory-absent") << QByteArray("zlibVersion")
            << QStringLiteral("quillory-absent");
        QTest::newRow("no such function")
            << QByteArray("z") << QByteArray("quilloryAbsent") << QStringLiteral("quilloryAbsent");
    }
    void opensOrNamesWhatIsMissing() {
        QFETCH(QByteArray, library);
        QFETCH(QByteArray, symbol);
        QFETCH(QString, missing);
        wantedSymbol = symbol.constData();
        LibraryFunctions<ZlibFunctions> functions({{library.constData(), 1}});
        QVERIFY(!functions.isLoaded());

        QString error;
        const bool loaded = functions.load(&error);
        QCOMPARE(loaded, missing.isEmpty());
        QCOMPARE(functions.isLoaded(), loaded);
        if (loaded) {
            QVERIFY(error.isEmpty());
            QCOMPARE(QByteArray(functions.api().zlibVersion()), QByteArray(ZLIB_VERSION));
            return;
        }
        QVERIFY2(error.contains(missing), qPrintable(error));
        // Final: a second call does not try again, and says the same.
        QString again;
        QVERIFY(!functions.load(&again));
        QCOMPARE(again, error);
    }
};

QUILLORY_TEST_MAIN(TestLibraryFunctions)
#include "tst_libraryfunctions.moc"
