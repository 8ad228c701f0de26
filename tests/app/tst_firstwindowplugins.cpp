#include "TestMain.h"
#include "app/QuilloryApp.h"
#include "platform/windowing/QmlPluginPreload.h"
#include "store/MindMapStore.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QQmlApplicationEngine>
#include <QSet>

namespace {

// The QML plugins this process has open, by their real paths.
QSet<QString> openQmlPlugins() {
    const QString imports =
        QFileInfo(QLibraryInfo::path(QLibraryInfo::QmlImportsPath)).canonicalFilePath() +
        QLatin1Char('/');
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QSet<QString> plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        const QString path = slash < 0 ? QString() : QString::fromUtf8(line.mid(slash));
        if (path.startsWith(imports) && path.endsWith(QLatin1String(".so")))
            plugins.insert(path);
    }
    return plugins;
}

} // namespace

// Start-up opens the plugins of the main window's QML modules before the
// graphics driver loads; a module the window comes to import without its
// plugin on that list would be opened while the driver loads, and the first
// frame would wait for it.
class TestFirstWindowPlugins : public QObject {
    Q_OBJECT

private slots:
    void theWindowOpensNoPluginStartUpLeavesOut() {
        QSet<QString> listed;
        const QString imports = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
        for (const QString &module : QuilloryApp::firstWindowQmlModules()) {
            const QStringList files = QmlPluginPreload::pluginFiles(module, imports);
            QVERIFY2(!files.isEmpty(), qPrintable(module + QStringLiteral(" has no plugin")));
            for (const QString &file : files)
                listed.insert(QFileInfo(file).canonicalFilePath());
        }
        QVERIFY(openQmlPlugins().isEmpty());

        QuilloryApp::startUp();
        // In both themes: the modern one rounds and clips what the vintage
        // one leaves square.
        for (const AppTheme theme : {AppTheme::Vintage, AppTheme::Modern}) {
            MindMapStore::shared().appearance()->setAppTheme(theme);
            QQmlApplicationEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/"));
            engine.load(QUrl(QStringLiteral("qrc:/Quillory/app/Main.qml")));
            QVERIFY(!engine.rootObjects().isEmpty());
            const QSet<QString> opened = openQmlPlugins();
            QVERIFY(!opened.isEmpty());
            for (const QString &plugin : opened)
                QVERIFY2(listed.contains(plugin),
                         qPrintable(plugin + QStringLiteral(" is not listed")));
        }
    }
};

QUILLORY_TEST_MAIN(TestFirstWindowPlugins)
#include "tst_firstwindowplugins.moc"
