#pragma once

#include <QString>

// The text of one final result, shaped as the platform recognizers hand it
// over: one utterance (speech between two pauses) is one sentence, its first
// letter capitalised, ended with a full stop, and led by one space so that
// results joined one after the other read as running text.
//
// The recognizer writes lower-case words without punctuation; English also
// gets its capital "I" ("i'll" becomes "I'll"). An utterance of nothing but
// hesitation sounds ("uh", "um ah") is no sentence: it gives the empty text.
// Hesitations inside a sentence stay; the note writer's cleaner drops them.
namespace UtteranceText {

QString resultText(const QString &hypothesis, const QString &locale);

} // namespace UtteranceText
