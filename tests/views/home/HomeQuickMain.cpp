#include "ScriptedServices.h"
#include "TestMain.h"
#include "store/MindMapStore.h"
#include "ui/theme/FontService.h"
#include "ui/theme/SceneDrawing.h"

#include <QQmlEngine>
#include <QtQuickTest>

// Runs the home screen's Qt Quick tests on the shared store in a private
// data folder, whose processing answers at once: a document's title becomes
// its transcripts, and each pass adds one branch more to its map, so a test
// can tell one pass from the next.
class HomeQuickSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        FontService::shared().registerFonts();
        FontService::useDesktopTextRendering();
        SceneDrawing::drawWithoutDepthOrStencil();
        m_services.instantTranscript = ScriptedServices::transcriptOf;
        m_services.instantDuration = [](const QString &) { return 2.0; };
        m_services.instantNote = [this](const MindMapDocument &document) {
            GeneratedNote note = ScriptedServices::noteFor(document);
            QStringList transcripts;
            for (const Recording &r : document.recordings)
                transcripts.append(r.transcript);
            note.title = transcripts.join(QStringLiteral(" + "));
            for (int i = 0; i < m_services.writings.size(); ++i)
                note.nodes.append(MapNode{QStringLiteral("b%1").arg(i), QStringLiteral("root"),
                                          QStringLiteral("Branch %1").arg(i)});
            return note;
        };
        MindMapStore::shared().processing()->setProcessingServices(m_services.services());
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

private:
    TestSandbox m_sandbox;
    ScriptedServices m_services;
};

QUICK_TEST_MAIN_WITH_SETUP(homequick, HomeQuickSetup)
#include "HomeQuickMain.moc"
