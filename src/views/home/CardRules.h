#pragma once

#include "model/Models.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

// What a document's card and row show, as plain functions of the document.
namespace CardRules {

// The title, or ten heavy asterisks while the document is masked.
QString shownTitle(const MindMapDocument &document);
// What assistive technologies read for the document's cell.
QString accessibleName(const MindMapDocument &document);
// Day, abbreviated month and year in the locale ("Mar 5, 2025" in US English).
QString dateText(const QDateTime &date, const QLocale &locale = QLocale());

enum class Tone { None, Blue, Red };
struct Status {
    QString text; // empty: nothing is shown
    Tone tone = Tone::None;
};
// The processing state in words; idle shows nothing.
Status status(const ProcessingState &state);

// The most bars the cover preview shows.
constexpr int miniMapBarLimit = 5;
// The widths of the cover preview's bars: one for each of the root's first
// five children, wider by 14 for each of that child's own children, up to six.
QList<qreal> miniMapBars(const MindMapDocument &document);

} // namespace CardRules
