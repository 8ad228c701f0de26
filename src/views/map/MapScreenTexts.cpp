/*
 * Supplies the map screen's wording as fixed English strings, from button labels and progress
 * messages to the discard dialog. Each function builds its text on request and keeps no state, so
 * calls can come in any order. Only the Add Note tooltip is composed at run time.
 * DiscardConfirmation draws its titles, its whole-document wording and its fallback phrase from
 * here.
 */
#include "views/map/MapScreenTexts.h"

#include <QKeySequence>

namespace MapScreenTexts {

QString back() {
    return QStringLiteral("← All Mind Maps");
}
QString addNote() {
    return QStringLiteral("Add Note");
}
QString addNoteShort() {
    return QStringLiteral("Note");
}
QString addRecording() {
    return QStringLiteral("Add New Recording");
}
QString addRecordingShort() {
    return QStringLiteral("Record");
}
// The shortcut is spelled the platform's way: Ctrl+T on Windows and Linux, and the Command symbol
// with T on macOS, where Qt maps CTRL to Command. The text only names the shortcut; nothing here
// binds the key.
QString addNoteHelp() {
    return QStringLiteral("Type or paste a note into this mind map (%1)")
        .arg(QKeySequence(Qt::CTRL | Qt::Key_T).toString(QKeySequence::NativeText));
}
QString renameHelp() {
    return QStringLiteral("Click to rename");
}
QString namePlaceholder() {
    return QStringLiteral("Name");
}
QString mapOnItsWay() {
    return QStringLiteral("Your mind map is on its way.");
}
QString noMapYet() {
    return QStringLiteral("No mind map yet.");
}

QString transcribing() {
    return QStringLiteral("Transcribing your recording…");
}
QString summarizing() {
    return QStringLiteral("Writing the note and building the mind map…");
}
QString settings() {
    return QStringLiteral("Settings");
}
QString discard() {
    return QStringLiteral("Discard");
}
QString retry() {
    return QStringLiteral("Retry");
}
QString build() {
    return QStringLiteral("Build Quillory");
}
QString discardNeverBuiltHelp() {
    return QStringLiteral("Move this unfinished mind map to the Trash");
}
QString discardAdditionHelp() {
    return QStringLiteral("Remove what was added since the map was last built");
}

QString discardDocumentTitle() {
    return QStringLiteral("Discard Quillory");
}
QString discardAdditionTitle() {
    return QStringLiteral("Discard Unfinished Addition");
}
QString discardDocumentHeading() {
    return QStringLiteral("Discard this unfinished mind map?");
}
// Shown for a document without nodes; an addition to a built map gets its body from
// DiscardConfirmation::of instead.
QString discardDocumentBody() {
    return QStringLiteral("It moves to the Trash in Settings, with its audio. You can restore it "
                          "from there until you empty the Trash.");
}
// Has to begin with a three-letter "the": DiscardConfirmation::of recognizes this exact phrase and
// replaces its first three characters with "The" to open a sentence. The heading uses it
// unchanged, after "Discard ".
QString fallbackSubject() {
    return QStringLiteral("the unfinished addition");
}
QString cancel() {
    return QStringLiteral("Cancel");
}
QString yesDiscard() {
    return QStringLiteral("Yes, Discard");
}

} // namespace MapScreenTexts
