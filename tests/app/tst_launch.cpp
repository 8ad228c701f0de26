#include "TestMain.h"
#include "app/LaunchOptions.h"

#include <QImage>
#include <QProcess>

class TestLaunch : public QObject {
    Q_OBJECT
private slots:
    void screenshotOfTheMainWindow() {
        QTemporaryDir dir;
        const QString png = dir.filePath("main.png");
        QProcess app;
        app.start(QStringLiteral(QUILLORY_APP),
                  {"--data-dir", dir.filePath("data"), "--screenshot", png});
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        const QImage image(png);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 900 && image.height() >= 600);
    }

    void screenAndPart_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("part");
        QTest::newRow("screen only") << "gallery"
                                     << "gallery"
                                     << "";
        QTest::newRow("with part") << "gallery:rename"
                                   << "gallery"
                                   << "rename";
        QTest::newRow("empty part") << "gallery:"
                                    << "gallery"
                                    << "";
    }
    void screenAndPart() {
        QFETCH(QString, value);
        QFETCH(QString, screen);
        QFETCH(QString, part);
        const auto options = LaunchOptions::parse({"quillory", "--screen", value});
        QVERIFY(options.error.isEmpty());
        QCOMPARE(options.screen, screen);
        QCOMPARE(options.screenPart, part);
    }

    void unknownOptionIsRefused() {
        QProcess app;
        app.start(QStringLiteral(QUILLORY_APP), {"--no-such-option"});
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 2);
        QVERIFY(app.readAllStandardError().contains("no-such-option"));
    }
};

QUILLORY_TEST_MAIN(TestLaunch)
#include "tst_launch.moc"
