#pragma once

#include <QString>
#include <QStringList>

// Writes bullet points from cleaned sentences. A point is shortened by what
// carries no idea: openers ("so", "and then"), frames ("I think that", "the
// thing is"), padding words ("really", "just", "basically") and empty tails
// ("and stuff", "which is great"); numbers and names are never dropped. A long
// sentence is split at its clause joints (", and", ", but", ";", "and we"),
// and an enumeration of three or more short items ("iOS, Android and the
// web") gives one point per item, each keeping the words that introduce the
// list, so that every platform, tool or name has a point of its own. No point
// is longer than maxWords: a longer part (a recogniser's run of words without
// clause joints) is cut at its pauses or conjunctions, keeping every word.
namespace PointWriter {

constexpr int maxWords = 12;
// An action item says who does what by when: it may run longer.
constexpr int maxItemWords = 25;

// The points of one sentence, in order; none when it holds no idea (fewer
// than two content words and no number or name).
QStringList points(const QStringList &tokens);

// One shortened phrase, first letter capitalised, no final punctuation.
QString shortenText(const QStringList &tokens);
QStringList shortenTokens(const QStringList &tokens);

// Tokens cut into pieces of at most maxWords words each, in order, without
// losing a word: at the pause (comma, semicolon, dash) or else the
// conjunction nearest the middle, else before a preposition, else in the
// middle.
QList<QStringList> cutLong(const QStringList &tokens, int limit = maxWords);

} // namespace PointWriter
