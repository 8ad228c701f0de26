#include "TestMain.h"

#include <QProcess>
#include <QRegularExpression>

// quillory-tool starts for every shell command; the libraries it loads are
// most of what a short verb costs. Screen code finding its way into the
// core (a Qt GUI class, a QML registration) brings Qt Quick, OpenGL and
// X11 back into every start.
class TestToolLibraries : public QObject {
    Q_OBJECT

    QString m_loaded;

private slots:
    void initTestCase() {
        QProcess ldd;
        ldd.setProcessChannelMode(QProcess::MergedChannels);
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(QUILLORY_TOOL)});
        QVERIFY(ldd.waitForFinished(60000));
        m_loaded = QString::fromLocal8Bit(ldd.readAll());
        QVERIFY2(ldd.exitCode() == 0, qPrintable(m_loaded));
        QVERIFY2(!m_loaded.contains(QStringLiteral("not found")), qPrintable(m_loaded));
        // The listing is the real one: the core and Qt Core are in it.
        QVERIFY2(m_loaded.contains(QStringLiteral("libquillory_core.so")), qPrintable(m_loaded));
        QVERIFY2(m_loaded.contains(QStringLiteral("libQt6Core.so")), qPrintable(m_loaded));
    }

    void loadsNoScreenLibrary_data() {
        QTest::addColumn<QString>("library");
        QTest::newRow("the screens") << QStringLiteral("libquillory_ui\\.so");
        QTest::newRow("Qt GUI") << QStringLiteral("libQt6Gui\\.so");
        QTest::newRow("QML") << QStringLiteral("libQt6Qml\\.so");
        QTest::newRow("Qt Quick") << QStringLiteral("libQt6Quick[A-Za-z0-9]*\\.so");
        QTest::newRow("OpenGL") << QStringLiteral("lib(GL|GLX|EGL|OpenGL)\\.so");
        QTest::newRow("X11") << QStringLiteral("lib(X11|xcb|xkbcommon)\\.so");
    }
    void loadsNoScreenLibrary() {
        QFETCH(QString, library);
        const QRegularExpression name(QStringLiteral("(^|\\s)") + library);
        QVERIFY2(!name.match(m_loaded).hasMatch(), qPrintable(m_loaded));
    }
};

QUILLORY_TEST_MAIN(TestToolLibraries)
#include "tst_toollibraries.moc"
