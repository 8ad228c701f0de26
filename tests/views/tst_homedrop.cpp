/*
 * Sends synthetic drag events to a real Qt Quick window and checks what reaches the shared mind
 * map store. initTestCase puts scripted processing in place and loads the home view; drop() then
 * plays enter, move and drop on that window with files written by file(). The two tests share the
 * window and the store singleton and run in declaration order: the refusal test expects an empty
 * store, so it has to come before the one that adds a document.
 */
#include "ScriptedServices.h"
#include "TestMain.h"

#include "store/MindMapStore.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

// Files dragged onto the home screen from outside, delivered to its window
// as the platform delivers them.
class TestHomeDrop : public QObject {
    Q_OBJECT

    QQuickWindow *m_window = nullptr;
    // Found inside the scene that m_engine owns, like m_window, so both pointers hold only as long
    // as the engine.
    QQuickItem *m_highlight = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    ScriptedServices m_services;
    QTemporaryDir m_files;

    // A second call with the same name truncates and rewrites the file; an empty URL comes back if
    // it can't be opened.
    QUrl file(const QString &name) {
        QFile f(m_files.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("bytes of " + name.toUtf8());
        return QUrl::fromLocalFile(f.fileName());
    }

    // Drags the files over the screen, then drops them; whether the drop
    // was taken.
    bool drop(const QList<QUrl> &urls) {
        // sendEvent returns after delivery, so mime data and events on the stack outlive their use
        // here.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(500, 400);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &move);
        if (!m_highlight->isVisible())
            qWarning("no highlight while the files are over the screen");
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &dropped);
        // False also covers a taken drop that leaves the highlight showing, which is why the
        // refusal test checks the highlight on its own.
        return dropped.isAccepted() && m_highlight->isVisible() == false;
    }

private slots:
    void initTestCase() {
        // The dropped files hold plain text, not media, so transcript, duration and note come from
        // these functions.
        m_services.instantTranscript = ScriptedServices::transcriptOf;
        m_services.instantDuration = [](const QString &) { return 2.0; };
        m_services.instantNote = ScriptedServices::noteFor;
        MindMapStore::shared().processing()->setProcessingServices(m_services.services());
        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->loadData("import QtQuick\nimport QtQuick.Window\nimport Quillory\n"
                           "Window { width: 1100; height: 720; visible: true\n"
                           "  HomeView { anchors.fill: parent } }");
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_highlight = m_window->findChild<QQuickItem *>(QStringLiteral("dropHighlight"));
        QVERIFY(m_highlight);
    }

    void nonMediaIsRefused() {
        // A directory with a media suffix: the name alone must not be enough to take it.
        QDir().mkpath(m_files.filePath(QStringLiteral("folder.mp3")));
        QVERIFY(!drop({file(QStringLiteral("notes.txt")), file(QStringLiteral("readme")),
                       QUrl::fromLocalFile(m_files.filePath(QStringLiteral("folder.mp3")))}));
        QVERIFY(!m_highlight->isVisible());
        // Gives work queued on the event loop 50 ms to run, so a document added late would still
        // be counted.
        QTest::qWait(50);
        QCOMPARE(MindMapStore::shared().maps().size(), 0);
    }

    // Audio and movies go into one new document in drop order, the text
    // file is left out, and the document is queued and processed.
    void mediaBecomeOneDocument() {
        QVERIFY(drop({file(QStringLiteral("first.mp3")), file(QStringLiteral("notes.txt")),
                      file(QStringLiteral("second.mov"))}));
        MindMapStore &store = MindMapStore::shared();
        QTRY_COMPARE(store.maps().size(), 1);
        // Queued: the queue writes its note from both files.
        QTRY_VERIFY(!store.maps().first().nodes.isEmpty());
        const QList<Recording> recordings = store.maps().first().recordings;
        QCOMPARE(recordings.size(), 2);
        QCOMPARE(QFileInfo(recordings.at(0).audioFileName).suffix(),
                 QString(QStringLiteral("mp3")));
        QCOMPARE(QFileInfo(recordings.at(1).audioFileName).suffix(),
                 QString(QStringLiteral("mov")));
    }
};

QUILLORY_TEST_MAIN(TestHomeDrop)
#include "tst_homedrop.moc"
