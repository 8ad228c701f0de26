#pragma once

#include "engines/ondevice/Utterance.h"

#include <QList>

// Turns spoken sentences into what the speaker meant to say:
// - hesitations go ("um", "uh"), then self-corrections are resolved, then the
//   remaining filler phrases go ("you know", "I mean", "sort of", "like" used
//   as filler), and stuttered repeats ("we, we need") are collapsed;
// - a correction replaces what it corrects: after a marker ("no wait",
//   "sorry", "I mean", "actually", "make that", a dash) the corrected part is
//   found by the first word it repeats ("to Maria, sorry, to Marta"), else by
//   its kind (a weekday replaces the last weekday, a number the last number,
//   a name the last name), else a full clause replaces the false start;
// - a sentence that is only a correction ("No, wait. Thursday.") corrects the
//   sentence before it.
namespace SpeechCleaner {

QList<Utterance> clean(const QList<Utterance> &utterances);

// One sentence, for tests and for text that arrives without sentences.
QStringList cleanTokens(const QStringList &tokens);

} // namespace SpeechCleaner
