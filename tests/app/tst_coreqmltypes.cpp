/*
 * Creates small QML documents from text and checks what the Quillory module gives them. One test
 * assigns each singleton to a property and compares the pointer with the one from shared(); the
 * other expects a document either to load or to fail with a given message. When a document that
 * should load does not, the component's error string becomes the failure text.
 */
#include "TestMain.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"
#include "update/Updater.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

// The core library knows nothing of QML; the screens' library names its
// types to the module. A name that fails to register, a singleton that is
// not the shared instance, or one the engine would delete, breaks every
// screen that uses it.
class TestCoreQmlTypes : public QObject {
    Q_OBJECT

private slots:
    void singletonsAreTheSharedInstances_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QObject *>("shared");
        // The cast is needed because a row's value must have exactly the column's type, and a
        // pointer to the derived class would be refused.
        QTest::newRow("store") << QStringLiteral("MindMapStore")
                               << static_cast<QObject *>(&MindMapStore::shared());
        QTest::newRow("sync") << QStringLiteral("CloudSync")
                              << static_cast<QObject *>(&CloudSync::shared());
        QTest::newRow("updater") << QStringLiteral("Updater")
                                 << static_cast<QObject *>(&Updater::shared());
    }
    void singletonsAreTheSharedInstances() {
        QFETCH(QString, name);
        QFETCH(QObject *, shared);
        {
            // The block destroys the engine before the last check reads the shared instance.
            // Inside it, the created object is declared after the engine and so goes first.
            QQmlEngine engine;
            QQmlComponent component(&engine);
            // A property of type QtObject accepts any of the singletons, so one document serves
            // every row.
            component.setData("import QtQml\nimport Quillory\nQtObject { property QtObject it: " +
                                  name.toUtf8() + " }",
                              QUrl());
            std::unique_ptr<QObject> object(component.create());
            QVERIFY2(object, qPrintable(component.errorString()));
            QCOMPARE(object->property("it").value<QObject *>(), shared);
            // C++ ownership keeps the engine from deleting the instance; without it, a closing
            // engine could take the shared object along.
            QCOMPARE(QQmlEngine::objectOwnership(shared), QQmlEngine::CppOwnership);
        }
        // The engine is gone and the instance lives on for the next one.
        QCOMPARE(shared->metaObject()->className(), name.toUtf8());
    }

    void typesKeepTheirRules_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // An empty error means that the document must load; otherwise creation must fail with a
        // message containing that text.
        QTest::newRow("enumerations")
            << QByteArray("QtObject { property int theme: Appearance.Modern }") << QString();
        // Null is enough here: the row asks whether the type's name resolves, and no recorder is
        // made.
        QTest::newRow("the recorder's type")
            << QByteArray("QtObject { property Recorder recorder: null }") << QString();
        QTest::newRow("the store owns its lists")
            << QByteArray("QtObject { property DocumentListModel list: DocumentListModel {} }")
            << QStringLiteral("The store owns its document lists");
        QTest::newRow("the store holds its queue")
            << QByteArray("QtObject { property ProcessingQueue queue: ProcessingQueue {} }")
            << QStringLiteral("The store holds the processing queue");
        QTest::newRow("appearance is only enumerations")
            << QByteArray("QtObject { property QtObject a: Appearance {} }")
            << QStringLiteral("Appearance only holds enumerations");
    }
    void typesKeepTheirRules() {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Quillory\n" + body, QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            // Of the rows that load, only the enumerations one mentions Appearance and has a theme
            // property. Its value must equal the C++ enumerator.
            if (body.contains("Appearance"))
                QCOMPARE(object->property("theme").toInt(), int(AppearanceNames::AppTheme::Modern));
        } else {
            // A type registered as uncreatable makes create() return null. The error string also
            // holds the position in the document, hence contains and not an exact comparison.
            QVERIFY(!object);
            QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
        }
    }
};

QUILLORY_TEST_MAIN(TestCoreQmlTypes)
#include "tst_coreqmltypes.moc"
