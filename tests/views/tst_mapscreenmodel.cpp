/*
 * Exercises the map screen's model and the title editor by calling them directly, each test on a
 * store made for it alone. A test usually saves a document with put(), opens a model on its id
 * with open(), calls an action, and then reads the outcome from the store, from its processing
 * queue or from the model's signals. Several tests save a changed document, or move it to the
 * Trash, behind the open screen, because the model must act on what the store holds at that
 * moment. Functions ending in _data supply the rows for the test of the same name, which Qt Test
 * runs once per row.
 */
#include "FileContents.h"
#include "StoreRig.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "views/map/EditableTitleModel.h"
#include "views/map/MindMapDetailViewModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

// The map screen's model on a store of its own: what it shows for the
// document the store holds now, and what its actions do, each looking the
// document up at the moment it acts.
namespace {

// A finished map with one transcribed recording. That recording's id is in builtRecordingIds, so
// it counts as part of the map; tests that need a later addition append a second recording and
// leave its id out of the list.
MindMapDocument built(const QString &title = QStringLiteral("Launch plan")) {
    MindMapDocument d;
    d.title = title;
    Recording r;
    r.transcript = QStringLiteral("we talked");
    r.duration = 30;
    d.recordings = {r};
    d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, title}};
    d.builtRecordingIds = QList<QUuid>{r.id};
    return d;
}

// Works on a copy, so the caller's document keeps its state. The copy keeps the same id, and
// saving it therefore replaces the stored document instead of adding one.
MindMapDocument withState(MindMapDocument d, const ProcessingState &state) {
    d.state = state;
    return d;
}

} // namespace

// The tests share two members, which init() and cleanup() renew around each run. The screen stays
// null until a test calls open(); the two title tests leave it null and use an EditableTitleModel
// instead.
class TestMapScreenModel : public QObject {
    Q_OBJECT
private:
    // Declared before the screen so that it is also destroyed after it: the screen is given a
    // plain pointer to the rig's store.
    std::unique_ptr<StoreRig> rig;
    std::unique_ptr<MindMapDetailViewModel> screen;

    // Valid only between init() and cleanup(), while the rig exists.
    MindMapStore &store() { return *rig->store; }
    // Returns the id as text, the form that setMapId() takes and that trash() parses back into a
    // QUuid.
    QString put(const MindMapDocument &d) {
        store().save(d);
        return DocumentCoding::uuidText(d.id);
    }
    // Replaces the model with a new one, so signal spies have to be made after this call; a spy on
    // the previous model would hear nothing from this one.
    void open(const QString &id) {
        screen = std::make_unique<MindMapDetailViewModel>();
        screen->setStore(rig->store.get());
        screen->setMapId(id);
    }
    // Stamps the deletion time and saves, after which findMap() no longer returns the document
    // though findDocument() still does. The id must name a document that is still live, because
    // the lookup's result is dereferenced at once.
    void trash(const QString &id) {
        MindMapDocument d = *store().findMap(QUuid(id));
        d.deletedAt = QDateTime::currentDateTimeUtc();
        store().save(d);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // documents saved by another.
    void init() { rig = std::make_unique<StoreRig>(); }
    // The screen goes first because it points into the store that the rig owns.
    void cleanup() {
        screen.reset();
        rig.reset();
    }

    // Nothing is called on the screen between the saves, so the new status can only reach it by
    // way of the store.
    void followsTheStoresDocument() {
        const MindMapDocument d = built();
        open(put(d));
        QVERIFY(screen->live());
        QCOMPARE(screen->title(), QStringLiteral("Launch plan"));
        QCOMPARE(screen->content(), MindMapDetailViewModel::CanvasContent);
        QCOMPARE(screen->status(), MindMapDetailViewModel::NoStatus);

        QSignalSpy changed(screen.get(), &MindMapDetailViewModel::documentChanged);
        store().save(withState(d, ProcessingState::summarizing()));
        // Asks that the change is announced, not how often; one save may lead to several signals.
        QVERIFY(changed.count() > 0);
        QCOMPARE(screen->status(), MindMapDetailViewModel::ProgressStatus);
        QVERIFY(screen->processing());

        // The document is still in the store after this, so live() has to tell a document in the
        // Trash from one on the live list.
        trash(screen->mapId());
        QVERIFY(!screen->live());
    }

    void content_data() {
        QTest::addColumn<MindMapDocument>("doc");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("showsNote");
        // Neither document has nodes, which is what makes them never built. They differ in whether
        // some recording has a transcript.
        MindMapDocument unbuilt;
        Recording heard;
        heard.transcript = QStringLiteral("words");
        Recording silent;
        // The silent recording comes first on purpose: the note view must appear when a later
        // recording has a transcript, not only when the first one has.
        unbuilt.recordings = {silent, heard};
        MindMapDocument untranscribed;
        untranscribed.recordings = {silent};
        const QString noMap = QStringLiteral("No mind map yet.");
        const QString onItsWay = QStringLiteral("Your mind map is on its way.");
        // The placeholder text and the note flag are compared in this row too, although the canvas
        // is showing, so both must have a value whatever the content is.
        QTest::newRow("built, map tab")
            << built() << int(MindMapDetailViewModel::MapTab)
            << int(MindMapDetailViewModel::CanvasContent) << noMap << true;
        QTest::newRow("built, notes tab")
            << built() << int(MindMapDetailViewModel::NotesTab)
            << int(MindMapDetailViewModel::NotesContent) << noMap << true;
        QTest::newRow("never built, map tab")
            << unbuilt << int(MindMapDetailViewModel::MapTab)
            << int(MindMapDetailViewModel::PlaceholderContent) << noMap << true;
        // Choosing the notes tab is accepted, yet the content does not follow it, since a document
        // without a map has no notes page to show.
        QTest::newRow("never built, notes tab: still the placeholder")
            << unbuilt << int(MindMapDetailViewModel::NotesTab)
            << int(MindMapDetailViewModel::PlaceholderContent) << noMap << true;
        QTest::newRow("no transcript yet: no note view")
            << untranscribed << int(MindMapDetailViewModel::MapTab)
            << int(MindMapDetailViewModel::PlaceholderContent) << noMap << false;
        // The same document as in the failed row below, which does show the note view. Only the
        // state differs, so processing alone must hide the note view and change the text.
        QTest::newRow("processing: on its way, no note view even with transcripts")
            << withState(unbuilt, ProcessingState::transcribing())
            << int(MindMapDetailViewModel::NotesTab)
            << int(MindMapDetailViewModel::PlaceholderContent) << onItsWay << false;
        QTest::newRow("failed: no map yet, note view")
            << withState(unbuilt, ProcessingState::failed(QStringLiteral("x")))
            << int(MindMapDetailViewModel::MapTab)
            << int(MindMapDetailViewModel::PlaceholderContent) << noMap << true;
    }
    // Checks that a new screen starts on the map tab before choosing the row's tab. Content and
    // placeholder are read after that choice, as the content depends on both the tab and the
    // document.
    void content() {
        QFETCH(MindMapDocument, doc);
        QFETCH(int, tab);
        QFETCH(int, content);
        QFETCH(QString, placeholder);
        QFETCH(bool, showsNote);
        open(put(doc));
        QCOMPARE(screen->tab(), int(MindMapDetailViewModel::MapTab));
        screen->selectTab(tab);
        QCOMPARE(screen->tab(), tab);
        QCOMPARE(int(screen->content()), content);
        QCOMPARE(screen->placeholderText(), placeholder);
        QCOMPARE(screen->placeholderShowsNote(), showsNote);
    }

    // Add Note and Add New Recording do nothing while the document is
    // processed; the tabs and the way back stay usable.
    void processingDisablesTheAddActions() {
        // The map is already built, so only the transcribing state can be the reason why the add
        // actions are refused.
        open(put(withState(built(), ProcessingState::transcribing())));
        QSignalSpy idea(screen.get(), &MindMapDetailViewModel::addIdeaRequested);
        QSignalSpy back(screen.get(), &MindMapDetailViewModel::backRequested);
        // Calls the actions themselves, as a keyboard shortcut might, so the refusal has to lie in
        // the model and not merely in a disabled button.
        screen->requestAddNote();
        screen->requestAddRecording();
        QVERIFY(!screen->addingText());
        QCOMPARE(idea.count(), 0);
        screen->selectTab(MindMapDetailViewModel::NotesTab);
        QCOMPARE(screen->tab(), int(MindMapDetailViewModel::NotesTab));
        screen->goBack();
        QCOMPARE(back.count(), 1);
    }

    // While a dialog shows, the screen behind it takes no input.
    void dialogsBlockTheScreen() {
        // A failed document gives both retry and discard something to act on. When retry() does
        // nothing below, the open dialog is the cause and not the document's state.
        open(put(withState(built(), ProcessingState::failed(QStringLiteral("x")))));
        QSignalSpy idea(screen.get(), &MindMapDetailViewModel::addIdeaRequested);
        QSignalSpy back(screen.get(), &MindMapDetailViewModel::backRequested);
        screen->requestDiscard();
        QCOMPARE(screen->overlay(), MindMapDetailViewModel::DiscardOverlay);
        QVERIFY(!screen->screenEnabled());
        screen->goBack();
        screen->requestAddRecording();
        screen->requestAddNote();
        screen->selectTab(MindMapDetailViewModel::NotesTab);
        screen->retry();
        QCOMPARE(back.count(), 0);
        QCOMPARE(idea.count(), 0);
        QVERIFY(!screen->addingText());
        QCOMPARE(screen->tab(), int(MindMapDetailViewModel::MapTab));
        // An empty queue shows that the retry() made behind the dialog was dropped, not held back
        // until the dialog closes.
        QVERIFY(store().processing()->queue().isEmpty());
        screen->cancelDiscard();
        QVERIFY(screen->screenEnabled());

        // The add note dialog opens only because cancelDiscard() has given the screen back; the
        // same call was ignored while the discard dialog showed.
        screen->requestAddNote();
        QCOMPARE(screen->overlay(), MindMapDetailViewModel::AddNoteOverlay);
        screen->cancelAddNote();
        QCOMPARE(screen->overlay(), MindMapDetailViewModel::NoOverlay);
        QCOMPARE(store().findMap(QUuid(screen->mapId()))->recordings.size(), 1);
    }

    // A typed note becomes a second recording marked as text, with the outer white space removed.
    // The test checks that processing has begun and does not wait for it to end.
    void addNoteFilesTheTextAndQueues() {
        open(put(built()));
        screen->requestAddNote();
        QVERIFY(screen->addingText());
        screen->addNote(QStringLiteral("  Ask about the venue  \n"));
        QVERIFY(!screen->addingText());
        const MindMapDocument d = *store().findMap(QUuid(screen->mapId()));
        QCOMPARE(d.recordings.size(), 2);
        QCOMPARE(d.recordings.last().transcript, QStringLiteral("Ask about the venue"));
        QCOMPARE(d.recordings.last().isText, std::optional<bool>(true));
        QVERIFY(store().processing()->isBusy());
        // The file must exist as soon as addNote() has returned; nothing here waits for a delayed
        // write.
        QVERIFY(QFile::exists(store().documentPath(d.id)));
    }

    // The text is empty once trimmed, so nothing is filed or queued. The dialog closes all the
    // same.
    void blankNoteAddsNothing() {
        open(put(built()));
        screen->requestAddNote();
        screen->addNote(QStringLiteral(" \n\t "));
        QVERIFY(!screen->addingText());
        QCOMPARE(store().findMap(QUuid(screen->mapId()))->recordings.size(), 1);
        QVERIFY(!store().processing()->isBusy());
    }

    // The document went to the Trash while the dialog was open: the note is
    // not filed anywhere.
    void noteForADocumentThatLeft() {
        open(put(built()));
        screen->requestAddNote();
        trash(screen->mapId());
        screen->addNote(QStringLiteral("late words"));
        // Uses findDocument() because findMap() does not return a document in the Trash. The count
        // of one shows the late note was not added to it.
        QCOMPARE(store().findDocument(QUuid(screen->mapId()))->recordings.size(), 1);
        // No live map exists either, so the note has neither brought the old document back nor
        // started a new one.
        QCOMPARE(store().maps().size(), 0);
        QVERIFY(!store().processing()->isBusy());
    }

    // The plain case beside retryReadsTheDocumentNow(): the document is still live and still
    // failed when retry() runs, so it is queued.
    void retryQueuesTheFailedDocument() {
        open(put(withState(built(), ProcessingState::failed(QStringLiteral("Offline.")))));
        screen->retry();
        QVERIFY(store().processing()->isBusy());
    }

    // Each action looks the document up when it acts: one that has left the
    // store, or has meanwhile been rebuilt, is not queued.
    void retryReadsTheDocumentNow_data() {
        QTest::addColumn<bool>("trashed");
        QTest::newRow("moved to the Trash meanwhile") << true;
        QTest::newRow("rebuilt meanwhile") << false;
    }
    // The screen opens on a failed document, where retry() would work, and the store then changes
    // beneath it. In one row the document leaves the live list; in the other it stays but is idle,
    // with nothing left to retry.
    void retryReadsTheDocumentNow() {
        QFETCH(bool, trashed);
        const MindMapDocument d =
            withState(built(), ProcessingState::failed(QStringLiteral("Offline.")));
        open(put(d));
        if (trashed)
            trash(screen->mapId());
        else
            store().save(withState(d, ProcessingState::idle()));
        screen->retry();
        QVERIFY(!store().processing()->isBusy());
        // Opening the settings looks the document up as well, so for one in the Trash it asks for
        // nothing. Only that row checks this.
        if (trashed) {
            QSignalSpy settings(screen.get(), &MindMapDetailViewModel::settingsRequested);
            screen->openSettings();
            QCOMPARE(settings.size(), 0);
        }
    }

    void settingsButtonAsksForSettings() {
        open(put(withState(built(), ProcessingState::failed(QStringLiteral("No key.")))));
        QSignalSpy settings(screen.get(), &MindMapDetailViewModel::settingsRequested);
        screen->openSettings();
        QCOMPARE(settings.size(), 1);
    }

    // With no map to fall back on, discarding takes the whole document: it moves to the Trash,
    // where findDocument() still finds it, and the screen asks to be left.
    void discardNeverBuiltGoesToTheTrash() {
        MindMapDocument d;
        Recording r;
        r.audioFileName = QStringLiteral("kept.m4a");
        d.recordings = {r};
        d.state = ProcessingState::failed(RecordingIntake::unbuiltRecordingMessage);
        open(put(d));
        QCOMPARE(screen->discardTitle(), QStringLiteral("Discard Quillory"));
        QSignalSpy back(screen.get(), &MindMapDetailViewModel::backRequested);
        screen->requestDiscard();
        screen->confirmDiscard();
        QVERIFY(!screen->confirmingDiscard());
        QCOMPARE(back.count(), 1);
        QVERIFY(!store().findMap(d.id));
        QVERIFY(store().findDocument(d.id)->deletedAt.has_value());
    }

    // Only the recordings outside builtRecordingIds are discarded. Here two recordings less one
    // addition leave one, the state returns to idle and the nodes stay as they were.
    void discardAdditionKeepsTheMap() {
        MindMapDocument d = built();
        Recording added;
        added.isText = true;
        added.transcript = QStringLiteral("note");
        d.recordings.append(added);
        d.state = ProcessingState::failed(QStringLiteral("Offline."));
        open(put(d));
        QCOMPARE(screen->discardHeading(), QStringLiteral("Discard 1 note?"));
        QSignalSpy back(screen.get(), &MindMapDetailViewModel::backRequested);
        screen->requestDiscard();
        screen->confirmDiscard();
        // The map is still there to look at, so the screen is not left, unlike after discarding a
        // never-built document.
        QCOMPARE(back.count(), 0);
        const MindMapDocument after = *store().findMap(d.id);
        QCOMPARE(after.recordings.size(), 1);
        QCOMPARE(after.state, ProcessingState::idle());
        QCOMPARE(after.nodes, d.nodes);
        QCOMPARE(screen->status(), MindMapDetailViewModel::NoStatus);
    }

    // Confirming after the document started processing again, or was
    // rebuilt, changes nothing but closes the dialog.
    void discardReadsTheDocumentNow_data() {
        QTest::addColumn<int>("meanwhile");
        QTest::newRow("processing") << int(ProcessingState::Case::Summarizing);
        QTest::newRow("rebuilt") << int(ProcessingState::Case::Idle);
    }
    // The document is the same as in discardAdditionKeepsTheMap(), where confirming removes the
    // note. The added note is still missing from builtRecordingIds in both rows, so the state
    // saved meanwhile is what has to stop the removal.
    void discardReadsTheDocumentNow() {
        QFETCH(int, meanwhile);
        MindMapDocument d = built();
        Recording added;
        added.isText = true;
        added.transcript = QStringLiteral("queued note");
        d.recordings.append(added);
        d.state = ProcessingState::failed(QStringLiteral("Offline."));
        open(put(d));
        screen->requestDiscard();
        // This save falls between opening the dialog and confirming it. A model that kept the
        // document from requestDiscard() would still see the failed state and remove the note.
        store().save(withState(d, meanwhile == int(ProcessingState::Case::Idle)
                                      ? ProcessingState::idle()
                                      : ProcessingState::summarizing()));
        screen->confirmDiscard();
        QVERIFY(!screen->confirmingDiscard());
        QCOMPARE(store().findMap(d.id)->recordings.size(), 2);
    }

    void addIdeaAsksForTheRecordingScreen() {
        open(put(built()));
        QSignalSpy idea(screen.get(), &MindMapDetailViewModel::addIdeaRequested);
        screen->requestAddRecording();
        QCOMPARE(idea.count(), 1);
        // The same request after the document has gone to the Trash must be silent, so the count
        // below stays at one.
        trash(screen->mapId());
        screen->requestAddRecording();
        QCOMPARE(idea.count(), 1);
    }

    void headerLayout_data() {
        QTest::addColumn<qreal>("row");
        QTest::addColumn<qreal>("back");
        QTest::addColumn<qreal>("longGroup");
        QTest::addColumn<bool>("fits");
        // back + 18 + title 200 + 18 + group
        QTest::newRow("room to spare") << 1044.0 << 180.0 << 500.0 << true;
        // The boundary itself: 180 + 18 + 200 + 18 + 500 = 916, so the title gets exactly its
        // least width.
        QTest::newRow("exactly enough") << 916.0 << 180.0 << 500.0 << true;
        // At 915 the title would be left with 199, one less than its least width, so the long
        // actions no longer fit.
        QTest::newRow("one point short") << 915.0 << 180.0 << 500.0 << false;
    }
    void headerLayout() {
        QFETCH(qreal, row);
        QFETCH(qreal, back);
        QFETCH(qreal, longGroup);
        QFETCH(bool, fits);
        QCOMPARE(MindMapDetailViewModel::longActionsFit(row, back, longGroup), fits);
        const qreal title = MindMapDetailViewModel::titleWidth(row, back, longGroup);
        // Holds for the row that does not fit as well: the title never goes below 200, even when
        // the long group is too wide for it.
        QVERIFY(title >= 200);
        // When the long actions fit, the title takes the whole remainder. For a row of 1044 that
        // is 1044 - 180 - 500 - 36 = 328.
        if (fits)
            QCOMPARE(back + 18 + title + 18 + longGroup, row);
    }

    // Return or losing the focus saves through the store; Escape abandons,
    // and the focus loss that follows it saves nothing.
    void titleEditing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("locked");
        QTest::newRow("return saves trimmed")
            << QStringLiteral("  Q3 launch \n") << QStringLiteral("return")
            << QStringLiteral("Q3 launch") << true;
        QTest::newRow("focus loss saves") << QStringLiteral("Venue ideas") << QStringLiteral("blur")
                                          << QStringLiteral("Venue ideas") << true;
        QTest::newRow("escape abandons")
            << QStringLiteral("Never saved") << QStringLiteral("escape")
            << QStringLiteral("Launch plan") << false;
        // An empty title is never saved, so the old one stays and the title is not locked.
        QTest::newRow("blank keeps the old title") << QStringLiteral("") << QStringLiteral("return")
                                                   << QStringLiteral("Launch plan") << false;
        QTest::newRow("white space keeps the old title")
            << QStringLiteral(" \t\n ") << QStringLiteral("blur") << QStringLiteral("Launch plan")
            << false;
        // The text equals the old title once trimmed, and only a real change locks the title.
        QTest::newRow("unchanged does not lock")
            << QStringLiteral(" Launch plan ") << QStringLiteral("return")
            << QStringLiteral("Launch plan") << false;
    }
    // Uses the title editor without the screen model. The built document has no lock set, so a
    // lock found afterwards comes from this edit.
    void titleEditing() {
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(QString, title);
        QFETCH(bool, locked);
        const MindMapDocument d = built();
        put(d);
        EditableTitleModel editor;
        editor.setStore(rig->store.get());
        editor.setMapId(DocumentCoding::uuidText(d.id));
        editor.beginEditing();
        QVERIFY(editor.editing());
        // Editing starts from the stored title, not from an empty field.
        QCOMPARE(editor.text(), QStringLiteral("Launch plan"));
        editor.setText(typed);
        if (ending == QLatin1String("return")) {
            editor.commitTitle();
        } else if (ending == QLatin1String("blur")) {
            editor.focusChanged(false);
        } else {
            // The order matters: cancelling ends the edit first, so the focus loss that follows
            // finds nothing to save. The other way round, the focus loss would commit the typed
            // text.
            editor.cancelEditing();
            editor.focusChanged(false);
        }
        QVERIFY(!editor.editing());
        const MindMapDocument after = *store().findMap(d.id);
        QCOMPARE(after.title, title);
        QCOMPARE(after.titleLocked.value_or(false), locked);
        QCOMPARE(editor.title(), title);
        // The document's file holds what the store holds.
        QCOMPARE(DocumentCoding::decodeDocument(contents(store().documentPath(d.id)))->title,
                 title);
    }

    // The document goes to the Trash after the text was typed and before it is committed. The
    // stored title must stay, and the editor shows an empty title because it no longer has a live
    // document.
    void renameOfADocumentThatLeft() {
        const MindMapDocument d = built();
        put(d);
        EditableTitleModel editor;
        editor.setStore(rig->store.get());
        editor.setMapId(DocumentCoding::uuidText(d.id));
        editor.beginEditing();
        editor.setText(QStringLiteral("Too late"));
        trash(DocumentCoding::uuidText(d.id));
        editor.commitTitle();
        QCOMPARE(store().findDocument(d.id)->title, QStringLiteral("Launch plan"));
        QCOMPARE(editor.title(), QString());
    }
};

// The class is declared with Q_OBJECT in a source file, so the generated moc code has to be
// included after it, as the next line does.
QUILLORY_TEST_MAIN(TestMapScreenModel)
#include "tst_mapscreenmodel.moc"
