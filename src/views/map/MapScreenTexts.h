#pragma once

#include <QString>

// The map screen's words.
namespace MapScreenTexts {

QString back();
QString addNote();
QString addNoteShort();
QString addRecording();
QString addRecordingShort();
// The tooltip of Add Note, naming its shortcut.
QString addNoteHelp();
QString renameHelp();
QString namePlaceholder();
QString mapOnItsWay();
QString noMapYet();

QString transcribing();
QString summarizing();
QString settings();
QString discard();
QString retry();
QString build();
QString discardNeverBuiltHelp();
QString discardAdditionHelp();

QString discardDocumentTitle();
QString discardAdditionTitle();
QString discardDocumentHeading();
QString discardDocumentBody();
QString fallbackSubject();
QString cancel();
QString yesDiscard();

} // namespace MapScreenTexts
