/*
 * Returns the fixed wording of the rename and delete dialogs. The texts are literals that do not
 * pass through tr(), so they read the same in every locale; only the swatch name and the delete
 * question are put together from an argument.
 */
#include "ui/popups/PopupTexts.h"

namespace PopupTexts {

QString renameTitle() {
    return QStringLiteral("Rename Quillory");
}
QString changeCoverColour() {
    return QStringLiteral("Change the cover colour");
}
QString coverColour() {
    return QStringLiteral("Cover Colour");
}
QString automatic() {
    return QStringLiteral("Automatic");
}
QString automaticHelp() {
    return QStringLiteral("Let Quillory choose the colour from the map's place in the list");
}
QString namePlaceholder() {
    return QStringLiteral("Name");
}
// Takes the palette's zero-based index, so index 0 is called "Color 1".
QString swatchName(int index) {
    return QStringLiteral("Color %1").arg(index + 1);
}
QString cancel() {
    return QStringLiteral("Cancel");
}
QString rename() {
    return QStringLiteral("Rename");
}
QString deleteTitle() {
    return QStringLiteral("Delete Quillory");
}
QString yesDelete() {
    return QStringLiteral("Yes, Delete");
}
// The title is joined in unaltered, so percent signs in it are plain text, and an empty title
// leaves the two quotation marks next to each other.
QString deleteQuestion(const QString &title) {
    return QStringLiteral("Do you really want to delete \u201C") + title +
           QStringLiteral("\u201D?");
}
QString deleteExplanation() {
    return QStringLiteral("It moves to the Trash in Settings, with its audio. You can restore it "
                          "from there until you empty the Trash.");
}

} // namespace PopupTexts
