#pragma once

#include <QString>

// The words of the rename and delete dialogs.
namespace PopupTexts {

QString renameTitle();
QString changeCoverColour();
QString coverColour();
QString automatic();
QString automaticHelp();
QString namePlaceholder();
// What assistive technology calls a cover colour, counted from 1.
QString swatchName(int index);
QString cancel();
QString rename();
QString deleteTitle();
QString yesDelete();
// The confirmation question, with the title as it is between typographic
// quotes.
QString deleteQuestion(const QString &title);
QString deleteExplanation();

} // namespace PopupTexts
