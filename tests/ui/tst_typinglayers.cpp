#include "MainWindowRig.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// A field one types into: read-only texts change only with the document.
bool isEditableText(const QQuickItem *item) {
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
           !item->property("readOnly").toBool();
}

bool drawsThroughLayer(QQuickItem *item) {
    return QQmlProperty(item, QStringLiteral("layer.enabled")).read().toBool();
}

// The visible text fields that an item with a layer encloses, by name.
void collectLayeredFields(QQuickItem *item, bool underLayer, QStringList &found) {
    if (!item->isVisible())
        return;
    underLayer = underLayer || drawsThroughLayer(item);
    if (underLayer && isEditableText(item)) {
        QString name;
        for (const QQuickItem *named = item; named && name.isEmpty(); named = named->parentItem())
            name = named->objectName();
        found.append(name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name);
    }
    for (QQuickItem *child : item->childItems())
        collectLayeredFields(child, underLayer, found);
}

QStringList layeredFields(QQuickItem *root) {
    QStringList found;
    collectLayeredFields(root, false, found);
    return found;
}

} // namespace

// A layer draws what it encloses into a picture of its own, and when that
// content changes the window is drawn twice: once for the change, once more
// for the picture. Under one, every key typed into a field costs two frames.
class TestTypingLayers : public QObject {
    Q_OBJECT

    MainWindowRig m_rig;

private slots:
    void initTestCase() {
        QVERIFY(MainWindowRig::copyFixtures());
        QuilloryApp::startUp();
    }
    void cleanup() { m_rig.close(); }

    // The check itself finds a field under a layer, also one a few items
    // down, and passes a read-only text under one and a field beside it.
    void layeredFieldsAreFound() {
        QQmlEngine engine;
        const std::unique_ptr<QQuickItem> root = MainWindowRig::itemFrom(
            engine, "import QtQuick\n"
                    "Item {\n"
                    "  Item { layer.enabled: true; TextInput { objectName: \"input\" } }\n"
                    "  Item { layer.enabled: true; TextEdit { readOnly: true } }\n"
                    "  Item { layer.enabled: true; Item { Item { objectName: \"deep\";\n"
                    "    TextEdit {} } } }\n"
                    "  Item { layer.enabled: true }\n"
                    "  TextInput { objectName: \"beside\" }\n"
                    "}");
        QVERIFY(root);
        QCOMPARE(layeredFields(root.get()),
                 (QStringList{QStringLiteral("input"), QStringLiteral("deep")}));
    }

    // The screens with fields to type in, in each theme: the modern one
    // clips the contents of its rounded cards through layers.
    void fieldsDrawWithoutLayers_data() {
        MainWindowRig::addThemedRoutes(
            {"home", "home:rename", "add-note:BUILT", "map:BUILT", "map:BUILT:notes", "settings"});
    }
    void fieldsDrawWithoutLayers() {
        QQuickWindow *window = m_rig.openRow();
        QVERIFY(window);
        const QStringList found = layeredFields(window->contentItem());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    }
};

QUILLORY_TEST_MAIN(TestTypingLayers)
#include "tst_typinglayers.moc"
