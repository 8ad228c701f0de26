#include "MainWindowRig.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"
#include "capture/RecordingSession.h"
#include "store/MindMapStore.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

namespace {

QQuickItem *findNamed(QQuickItem *item, const QString &name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, name))
            return found;
    return nullptr;
}

// Where the item lies in the window, as far as its scrolling areas show it.
QRectF shownRect(QQuickItem *item) {
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up->clip())
            rect &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    return rect;
}

} // namespace

// The screens whose content is tallest at the smallest window, 1100 × 720,
// in both themes: their last controls are in the window, in reach without
// resizing it. With QUILLORY_SCREENSHOTS set to a folder, each is saved
// there to be looked at.
class TestTightLayouts : public QObject {
    Q_OBJECT

    MainWindowRig m_rig;

    static QList<RecordingSession> sessions(int count) {
        QList<RecordingSession> list;
        for (int i = 0; i < count; ++i) {
            RecordingSession session;
            session.startedAt = QDateTime::currentDateTimeUtc().addSecs(-3600 + i * 60);
            list << session;
        }
        return list;
    }

private slots:
    void initTestCase() {
        QVERIFY(MainWindowRig::copyFixtures());
        QuilloryApp::startUp();
    }
    void cleanup() {
        m_rig.close();
        MindMapStore::shared().recordings()->setUnfinishedRecordings({});
    }

    // Each screen, the control that must be in the window, and what the
    // screen scrolls to show it.
    void lastControlIsInTheWindow_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("control");
        for (const char *theme : {"vintage", "modern"}) {
            QTest::addRow("%s discard", theme) << theme << "recording:discard"
                                               << "confirmDiscardButton";
            QTest::addRow("%s recovery of 8", theme) << theme << "recovery8"
                                                     << "decideLaterButton";
            QTest::addRow("%s settings", theme) << theme << "settings"
                                                << "closeButton";
        }
    }
    void lastControlIsInTheWindow() {
        QFETCH(QString, theme);
        QFETCH(QString, route);
        QFETCH(QString, control);
        MainWindowRig::useTheme(theme);
        if (route == QLatin1String("recovery8")) {
            MindMapStore::shared().recordings()->setUnfinishedRecordings(sessions(8));
            route = QStringLiteral("home");
        }
        QQuickWindow *window = m_rig.open(route);
        QVERIFY(window);
        QQuickItem *item = nullptr;
        QTRY_VERIFY((item = findNamed(window->contentItem(), control)) != nullptr);
        // Shrunk to the smallest window from a taller one after the screen
        // has shown its control, as a person resizes it.
        window->resize(1100, 900);
        QVERIFY(QQuickTest::qWaitForPolish(window));
        window->resize(1100, 720);
        QVERIFY(QQuickTest::qWaitForPolish(window));
        // Scrolled to, where the screen scrolls: the discard question
        // scrolls itself into view, the recovery prompt by the person.
        if (QQuickItem *scroller =
                findNamed(window->contentItem(), QStringLiteral("recoveryScroller"))) {
            QTRY_VERIFY(scroller->property("interactive").toBool());
            scroller->setProperty("contentY", scroller->property("contentHeight").toReal() -
                                                  scroller->height());
        }
        const QRectF windowRect(0, 0, window->width(), window->height());
        const auto whole = [item] {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // A screen that scrolls its control into view does so once the
        // layout has settled.
        QTRY_VERIFY2(windowRect.contains(whole()) && shownRect(item) == whole(),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 is cut off")
                                    .arg(control)
                                    .arg(whole().x())
                                    .arg(whole().y())
                                    .arg(whole().width())
                                    .arg(whole().height())));
        const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            const QString name = QString::fromLatin1(QTest::currentDataTag())
                                     .replace(QLatin1Char(' '), QLatin1Char('-'));
            QVERIFY(window->grabWindow().save(folder + QLatin1Char('/') + name +
                                              QStringLiteral(".png")));
        }
    }
};

QUILLORY_TEST_MAIN(TestTightLayouts)
#include "tst_tightlayouts.moc"
