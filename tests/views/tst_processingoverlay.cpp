/*
 * Runs the processing overlay's model on a store whose note writer is scripted, so a job stays in
 * progress until the test resolves its writing or cancels it. Typed notes are queued, the first
 * writing request is awaited, and the model is then read while the queue stands still. The first
 * three tests talk to the model directly. The last one loads the panel in QML and clicks its
 * buttons, with the store's queue and document states as proof.
 */
#include "QmlViewRig.h"
#include "StoreRig.h"
#include "TestMain.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "views/recording/processing/ProcessingOverlayModel.h"

#include <QSignalSpy>

namespace {

// Compared as part of a whole ProcessingState, so it has to match the store's message to the
// letter.
const QString cancelled = QStringLiteral("Processing was cancelled. Retry to finish it.");

// A live document with one typed note, so its job goes straight to the
// note writer.
QUuid typedNote(MindMapStore &store, const QString &title) {
    // The title doubles as the transcript. The id exists as soon as the document is constructed,
    // so it can be returned after the save.
    MindMapDocument document;
    document.title = title;
    Recording note;
    note.transcript = title;
    note.isText = true;
    document.recordings.append(note);
    store.save(document);
    return document.id;
}

} // namespace

class TestProcessingOverlay : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. The engine choice written by one test would otherwise change the
    // explanation another test expects.
    void init() { UserDefaults::shared().clear(); }

    void rowsFollowTheRunAndTheTheme() {
        StoreRig rig;
        const QUuid a = typedNote(*rig.store, QStringLiteral("Alpha"));
        const QUuid b = typedNote(*rig.store, QStringLiteral("Beta"));
        const QUuid c = typedNote(*rig.store, QStringLiteral("Gamma"));
        for (const QUuid &id : {a, b, c})
            rig.store->processing()->enqueue(id);
        // Enqueuing returns before the writer is asked, hence the wait. One request for three
        // documents shows that jobs run one at a time.
        QTRY_COMPARE(rig.fake->writings.size(), 1);

        ProcessingOverlayModel model(rig.store.get());
        rig.store->appearance()->setAppTheme(AppTheme::Modern);
        QCOMPARE(model.title(), QStringLiteral("Processing"));
        QCOMPARE(model.counterText(), QStringLiteral("0 of 3 recordings done"));
        // Above zero with no recording done: the job in progress adds part of its own share, and a
        // finished job of three would make 33%.
        QCOMPARE(model.percentText(), QStringLiteral("16%"));
        QVERIFY(model.determinate());
        QCOMPARE(model.currentRow(), 0);
        // A copy of the rows at this moment, so it is fetched again after the theme changes.
        QVariantList rows = model.rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toMap().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Alpha"));
        QCOMPARE(rows[0].toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Building mind map\u2026"));
        QCOMPARE(rows[0].toMap().value(QStringLiteral("labelColor")).toString(),
                 QStringLiteral("ink"));
        QVERIFY(rows[0].toMap().value(QStringLiteral("current")).toBool());
        QCOMPARE(rows[1].toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Waiting"));

        // The vintage theme writes the short labels in upper case.
        rig.store->appearance()->setAppTheme(AppTheme::Vintage);
        QCOMPARE(model.title(), QStringLiteral("PROCESSING"));
        rows = model.rows();
        QCOMPARE(rows[1].toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("WAITING"));

        // A document removed meanwhile keeps its row as "Recording".
        rig.store->removeDocument(c);
        QCOMPARE(model.rows()[2].toMap().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Recording"));

        // The first job ends: the second becomes current.
        QSignalSpy currentRow(&model, &ProcessingOverlayModel::currentRowChanged);
        // Resolving the writing lets the first job finish. The next one starts from the event
        // loop, so the row is polled.
        rig.fake->writings[0].done.resolve(
            ScriptedServices::noteFor(rig.fake->writings[0].document));
        QTRY_COMPARE(model.currentRow(), 1);
        QVERIFY(currentRow.count() >= 1);
    }

    void explanationFollowsTheEngineSetting() {
        StoreRig rig;
        ProcessingOverlayModel model(rig.store.get());
        QSignalSpy changed(&model, &ProcessingOverlayModel::changed);
        QVERIFY(model.explanation().startsWith(QStringLiteral("Transcribing and building")));
        // No event loop runs between this line and the next check, so the model has to react to
        // the setting within the call.
        UserDefaults::shared().setValue(QStringLiteral("aiEngine"), QStringLiteral("claude"));
        QVERIFY(changed.count() >= 1);
        QVERIFY(model.explanation().contains(QStringLiteral("Claude builds each mind map")));
    }

    void importRowShowsWhileFilesAreCopied() {
        StoreRig rig;
        ProcessingOverlayModel model(rig.store.get());
        QVERIFY(!model.importing());
        // Only the number is set and no file is copied. With an empty queue there is nothing to
        // count yet, so the progress has no definite value.
        rig.store->processing()->setImportingFiles(3);
        QVERIFY(model.importing());
        QCOMPARE(model.importingTitle(), QStringLiteral("Importing 3 files\u2026"));
        QCOMPARE(model.counterText(), QStringLiteral("Getting ready\u2026"));
        QVERIFY(!model.determinate());
    }

    // The stop button, its confirmation and the store's cancellation,
    // clicked through the panel.
    void stopAfterConfirmationCancelsTheQueue() {
        StoreRig rig;
        const QUuid a = typedNote(*rig.store, QStringLiteral("Alpha"));
        const QUuid b = typedNote(*rig.store, QStringLiteral("Beta"));
        const QUuid c = typedNote(*rig.store, QStringLiteral("Gamma"));
        for (const QUuid &id : {a, b, c})
            rig.store->processing()->enqueue(id);
        QTRY_COMPARE(rig.fake->writings.size(), 1);

        QmlViewRig view("import QtQuick\nimport Quillory\nProcessingOverlay {}\n");
        QVERIFY(view.exposed);
        QVERIFY(view.root);
        auto *model = view.root->property("model").value<ProcessingOverlayModel *>();
        QVERIFY(model);
        // Ties the panel's own model to the rig's store, whose first job is already running, so
        // the clicks below act on this queue.
        model->setStore(rig.store.get());

        QVERIFY(view.find(QStringLiteral("explanation"))->isVisible());
        QVERIFY(!view.find(QStringLiteral("confirmation"))->isVisible());

        // A click on the dim layer changes nothing.
        QTest::mouseClick(&view.view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!model->confirmingCancel());

        QVERIFY(view.click(QStringLiteral("stopButton")));
        QTRY_VERIFY(view.find(QStringLiteral("confirmation"))->isVisible());
        QVERIFY(!view.find(QStringLiteral("explanation"))->isVisible());
        QVERIFY(!view.find(QStringLiteral("stopButton"))->isEnabled());

        // Keep Going closes the confirmation and stops nothing.
        QVERIFY(view.click(QStringLiteral("keepGoingButton")));
        QTRY_VERIFY(!view.find(QStringLiteral("confirmation"))->isVisible());
        // Two and not three: Alpha is the current job and has left the queue, while Beta and Gamma
        // still wait.
        QCOMPARE(rig.store->processing()->queue().size(), 2);

        QVERIFY(view.click(QStringLiteral("stopButton")));
        QTRY_VERIFY(view.find(QStringLiteral("confirmation"))->isVisible());
        QVERIFY(view.click(QStringLiteral("confirmStopButton")));
        QTRY_VERIFY(view.find(QStringLiteral("explanation"))->isVisible());

        // The waiting documents are failed as cancelled at once; the job in
        // progress ends as cancelled when it notices.
        QVERIFY(rig.store->processing()->queue().isEmpty());
        for (const QUuid &id : {b, c})
            QCOMPARE(rig.store->findMap(id)->state, ProcessingState::failed(cancelled));
        // Alpha's writing is never resolved, so only the cancellation can end this job.
        QTRY_VERIFY(!rig.store->processing()->isBusy());
        QCOMPARE(rig.store->findMap(a)->state, ProcessingState::failed(cancelled));
    }
};

// The include below brings in the meta-object code of the Q_OBJECT class defined in this source
// file, without which the test does not link.
QUILLORY_TEST_MAIN(TestProcessingOverlay)
#include "tst_processingoverlay.moc"
