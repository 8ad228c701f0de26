#include "QmlViewRig.h"
#include "StoreRig.h"
#include "TestMain.h"
#include "app/ContentViewModel.h"
#include "capture/RecordingJournal.h"
#include "dev/ScreenStaging.h"
#include "store/MindMapStore.h"
#include "views/recording/processing/RecoveryPromptModel.h"

namespace {

const QString unbuilt = QStringLiteral("This recording hasn't been turned into a mind map yet.");

const QByteArray promptQml = "import QtQuick\nimport Quillory\n"
                             "RecoveryPrompt { property string resumed: \"\"\n"
                             "  onResume: id => resumed = id }\n";

// The prompt's row of the session, and a button of that row.
QQuickItem *rowOf(QmlViewRig &view, const QUuid &session) {
    const QString id = session.toString(QUuid::WithoutBraces).toUpper();
    for (QQuickItem *row : view.findAll(QStringLiteral("session")))
        if (row->property("sessionId").toString() == id)
            return row;
    return nullptr;
}

QQuickItem *buttonOf(QmlViewRig &view, const QUuid &session, const QString &button) {
    return QmlViewRig::findIn(rowOf(view, session), button);
}

RecoveryPromptModel *modelOf(QmlViewRig &view, MindMapStore &store) {
    auto *model = view.root->property("model").value<RecoveryPromptModel *>();
    model->setStore(&store);
    model->loadDurations();
    return model;
}

} // namespace

class TestRecoveryPrompt : public QObject {
    Q_OBJECT

private slots:
    void titleByCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << 1 << "Unfinished Recording Found";
        QTest::newRow("two") << 2 << "2 Unfinished Recordings Found";
        QTest::newRow("three") << 3 << "3 Unfinished Recordings Found";
    }

    void titleByCount() {
        QFETCH(int, count);
        QFETCH(QString, title);
        QCOMPARE(RecoveryPromptModel::titleText(count), title);
    }

    void recordedLength_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0:00 recorded";
        QTest::newRow("59.9 s is cut down") << 59.9 << "0:59 recorded";
        QTest::newRow("75 s") << 75.0 << "1:15 recorded";
        QTest::newRow("an hour has no hours") << 3600.0 << "60:00 recorded";
        QTest::newRow("75 minutes") << 4500.0 << "75:00 recorded";
        QTest::newRow("not a number") << std::nan("") << "0:00 recorded";
    }

    void recordedLength() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(RecoveryPromptModel::durationText(seconds), text);
    }

    void sessionTitleNamesALiveDocumentOnly() {
        StoreRig rig;
        MindMapDocument live;
        live.title = QStringLiteral("Garden");
        rig.store->save(live);
        MindMapDocument trashed;
        trashed.title = QStringLiteral("Old");
        trashed.deletedAt = QDateTime::currentDateTimeUtc();
        rig.store->save(trashed);

        RecordingSession session;
        QCOMPARE(RecoveryPromptModel::sessionTitle(*rig.store, session),
                 QStringLiteral("New mind map"));
        session.mapId = live.id;
        QCOMPARE(RecoveryPromptModel::sessionTitle(*rig.store, session),
                 QStringLiteral("New idea for \u201CGarden\u201D"));
        session.mapId = trashed.id;
        QCOMPARE(RecoveryPromptModel::sessionTitle(*rig.store, session),
                 QStringLiteral("New mind map"));
    }

    void rowsShowTheLengthOnceMeasured() {
        StoreRig rig;
        ScreenStaging::stageUnfinishedSessions(*rig.store);
        RecoveryPromptModel model(rig.store.get());
        rig.store->appearance()->setAppTheme(AppTheme::Modern);
        QCOMPARE(model.title(), QStringLiteral("2 Unfinished Recordings Found"));
        QCOMPARE(model.rows().size(), 2);
        QCOMPARE(model.rows()[0].toMap().value(QStringLiteral("durationText")).toString(),
                 QString());
        QVERIFY(!model.rows()[0].toMap().value(QStringLiteral("startText")).toString().isEmpty());

        model.loadDurations();
        QTRY_COMPARE(model.rows()[1].toMap().value(QStringLiteral("durationText")).toString(),
                     QStringLiteral("0:02 recorded"));
        QCOMPARE(model.rows()[0].toMap().value(QStringLiteral("durationText")).toString(),
                 QStringLiteral("0:04 recorded"));
        rig.store->appearance()->setAppTheme(AppTheme::Vintage);
        QCOMPARE(model.title(), QStringLiteral("2 UNFINISHED RECORDINGS FOUND"));
    }

    void buildMapFilesAndQueuesTheSession() {
        StoreRig rig;
        ScreenStaging::stageUnfinishedSessions(*rig.store);
        const RecordingSession first = rig.store->recordings()->unfinishedRecordings().constFirst();
        QmlViewRig view(promptQml);
        QVERIFY(view.exposed);
        modelOf(view, *rig.store);

        QCOMPARE(view.findAll(QStringLiteral("buildButton")).size(), 2);
        QVERIFY(view.click(buttonOf(view, first.id, QStringLiteral("buildButton"))));

        // The session leaves the list and the journal; its audio becomes a
        // new document, queued for building.
        QTRY_COMPARE(rig.store->recordings()->unfinishedRecordings().size(), 1);
        QVERIFY(rig.store->recordings()->unfinishedRecordings().constFirst().id != first.id);
        QTRY_COMPARE(rig.store->maps().size(), 1);
        const MindMapDocument built = rig.store->maps().constFirst();
        QCOMPARE(built.title, QStringLiteral("Untitled Quillory"));
        QCOMPARE(built.recordings.size(), 1);
        QVERIFY(rig.store->processing()->currentJob() == built.id ||
                rig.store->processing()->queue().contains(built.id));
        const QList<RecordingSession> journal =
            RecordingJournal::loadAll(rig.store->recordings()->journalDir());
        QCOMPARE(journal.size(), 1);
        QVERIFY(journal.constFirst().id != first.id);
    }

    void trashKeepsTheSessionInTheTrash() {
        StoreRig rig;
        ScreenStaging::stageUnfinishedSessions(*rig.store);
        QmlViewRig view(promptQml);
        QVERIFY(view.exposed);
        modelOf(view, *rig.store);
        const QUuid second = rig.store->recordings()->unfinishedRecordings().value(1).id;
        const QUuid first = rig.store->recordings()->unfinishedRecordings().value(0).id;

        QVERIFY(view.click(buttonOf(view, second, QStringLiteral("trashButton"))));
        QTRY_COMPARE(rig.store->recordings()->unfinishedRecordings().size(), 1);
        QTRY_COMPARE(rig.store->trash().size(), 1);
        const MindMapDocument kept = rig.store->trash().constFirst();
        QCOMPARE(kept.state, ProcessingState::failed(unbuilt));
        QCOMPARE(kept.recordings.size(), 1);
        QVERIFY(rig.store->maps().isEmpty());

        // The other row's buttons still work.
        QVERIFY(view.click(buttonOf(view, first, QStringLiteral("trashButton"))));
        QTRY_VERIFY(rig.store->recordings()->unfinishedRecordings().isEmpty());
        QTRY_COMPARE(rig.store->trash().size(), 2);
    }

    void resumeOnlyReportsTheSession() {
        StoreRig rig;
        ScreenStaging::stageUnfinishedSessions(*rig.store);
        const QUuid session = rig.store->recordings()->unfinishedRecordings().constFirst().id;
        const QString id = session.toString(QUuid::WithoutBraces).toUpper();
        QmlViewRig view(promptQml);
        QVERIFY(view.exposed);
        modelOf(view, *rig.store);

        QVERIFY(view.click(buttonOf(view, session, QStringLiteral("resumeButton"))));
        QTRY_COMPARE(view.root->property("resumed").toString(), id);
        QCOMPARE(rig.store->recordings()->unfinishedRecordings().size(), 2);
    }

    // Decide Later (the button or Escape) puts the prompt off for the rest
    // of the run: the root view shows no prompt, even after a recording.
    void decideLaterHidesThePromptUntilTheNextLaunch_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("Escape") << true;
    }

    void decideLaterHidesThePromptUntilTheNextLaunch() {
        QFETCH(bool, byKey);
        StoreRig rig;
        ScreenStaging::stageUnfinishedSessions(*rig.store);
        ContentViewModel root(rig.store.get());
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::Recovery);

        QmlViewRig view(promptQml);
        QVERIFY(view.exposed);
        modelOf(view, *rig.store);
        if (byKey)
            QTest::keyClick(&view.view, Qt::Key_Escape);
        else
            QVERIFY(view.click(QStringLiteral("decideLaterButton")));
        QTRY_VERIFY(rig.store->recordings()->recoveryPostponed());
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);
        root.startNewRecording();
        root.finishRecording(QString());
        QCOMPARE(root.overlay(), OverlaySlot::Overlay::None);
        QCOMPARE(rig.store->recordings()->unfinishedRecordings().size(), 2);

        // The next launch: a new store on the same folder offers them again.
        MindMapStore next(rig.store->baseDir());
        rig.sync->setStore(&next);
        QCOMPARE(next.recordings()->unfinishedRecordings().size(), 2);
        QVERIFY(!next.recordings()->recoveryPostponed());
        ContentViewModel nextRoot(&next);
        QCOMPARE(nextRoot.overlay(), OverlaySlot::Overlay::Recovery);
    }
};

QUILLORY_TEST_MAIN(TestRecoveryPrompt)
#include "tst_recoveryprompt.moc"
