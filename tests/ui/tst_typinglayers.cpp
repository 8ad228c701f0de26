#include "MainWindowRig.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"

#include <QQmlComponent>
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
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Item {\n"
                          "  Item { layer.enabled: true; TextInput { objectName: \"input\" } }\n"
                          "  Item { layer.enabled: true; TextEdit { readOnly: true } }\n"
                          "  Item { layer.enabled: true; Item { Item { objectName: \"deep\";\n"
                          "    TextEdit {} } } }\n"
                          "  Item { layer.enabled: true }\n"
                          "  TextInput { objectName: \"beside\" }\n"
                          "}",
                          QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(layeredFields(root.get()),
                 (QStringList{QStringLiteral("input"), QStringLiteral("deep")}));
    }

    // The screens with fields to type in, in each theme: the modern one
    // clips the contents of its rounded cards through layers.
    void fieldsDrawWithoutLayers_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("route");
        for (const char *theme : {"vintage", "modern"}) {
            for (const char *route : {"home", "home:rename", "add-note:BUILT", "map:BUILT",
                                      "map:BUILT:notes", "settings"})
                QTest::addRow("%s %s", theme, route)
                    << QString::fromLatin1(theme) << QString::fromLatin1(route);
        }
    }
    void fieldsDrawWithoutLayers() {
        QFETCH(QString, theme);
        QFETCH(QString, route);
        MainWindowRig::useTheme(theme);
        route.replace(QLatin1String("BUILT"), MainWindowRig::builtDocument());
        QQuickWindow *window = m_rig.open(route);
        QVERIFY(window);
        const QStringList found = layeredFields(window->contentItem());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    }
};

QUILLORY_TEST_MAIN(TestTypingLayers)
#include "tst_typinglayers.moc"
