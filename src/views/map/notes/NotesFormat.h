#pragma once

#include <QString>
#include <QStringList>

// How the notes page and the add-note dialog put recordings and texts into
// words: word splitting for counts, durations as minutes and seconds.
namespace NotesFormat {

// The words of a text, in order: the runs of user-perceived characters
// between separators. A character separates when its first code point is
// white space or a line break (a carriage return with its line feed is one
// character).
QStringList splitWords(const QString &text);
// How many words splitWords finds, without making them.
qsizetype countWords(const QString &text);

// Whole seconds as minutes and two-digit seconds ("62:05"); hours are not
// split off. A duration that is not a number or is below zero reads "0:00";
// an infinite one, or one beyond the largest whole number of seconds,
// saturates at that number.
QString durationText(double seconds);

// "1 word", "0 words", "12 words".
QString wordCount(qsizetype count);

} // namespace NotesFormat
