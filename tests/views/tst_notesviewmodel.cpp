/*
 * Checks how a stored document becomes what the notes page shows: the line and text of a
 * recording, the order and identity of the rows, whether a note can be added, and the look of each
 * theme. The static functions and NotesLook are compared with tables and need no store. The other
 * tests save a document in a store of their own, give a NotesViewModel that store and the
 * document's id, and read its lists. The open rows are held by the view model and keyed by
 * recording id, apart from the document.
 */
#include "StoreRig.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "ui/theme/ThemeColors.h"
#include "views/map/notes/NotesLook.h"
#include "views/map/notes/NotesViewModel.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

// What the notes page shows of a document, and its rows' open state.
class TestNotesViewModel : public QObject {
    Q_OBJECT
private:
    // Builds a recording for the tables and documents below. Leaving isText out keeps it unset,
    // which is a different input from false, though both are shown as audio.
    static Recording recording(double duration, const QString &transcript,
                               std::optional<bool> isText = std::nullopt) {
        Recording r;
        r.duration = duration;
        r.transcript = transcript;
        r.isText = isText;
        return r;
    }

private slots:
    // For audio the meta line is minutes and seconds with the fraction dropped: 754.6 is 12 * 60 +
    // 34 and a rest, so 12:34 and not 12:35. For a typed note it is the number of words. The body
    // is the transcript as stored, or a placeholder when audio has none.
    void meta_data() {
        QTest::addColumn<Recording>("recording");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("body");
        QTest::newRow("audio shows its duration")
            << recording(754.6, QStringLiteral("said")) << QStringLiteral("12:34")
            << QStringLiteral("said");
        QTest::newRow("older audio without isText")
            << recording(5.9, QString()) << QStringLiteral("0:05")
            << QStringLiteral("Not transcribed yet.");
        QTest::newRow("audio marked not text") << recording(60, QStringLiteral("x"), false)
                                               << QStringLiteral("1:00") << QStringLiteral("x");
        // The duration of 90 is there to be ignored. Words are separated by runs of white space,
        // so the empty line between "two" and "three" adds no word.
        QTest::newRow("typed note counts words, never a duration")
            << recording(90, QStringLiteral("one two\n\nthree"), true)
            << QStringLiteral("Note · 3 words") << QStringLiteral("one two\n\nthree");
        QTest::newRow("typed note of one word")
            << recording(0, QStringLiteral("  hello "), true) << QStringLiteral("Note · 1 word")
            << QStringLiteral("  hello ");
        // A typed note keeps its own text even when it is blank; the "Not transcribed yet."
        // placeholder belongs to audio.
        QTest::newRow("typed note of spaces")
            << recording(0, QStringLiteral("   "), true) << QStringLiteral("Note · 0 words")
            << QStringLiteral("   ");
        // NaN has to be caught before the split into minutes and seconds, since converting it to
        // an integer is undefined in C++.
        QTest::newRow("duration not a number")
            << recording(std::numeric_limits<double>::quiet_NaN(), QString())
            << QStringLiteral("0:00") << QStringLiteral("Not transcribed yet.");
    }
    void meta() {
        // Inside this function the fetched value hides the helper of the same name, so recording
        // is the table's entry here.
        QFETCH(Recording, recording);
        QFETCH(QString, meta);
        QFETCH(QString, body);
        QCOMPARE(NotesViewModel::metaText(recording), meta);
        QCOMPARE(NotesViewModel::bodyText(recording), body);
    }

    // The list runs newest first; an open row stays open while another
    // recording is added, and a new page starts with every row closed.
    void rowsFollowTheDocument() {
        // Declared before the view models, which are given a plain pointer to its store, so the
        // store is destroyed after them.
        StoreRig rig;
        MindMapDocument d;
        d.recordings = {recording(10, QStringLiteral("first")),
                        recording(0, QStringLiteral("second"), true)};
        d.note.overview = QStringLiteral("Overview");
        d.note.sections = {NoteSection{QStringLiteral("Timeline"), {QStringLiteral("July")}}};
        d.note.actionItems = {QStringLiteral("Call Lena")};
        rig.store->save(d);

        NotesViewModel notes;
        notes.setStore(rig.store.get());
        notes.setMapId(DocumentCoding::uuidText(d.id));
        QCOMPARE(notes.overview(), QStringLiteral("Overview"));
        QCOMPARE(notes.sections().size(), 1);
        // Sections and recordings reach the page as lists of maps, so their fields are read by
        // key; a renamed key would give an empty value here, not a compile error.
        QCOMPARE(notes.sections().first().toMap().value(QStringLiteral("heading")).toString(),
                 QStringLiteral("Timeline"));
        QCOMPARE(notes.actionItems(), QStringList{QStringLiteral("Call Lena")});

        QVariantList rows = notes.recordings();
        QCOMPARE(rows.size(), 2);
        // The recording added last is row 0, so the document's first recording is row 1.
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("body")).toString(),
                 QStringLiteral("second"));
        QVERIFY(!rows.at(0).toMap().value(QStringLiteral("date")).toString().isEmpty());
        const QString firstId = rows.at(1).toMap().value(QStringLiteral("id")).toString();
        QCOMPARE(firstId, DocumentCoding::uuidText(d.recordings.first().id));

        // Opens the older row by its id. When the third recording is saved that row moves from
        // index 1 to 2, so a state kept by index would then point to another recording.
        notes.toggleExpanded(firstId);
        d.recordings.append(recording(20, QStringLiteral("third")));
        rig.store->save(d);
        // The list fetched before is a copy and does not change, so it is read again. The view
        // model itself has followed the save without a new setMapId().
        rows = notes.recordings();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(notes.expandedIds(), QStringList{firstId});
        notes.toggleExpanded(firstId);
        QVERIFY(notes.expandedIds().isEmpty());

        // Leaves the row open in the first view model; otherwise the second one's empty list would
        // prove nothing. Both have the same store and document, so the open state is shown to
        // belong to the view model alone.
        notes.toggleExpanded(firstId);
        NotesViewModel again;
        again.setStore(rig.store.get());
        again.setMapId(DocumentCoding::uuidText(d.id));
        QVERIFY(again.expandedIds().isEmpty());
    }

    // Adding is blocked while a recording is being transcribed or summarized. A failed state
    // allows it again, so a failure does not lock the document.
    void addNoteFollowsTheState_data() {
        QTest::addColumn<ProcessingState>("state");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("idle") << ProcessingState::idle() << true;
        QTest::newRow("transcribing") << ProcessingState::transcribing() << false;
        QTest::newRow("summarizing") << ProcessingState::summarizing() << false;
        QTest::newRow("failed") << ProcessingState::failed(QStringLiteral("x")) << true;
    }
    void addNoteFollowsTheState() {
        QFETCH(ProcessingState, state);
        QFETCH(bool, enabled);
        StoreRig rig;
        MindMapDocument d;
        // The state is set on the document before it is saved, so the view model gets it through
        // the store like the rest of the content.
        d.state = state;
        rig.store->save(d);
        NotesViewModel notes;
        notes.setStore(rig.store.get());
        notes.setMapId(DocumentCoding::uuidText(d.id));
        QCOMPARE(notes.addNoteEnabled(), enabled);
    }

    // Markers take the branch swatch's text colour in the modern theme and
    // its fill in the vintage theme, and repeat with the palette.
    void markerColours_data() {
        // The index is the marker's place in the list. The modern palette wraps after seven
        // colours, so index 7 gives the colour of index 0.
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("vintage 0 red")
            << AppTheme::Vintage << 0 << ThemeColors::red(AppTheme::Vintage);
        QTest::newRow("vintage 4 blue")
            << AppTheme::Vintage << 4 << ThemeColors::blue(AppTheme::Vintage);
        QTest::newRow("vintage 5 yellow")
            << AppTheme::Vintage << 5 << ThemeColors::yellow(AppTheme::Vintage);
        // The modern rows spell the text colour out in numbers, while the vintage rows take the
        // fill from ThemeColors.
        QTest::newRow("modern 4 text") << AppTheme::Modern << 4 << QColor(137, 75, 0);
        QTest::newRow("modern 7 repeats 0") << AppTheme::Modern << 7 << QColor(25, 60, 184);
    }
    void markerColours() {
        QFETCH(AppTheme, theme);
        QFETCH(int, index);
        QFETCH(QColor, colour);
        QCOMPARE(NotesViewModel::markerColor(theme, index), colour);
    }

    // The eight measures share one type and are matched to the columns by position, so two values
    // swapped in a row would still compile. Keep the order here the same as the addColumn calls.
    void looks_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<qreal>("divider");
        QTest::addColumn<qreal>("overview");
        QTest::addColumn<qreal>("marker");
        QTest::addColumn<qreal>("nextStepsRadius");
        QTest::addColumn<qreal>("nextStepsWidth");
        QTest::addColumn<qreal>("checkRadius");
        QTest::addColumn<qreal>("checkWidth");
        QTest::addColumn<qreal>("tracking");
        QTest::newRow("modern") << AppTheme::Modern << 1.0 << 1.0 << 4.0 << 10.0 << 1.0 << 3.0
                                << 1.0 << 0.0;
        // The vintage theme has square corners, so its radii are 0, along with thicker lines and
        // spaced headings; the modern one has rounded corners and thin lines.
        QTest::newRow("vintage") << AppTheme::Vintage << 3.0 << 3.0 << 0.0 << 0.0 << 2.0 << 0.0
                                 << 2.0 << 2.0;
    }
    void looks() {
        QFETCH(AppTheme, theme);
        QFETCH(qreal, divider);
        QFETCH(qreal, overview);
        QFETCH(qreal, marker);
        QFETCH(qreal, nextStepsRadius);
        QFETCH(qreal, nextStepsWidth);
        QFETCH(qreal, checkRadius);
        QFETCH(qreal, checkWidth);
        QFETCH(qreal, tracking);
        // The look is a plain set of values chosen by theme alone, so the test needs neither a
        // store nor a view model.
        const NotesLook look = NotesLook::forTheme(theme);
        QCOMPARE(look.listDividerHeight, divider);
        QCOMPARE(look.overviewLineWidth, overview);
        QCOMPARE(look.markerRadius, marker);
        QCOMPARE(look.nextStepsRadius, nextStepsRadius);
        QCOMPARE(look.nextStepsOutlineWidth, nextStepsWidth);
        QCOMPARE(look.checkRadius, checkRadius);
        QCOMPARE(look.checkOutlineWidth, checkWidth);
        QCOMPARE(look.headingTracking, tracking);
    }
};

QUILLORY_TEST_MAIN(TestNotesViewModel)
#include "tst_notesviewmodel.moc"
