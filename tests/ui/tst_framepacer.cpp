#include "TestMain.h"
#include "ui/theme/FramePacer.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

// On the X display of the tests, drawn by the software rasterizer:
// presenting a frame does not wait for the display there.
class TestFramePacer : public QObject {
    Q_OBJECT

private slots:
    // An animation lasts as long as it says, at about one frame per refresh
    // of the screen; unpaced, this one was over in two thirds of its time,
    // after frames as fast as they could be drawn.
    void animationsKeepTimeAtTheRefreshRate() {
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\n"
                        "Window { width: 400; height: 300; visible: true\n"
                        "  Rectangle { width: 50; height: 50; color: \"red\"\n"
                        "    NumberAnimation on x { objectName: \"move\"; from: 0; to: 300;\n"
                        "      duration: 900; running: false } } }");
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        FramePacer::pace(window);
        QObject *move = window->findChild<QObject *>(QStringLiteral("move"));
        QVERIFY(move);

        int frames = 0;
        connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        QElapsedTimer took;
        took.start();
        move->setProperty("running", true);
        QTRY_VERIFY_WITH_TIMEOUT(!move->property("running").toBool(), 10000);
        const qint64 elapsed = took.elapsed();

        // Slower is only the host being busy; faster is the fault.
        QVERIFY2(elapsed >= 800, qPrintable(QString::number(elapsed)));
        const qreal rate =
            window->screen()->refreshRate() >= 1 ? window->screen()->refreshRate() : 60;
        const int atTheRate = qRound(rate * elapsed / 1000.0);
        QVERIFY2(frames <= atTheRate * 5 / 4 + 2,
                 qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(elapsed)));
    }
};

QUILLORY_TEST_MAIN(TestFramePacer)
#include "tst_framepacer.moc"
