#include "TestMain.h"
#include "app/theme/FontService.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuilloryPlugin)

// Runs tests/quick/tst_*.qml against the application's QML module, in a
// private data and config folder, with the bundled fonts registered.
class QuickSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { FontService::shared().registerFonts(); }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

private:
    TestSandbox m_sandbox;
};

QUICK_TEST_MAIN_WITH_SETUP(quick, QuickSetup)
#include "QuickTestMain.moc"
