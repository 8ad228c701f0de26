#pragma once

#include <QString>

// The notes page's and the add-note dialog's words.
namespace NotesTexts {

QString recordingsAndNotes();
QString nextSteps();
QString addNoteHint();
QString addNote();
// Tooltips that name a shortcut render it for this platform.
QString addNoteHelp();
QString centered();
QString fullWidth();
QString smallerHelp();
QString largerHelp();
QString sliderHelp();
QString percentHelp();
QString notTranscribed();
// "Note · 12 words".
QString noteMeta(qsizetype words);

QString newNoteTitle();
// "Add Note · " and the title.
QString addNoteTitle(const QString &mapTitle);
QString newNoteDescription();
QString addNoteDescription();
QString editorPlaceholder();
QString paste();
QString pasteHelp();
QString cancel();
QString createDocument();
QString addToDocument();

} // namespace NotesTexts
