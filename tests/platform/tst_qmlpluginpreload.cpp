/*
 * Checks how QML plugin libraries are found from a module's qmldir and opened before an engine
 * asks for them. The first test writes small qmldir files into a temporary import folder and
 * compares the paths returned. The second uses a real Qt module and must look for the open plugin
 * before it creates an engine, because importing the module would open the plugin anyway.
 */
#include "TestMain.h"
#include "platform/windowing/QmlPluginPreload.h"

#include <QDir>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>

class TestQmlPluginPreload : public QObject {
    Q_OBJECT

private slots:
    // The plugin files a module's qmldir names, as the QML engine finds
    // them: only "plugin" lines count, optional or not, with their own
    // folder when they give one.
    void pluginFilesFromTheQmldir_data() {
        QTest::addColumn<QByteArray>("qmldir");
        QTest::addColumn<QStringList>("files"); // from the module's folder
        QTest::newRow("plugin") << QByteArray("module My.Module\nplugin myplugin\n")
                                << QStringList{QStringLiteral("libmyplugin.so")};
        QTest::newRow("optional plugin")
            << QByteArray("module My.Module\noptional plugin myplugin\ndesignersupported\n")
            << QStringList{QStringLiteral("libmyplugin.so")};
        // The folder is relative to the module's own: from My/Module, ../lib leads to My/lib once
        // the path is cleaned.
        QTest::newRow("in a folder of its own")
            << QByteArray("plugin myplugin ../lib\n")
            << QStringList{QStringLiteral("../lib/libmyplugin.so")};
        // Leading spaces, a tab as separator, trailing spaces and a carriage return must all stay
        // out of the file name.
        QTest::newRow("tabs and spaces") << QByteArray("  plugin\tmyplugin  \r\n")
                                         << QStringList{QStringLiteral("libmyplugin.so")};
        // These lines contain "plugin" inside other words, which must not count as the keyword.
        QTest::newRow("no plugin") << QByteArray("module My.Module\ntypeinfo plugins.qmltypes\n"
                                                 "classname MyPlugin\nimport QtQuick auto\n")
                                   << QStringList();
    }
    void pluginFilesFromTheQmldir() {
        QFETCH(QByteArray, qmldir);
        QFETCH(QStringList, files);
        QTemporaryDir imports;
        const QString folder = imports.filePath(QStringLiteral("My/Module"));
        // The dots of My.Module become folders. No library is created in them, so the paths have
        // to come from the qmldir text alone.
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/qmldir"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(qmldir);
        // Closing writes out the buffered text before pluginFiles() reads the file.
        file.close();
        QStringList expected;
        for (const QString &name : files)
            expected.append(QDir::cleanPath(folder + QLatin1Char('/') + name));
        QCOMPARE(QmlPluginPreload::pluginFiles(QStringLiteral("My.Module"), imports.path()),
                 expected);
        QCOMPARE(QmlPluginPreload::pluginFiles(QStringLiteral("No.Such.Module"), imports.path()),
                 QStringList());
    }

    // A module of Qt's own, opened ahead: its plugin is open, and the engine
    // imports the module with it.
    void theEngineImportsWithThePreloadedPlugin() {
        const QString module = QStringLiteral("QtQuick.Layouts");
        const QStringList files =
            QmlPluginPreload::pluginFiles(module, QLibraryInfo::path(QLibraryInfo::QmlImportsPath));
        // Guards constFirst() below, which must not be called on an empty list.
        QCOMPARE(files.size(), 1);
        // Declared before the engine, so it is destroyed after it.
        const QmlPluginPreload preload({module});
        // This temporary loader does not call load() itself, so it reports true only if the
        // library is already open in the process.
        QVERIFY(QPluginLoader(files.constFirst()).isLoaded());

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Layouts\n"
                          "RowLayout { Item { Layout.preferredWidth: 30 } }",
                          QUrl());
        std::unique_ptr<QObject> layout(component.create());
        // create() gives null when the import or the QML fails, and the component's error then
        // says why.
        QVERIFY2(layout, qPrintable(component.errorString()));
        // The layout takes its implicit width from the attached property of its single item, so 30
        // shows that the module's types work, not merely that the import was accepted.
        QCOMPARE(layout->property("implicitWidth").toReal(), 30.0);
    }
};

QUILLORY_TEST_MAIN(TestQmlPluginPreload)
#include "tst_qmlpluginpreload.moc"
