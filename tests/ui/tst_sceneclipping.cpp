#include "MainWindowRig.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"

#include <QQmlComponent>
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
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Item {\n"
                          "  Item { objectName: \"turned\"; rotation: 30; clip: true }\n"
                          "  Item { rotation: 90; Item { objectName: \"inside\"; clip: true } }\n"
                          "  Item { scale: 2; Item { objectName: \"scaled\"; clip: true } }\n"
                          "}",
                          QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        root->setParentItem(window.contentItem());
        QCOMPARE(turnedClips(&window), (QStringList{QStringLiteral("QQuickItem turned"),
                                                    QStringLiteral("QQuickItem inside")}));
        root->setParentItem(nullptr);
    }

    // The screens that need no sound server (the recording screen and its
    // widget record), in each theme: the modern one clips its rounded covers.
    void screensClipWithUprightRectangles_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("route");
        for (const char *theme : {"vintage", "modern"}) {
            for (const char *route :
                 {"home", "home:list", "home:select", "home:menu", "map:BUILT", "map:BUILT:notes",
                  "add-note:BUILT", "settings", "processing", "update:found"})
                QTest::addRow("%s %s", theme, route)
                    << QString::fromLatin1(theme) << QString::fromLatin1(route);
        }
    }
    void screensClipWithUprightRectangles() {
        QFETCH(QString, theme);
        QFETCH(QString, route);
        MainWindowRig::useTheme(theme);
        route.replace(QLatin1String("BUILT"), MainWindowRig::builtDocument());
        QQuickWindow *window = m_rig.open(route);
        QVERIFY(window);
        const QStringList found = turnedClips(window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    }
};

QUILLORY_TEST_MAIN(TestSceneClipping)
#include "tst_sceneclipping.moc"
