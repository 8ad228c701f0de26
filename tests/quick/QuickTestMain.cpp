#include "TestMain.h"
#include "ui/theme/FontService.h"
#include "ui/theme/SceneDrawing.h"

#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QtQuickTest>

// Runs tests/quick/tst_*.qml against the application's QML module, in a
// private data and config folder, with the bundled fonts registered and the
// fixture documents of tests/fixtures/canvas in the store.
class QuickSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        FontService::shared().registerFonts();
        FontService::useDesktopTextRendering();
        SceneDrawing::drawWithoutDepthOrStencil();
        const QDir fixtures(QStringLiteral(QUILLORY_FIXTURES "/canvas/Quillory/Maps"));
        const QString maps = DataFolder::path() + QStringLiteral("/Maps");
        QDir().mkpath(maps);
        for (const QString &name : fixtures.entryList({QStringLiteral("*.json")}, QDir::Files))
            QFile::copy(fixtures.filePath(name), maps + QLatin1Char('/') + name);
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

private:
    TestSandbox m_sandbox;
};

QUICK_TEST_MAIN_WITH_SETUP(quick, QuickSetup)
#include "QuickTestMain.moc"
