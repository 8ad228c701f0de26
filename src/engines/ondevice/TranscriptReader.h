#pragma once

#include "engines/ondevice/Utterance.h"

#include <QList>

// Cuts a transcript into sentences. Speaker labels ("Kessa: ...") count only
// when the same label starts at least two lines, so a line such as
// "Budget: forty thousand" stays text. Long stretches without punctuation (as
// a recogniser writes them) are cut before the words that usually open a new
// thought ("so", "and then", "also", ...).
namespace TranscriptReader {

QList<Utterance> read(const QString &transcript);
// The names that label lines, in order of first appearance.
QStringList speakers(const QList<Utterance> &utterances);

} // namespace TranscriptReader
