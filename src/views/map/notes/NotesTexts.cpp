/*
 * Builds the wording of the notes page and the add-note dialog anew on each call, with no state
 * kept between calls. Most functions return a fixed literal; the shortcut tooltips pass their keys
 * through native(), and the note's meta line takes its word count from NotesFormat. The literals
 * don't go through tr(), so an installed translator leaves them as they are.
 */
#include "views/map/notes/NotesTexts.h"

#include "views/map/notes/NotesFormat.h"

#include <QKeySequence>

namespace {

// Qt::CTRL stands for the Command key on macOS, so the same combination reads as ⌘T there and as
// Ctrl+T on Windows.
QString native(QKeyCombination keys) {
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

} // namespace

namespace NotesTexts {

QString recordingsAndNotes() {
    return QStringLiteral("Recordings & Notes");
}
QString nextSteps() {
    return QStringLiteral("Next Steps");
}
QString addNoteHint() {
    return QStringLiteral("Have it in writing? Add a note and the mind map updates with it.");
}
QString addNote() {
    return QStringLiteral("Add Note");
}
QString addNoteHelp() {
    // This only names the shortcut and binds no key, so the text and the binding have to be
    // changed together.
    return QStringLiteral("Paste or type a note into this mind map (%1)")
        .arg(native(Qt::CTRL | Qt::Key_T));
}
QString centered() {
    return QStringLiteral("Centered");
}
QString fullWidth() {
    return QStringLiteral("Full Width");
}
QString smallerHelp() {
    return QStringLiteral("Smaller text (%1)").arg(native(Qt::CTRL | Qt::Key_Minus));
}
QString largerHelp() {
    return QStringLiteral("Larger text (%1)").arg(native(Qt::CTRL | Qt::Key_Plus));
}
QString sliderHelp() {
    return QStringLiteral("Text size");
}
QString percentHelp() {
    return QStringLiteral("Double-click to reset");
}
QString notTranscribed() {
    return QStringLiteral("Not transcribed yet.");
}
QString noteMeta(qsizetype words) {
    return QStringLiteral("Note · ") + NotesFormat::wordCount(words);
}

QString newNoteTitle() {
    return QStringLiteral("New Note");
}
QString addNoteTitle(const QString &mapTitle) {
    // The title is appended as it stands, neither shortened nor trimmed.
    return QStringLiteral("Add Note · ") + mapTitle;
}
QString newNoteDescription() {
    // Adjacent literals join without a separator, so each piece but the last ends with its own
    // space.
    return QStringLiteral("Type or paste your thoughts, notes or any text. Quillory writes a "
                          "structured note and draws the mind map from it. You can add recordings "
                          "or more notes to it later.");
}
QString addNoteDescription() {
    return QStringLiteral("Paste notes, a message or any text. It's added to this mind map like a "
                          "new recording, and the note and map are rebuilt to include it.");
}
QString editorPlaceholder() {
    return QStringLiteral("Paste or type here…");
}
QString paste() {
    return QStringLiteral("Paste");
}
QString pasteHelp() {
    return QStringLiteral("Paste the text you copied");
}
QString cancel() {
    return QStringLiteral("Cancel");
}
QString createDocument() {
    return QStringLiteral("Create Quillory");
}
QString addToDocument() {
    return QStringLiteral("Add to Quillory");
}

} // namespace NotesTexts
