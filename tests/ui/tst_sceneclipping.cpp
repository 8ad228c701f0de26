#include "MainWindowRig.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTransform>

namespace {

// The clipping items under the item whose clip is no upright rectangle in
// the window: a rotation turns it, and only a stencil buffer cuts that.
void collectTurnedClips(QQuickItem *item, QStringList &found) {
    if (!item->isVisible())
        return;
    if (item->clip() && item->itemTransform(nullptr, nullptr).type() > QTransform::TxScale) {
        const QString name = item->objectName();
        found.append(QString::fromLatin1(item->metaObject()->className()) +
                     (name.isEmpty() ? QString() : QLatin1Char(' ') + name));
    }
    for (QQuickItem *child : item->childItems())
        collectTurnedClips(child, found);
}

QStringList turnedClips(QQuickWindow *window) {
    QStringList found;
    collectTurnedClips(window->contentItem(), found);
    return found;
}

} // namespace

// The windows draw without a stencil buffer, so every clip on the screens
// must be an upright rectangle, which the renderer cuts with a scissor; a
// clip under a rotation would show its content whole.
class TestSceneClipping : public QObject {
    Q_OBJECT

    MainWindowRig m_rig;

private slots:
    void initTestCase() {
        QVERIFY(MainWindowRig::copyFixtures());
        QuilloryApp::startUp();
    }
    void cleanup() { m_rig.close(); }

    // The check itself finds a clip that a rotation turns, also one turned
    // by an ancestor's rotation, and passes one that a scale only enlarges.
    void turnedClipsAreFound() {
        QQmlEngine engine;
        const std::unique_ptr<QQuickItem> root = MainWindowRig::itemFrom(
            engine, "import QtQuick\n"
                    "Item {\n"
                    "  Item { objectName: \"turned\"; rotation: 30; clip: true }\n"
                    "  Item { rotation: 90; Item { objectName: \"inside\"; clip: true } }\n"
                    "  Item { scale: 2; Item { objectName: \"scaled\"; clip: true } }\n"
                    "}");
        QVERIFY(root);
        QQuickWindow window;
        root->setParentItem(window.contentItem());
        QCOMPARE(turnedClips(&window), (QStringList{QStringLiteral("QQuickItem turned"),
                                                    QStringLiteral("QQuickItem inside")}));
        root->setParentItem(nullptr);
    }

    // The screens that need no sound server (the recording screen and its
    // widget record), in each theme: the modern one clips its rounded covers.
    void screensClipWithUprightRectangles_data() {
        MainWindowRig::addThemedRoutes({"home", "home:list", "home:select", "home:menu",
                                        "map:BUILT", "map:BUILT:notes", "add-note:BUILT",
                                        "settings", "processing", "update:found"});
    }
    void screensClipWithUprightRectangles() {
        QQuickWindow *window = m_rig.openRow();
        QVERIFY(window);
        const QStringList found = turnedClips(window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    }
};

QUILLORY_TEST_MAIN(TestSceneClipping)
#include "tst_sceneclipping.moc"
