#include "MainWindowRig.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"
#include "dev/ScreenStaging.h"
#include "model/Models.h"
#include "store/MindMapStore.h"
#include "store/ProcessingQueue.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The spinners a window shows.
void collectSpinners(QQuickItem *item, QList<QQuickItem *> &found) {
    if (!item->isVisible())
        return;
    if (QByteArray(item->metaObject()->className()).startsWith("Spinner_QMLTYPE"))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collectSpinners(child, found);
}

QList<int> spinnerHeads(const QList<QQuickItem *> &spinners) {
    QList<int> heads;
    for (const QQuickItem *spinner : spinners)
        heads.append(spinner->property("head").toInt());
    return heads;
}

} // namespace

// While the machine transcribes, a screen shows a spinner and nothing else
// moves: the window is drawn when the spinner steps, not at every refresh of
// the screen, which under software rendering costs the cores that the
// transcription the person waits for would use.
class TestWaitingFrames : public QObject {
    Q_OBJECT

    MainWindowRig m_rig;

    static void setBuiltDocumentState(const ProcessingState &state) {
        MindMapStore &store = MindMapStore::shared();
        std::optional<MindMapDocument> document =
            store.findMap(QUuid(MainWindowRig::builtDocument()));
        QVERIFY(document);
        document->state = state;
        QVERIFY(store.save(*document));
    }

private slots:
    void initTestCase() {
        QVERIFY(MainWindowRig::copyFixtures());
        QuilloryApp::startUp();
    }
    // The processing screen leaves its staged run in the shared store.
    void cleanup() {
        m_rig.close();
        ProcessingQueue *processing = MindMapStore::shared().processing();
        processing->setQueue({});
        processing->setCurrentJob(std::nullopt);
        processing->setBatch({});
        processing->setFinished({});
        setBuiltDocumentState(ProcessingState::idle());
    }

    // The processing panel over the home screen, and the map screen's
    // progress strip for a document being transcribed.
    void spinnersStepWithoutDrawingEveryFrame_data() {
        MainWindowRig::addThemedRoutes({"processing", "map:BUILT"});
    }
    void spinnersStepWithoutDrawingEveryFrame() {
        setBuiltDocumentState(ProcessingState::transcribing());
        QQuickWindow *window = m_rig.openRow();
        QVERIFY(window);
        QList<QQuickItem *> spinners;
        collectSpinners(window->contentItem(), spinners);
        QCOMPARE(spinners.size(), 1);

        int frames = 0;
        connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        const QList<int> before = spinnerHeads(spinners);
        QTest::qWait(1000);
        // Eight steps a second. A spinner turned every frame drew at least
        // 30 (unpaced, some hundreds); a slow host only draws fewer.
        QVERIFY2(frames <= 20, qPrintable(QStringLiteral("%1 frames in a second").arg(frames)));
        QTRY_VERIFY(spinnerHeads(spinners) != before);
    }

    // The processing panel over the map of the document it transcribes: the
    // panel's spinner and the progress strip's under it step in the same
    // frames rather than in a frame each.
    void spinnersShownTogetherStepTogether_data() { MainWindowRig::addThemedRoutes({"map:BUILT"}); }
    void spinnersShownTogetherStepTogether() {
        setBuiltDocumentState(ProcessingState::transcribing());
        QQuickWindow *window = m_rig.openRow();
        QVERIFY(window);
        ScreenStaging::stageProcessingRun(MindMapStore::shared());
        QTest::qWait(600);
        QList<QQuickItem *> spinners;
        collectSpinners(window->contentItem(), spinners);
        QCOMPARE(spinners.size(), 2);

        int frames = 0;
        connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        QTest::qWait(2000);
        // In step, 16 frames; each in its own, 32.
        QVERIFY2(frames <= 24, qPrintable(QStringLiteral("%1 frames in two seconds").arg(frames)));
    }
};

QUILLORY_TEST_MAIN(TestWaitingFrames)
#include "tst_waitingframes.moc"
