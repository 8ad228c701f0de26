#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Word-level helpers shared by the steps of the embedded note writer. Text is
// handled as a list of tokens: words (with their inner apostrophes, digits,
// hyphens and decimal points) and separate punctuation tokens
// ("," ";" ":" "?" "!" "." and dashes).
namespace SpokenText {

QStringList tokenize(const QString &text);
// Joins tokens back into text, punctuation attached to the word before it.
QString render(const QStringList &tokens);

bool isPunctuation(const QString &token);
// A dash used mid-sentence to break off and restart a phrase.
bool isDash(const QString &token);
// Lower-cased with typographic apostrophes made plain.
QString folded(const QString &token);

bool isNumber(const QString &token); // digits, or a number word such as "forty"
bool isWeekday(const QString &token);
bool isMonth(const QString &token);
bool isStopword(const QString &foldedWord);
// A capitalised word that is not a function word: a likely name, brand or
// product. "I" and weekdays count as no name here.
bool isNameLike(const QString &token);
// A number or a name: what a note must never lose.
bool isFact(const QString &token);

// A light suffix-stripping stem ("budgets" and "budget" meet, "launching"
// and "launch" meet); enough to compare ideas, never shown.
QString stem(const QString &foldedWord);
// The stems of the content words, in order, without repeats.
QStringList contentStems(const QStringList &tokens);

int wordCount(const QStringList &tokens);
// The tokens without leading and trailing punctuation.
QStringList trimmed(const QStringList &tokens);
QString capitalizedFirst(const QString &text);

} // namespace SpokenText
