/*
 * Table-driven checks of what a map's document makes the screen say: its status text, colour and
 * buttons, and the wording for discarding unfinished material. Small builders make audio and note
 * recordings and a document whose first few recordings count as built. Each data method fills rows
 * of input and expected values, and Qt Test runs the method of the same name without the _data
 * suffix once per row. Both subjects are computed purely from the document passed in, so the rows
 * share no state and their order does not matter.
 */
#include "TestMain.h"
#include "store/MindMapStore.h"
#include "views/map/DiscardConfirmation.h"
#include "views/map/MapStatus.h"

#include <QTest>

// The map screen's status area and discard confirmation for a document.
namespace {

// Leaves isText unset, which is what makes the subject wording count it as a recording and not as
// a note.
Recording audio() {
    Recording r;
    r.audioFileName = QStringLiteral("a.m4a");
    r.duration = 12;
    return r;
}

Recording note() {
    Recording r;
    r.isText = true;
    r.transcript = QStringLiteral("typed");
    return r;
}

// A document built from its first `built` recordings (none: never built).
MindMapDocument document(const QList<Recording> &recordings, int built,
                         const ProcessingState &state) {
    // A negative count leaves both nodes and builtRecordingIds untouched, which the rows use for a
    // map that was never built. Zero or more sets both together, so a document never has a root
    // node without a list of built ids.
    MindMapDocument d;
    d.recordings = recordings;
    d.state = state;
    if (built >= 0) {
        d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Root")}};
        // Stays empty for a count of 0, yet is still assigned below, so the document then has a
        // list that names nothing, which differs from having no list. The count must not exceed
        // the number of recordings, because at() requires a valid index.
        QList<QUuid> ids;
        for (int i = 0; i < built; ++i)
            ids.append(recordings.at(i).id);
        d.builtRecordingIds = ids;
    }
    return d;
}

} // namespace

class TestMapStatus : public QObject {
    Q_OBJECT
private slots:
    // Values are streamed into each row in the order of these columns and with exactly these
    // types, so a new column means extending every row. The enum is stored as an int, hence the
    // casts in the rows.
    void status_data() {
        QTest::addColumn<MindMapDocument>("doc");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blue");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("retry");
        QTest::addColumn<QString>("discardHelp");
        const QString kept = RecordingIntake::unbuiltRecordingMessage;
        const QString neverBuilt = QStringLiteral("Move this unfinished mind map to the Trash");
        const QString addition =
            QStringLiteral("Remove what was added since the map was last built");

        QTest::newRow("idle shows nothing")
            << document({audio()}, 1, ProcessingState::idle()) << int(MapStatus::Kind::None)
            << QString() << false << false << QString() << QString();
        // The second recording is not among the built ids, but the idle state alone decides that
        // nothing is shown.
        QTest::newRow("idle with unbuilt recordings still shows nothing")
            << document({audio(), audio()}, 1, ProcessingState::idle())
            << int(MapStatus::Kind::None) << QString() << false << false << QString() << QString();
        QTest::newRow("transcribing")
            << document({audio()}, -1, ProcessingState::transcribing())
            << int(MapStatus::Kind::Progress) << QStringLiteral("Transcribing your recording…")
            << false << false << QString() << QString();
        QTest::newRow("summarizing")
            << document({audio()}, -1, ProcessingState::summarizing())
            << int(MapStatus::Kind::Progress)
            << QStringLiteral("Writing the note and building the mind map…") << false << false
            << QString() << QString();
        // The failure text equals the intake's own message, which turns the banner blue, offers a
        // build instead of a retry and hides Settings. With no build yet, discarding concerns the
        // whole map.
        QTest::newRow("kept recording: blue, Build, no Settings")
            << document({audio()}, -1, ProcessingState::failed(kept))
            << int(MapStatus::Kind::Banner) << kept << true << false
            << QStringLiteral("Build Quillory") << neverBuilt;
        // Only the complete message is recognised. Dropping its last character makes it an
        // ordinary failure, so a prefix or similarity test in the status code would fail here.
        QTest::newRow("one character off the kept message: red, Retry, Settings")
            << document({audio()}, -1, ProcessingState::failed(kept.chopped(1)))
            << int(MapStatus::Kind::Banner) << kept.chopped(1) << false << true
            << QStringLiteral("Retry") << neverBuilt;
        // One recording is built and the note is not, so the help text speaks of removing the
        // addition instead of trashing the map.
        QTest::newRow("failed addition to a built map")
            << document({audio(), note()}, 1, ProcessingState::failed(QStringLiteral("Offline.")))
            << int(MapStatus::Kind::Banner) << QStringLiteral("Offline.") << false << true
            << QStringLiteral("Retry") << addition;
        // Leading spaces, quotes and the final line break must survive, so the text may be neither
        // trimmed nor escaped. The document has no recordings at all and still gets the
        // never-built help.
        QTest::newRow("failure message shown unchanged")
            << document({}, -1, ProcessingState::failed(QStringLiteral("  Claude said: \"no\"\n")))
            << int(MapStatus::Kind::Banner) << QStringLiteral("  Claude said: \"no\"\n") << false
            << true << QStringLiteral("Retry") << neverBuilt;
    }
    void status() {
        QFETCH(MindMapDocument, doc);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, blue);
        QFETCH(bool, settings);
        QFETCH(QString, retry);
        QFETCH(QString, discardHelp);
        const MapStatus status = MapStatus::of(doc);
        QCOMPARE(int(status.kind), kind);
        QCOMPARE(status.text, text);
        QCOMPARE(status.keptRecording, blue);
        QCOMPARE(status.showsSettings, settings);
        QCOMPARE(status.retryLabel, retry);
        QCOMPARE(status.discardHelp, discardHelp);
    }

    void subject_data() {
        QTest::addColumn<MindMapDocument>("doc");
        QTest::addColumn<QString>("subject");
        const ProcessingState failed = ProcessingState::failed(QStringLiteral("x"));
        QTest::newRow("one recording")
            << document({audio(), audio()}, 1, failed) << QStringLiteral("1 recording");
        // Four recordings less the built first one leave one audio and two notes.
        QTest::newRow("one recording and two notes")
            << document({audio(), audio(), note(), note()}, 1, failed)
            << QStringLiteral("1 recording and 2 notes");
        QTest::newRow("three recordings")
            << document({audio(), audio(), audio(), audio()}, 1, failed)
            << QStringLiteral("3 recordings");
        QTest::newRow("two notes")
            << document({audio(), note(), note()}, 1, failed) << QStringLiteral("2 notes");
        // The unbuilt ones are listed as note, audio, audio, yet the phrase names recordings
        // before notes whatever their order.
        QTest::newRow("two recordings and one note")
            << document({audio(), note(), audio(), audio()}, 1, failed)
            << QStringLiteral("2 recordings and 1 note");
        // The only recording is built, leaving a count of zero, so a fixed phrase replaces the
        // numbers.
        QTest::newRow("nothing unbuilt")
            << document({audio()}, 1, failed) << QStringLiteral("the unfinished addition");
        // Without a list of built recordings only the last one counts.
        MindMapDocument older = document({audio(), note()}, 0, failed);
        // The helper stored an empty list for a count of 0. Resetting it leaves no list, and the
        // expected result is then the final note alone, without the audio before it.
        older.builtRecordingIds.reset();
        QTest::newRow("older document: the last recording") << older << QStringLiteral("1 note");
        // isText absent counts as audio, even with no audio file.
        Recording bare;
        QTest::newRow("isText absent counts as a recording")
            << document({audio(), bare}, 1, failed) << QStringLiteral("1 recording");
    }
    void subject() {
        QFETCH(MindMapDocument, doc);
        QFETCH(QString, subject);
        QCOMPARE(DiscardConfirmation::subject(doc), subject);
    }

    void confirmation_data() {
        QTest::addColumn<MindMapDocument>("doc");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("body");
        const ProcessingState failed = ProcessingState::failed(QStringLiteral("x"));
        // Neither the audio nor the note is counted in this wording, since the whole map is
        // discarded.
        QTest::newRow("never built")
            << document({audio(), note()}, -1, failed) << QStringLiteral("Discard Quillory")
            << QStringLiteral("Discard this unfinished mind map?")
            << QStringLiteral("It moves to the Trash in Settings, with its audio. You can restore "
                              "it from there until you empty the Trash.");
        // The subject phrase appears twice, after "Discard" in the heading and after "The" in the
        // body.
        QTest::newRow("one recording")
            << document({audio(), audio()}, 1, failed)
            << QStringLiteral("Discard Unfinished Addition")
            << QStringLiteral("Discard 1 recording?")
            << QStringLiteral("The 1 recording added since this mind map was last built will be "
                              "removed, and the mind map stays as it was. Any audio goes to the "
                              "system Trash.");
        // The body puts its own "The" before the subject, so the fallback's leading "the" has to
        // go there or the sentence would begin "The the unfinished addition". The heading keeps
        // it.
        QTest::newRow("fallback phrase drops its article")
            << document({audio()}, 1, failed) << QStringLiteral("Discard Unfinished Addition")
            << QStringLiteral("Discard the unfinished addition?")
            << QStringLiteral("The unfinished addition added since this mind map was last built "
                              "will be removed, and the mind map stays as it was. Any audio goes "
                              "to the system Trash.");
    }
    void confirmation() {
        QFETCH(MindMapDocument, doc);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, body);
        const DiscardConfirmation c = DiscardConfirmation::of(doc);
        QCOMPARE(c.title, title);
        QCOMPARE(c.heading, heading);
        QCOMPARE(c.body, body);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
QUILLORY_TEST_MAIN(TestMapStatus)
#include "tst_mapstatus.moc"
