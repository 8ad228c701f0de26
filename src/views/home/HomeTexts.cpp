/*
 * Supplies the home screen's wording. Most getters return a fixed literal; the rest build their
 * text from a count, a flag, a shortcut or the details of a card. Nothing is stored between calls,
 * and the composed texts reuse the fixed ones, so a separator or menu entry is worded in one
 * place.
 */
#include "views/home/HomeTexts.h"

#include <QKeySequence>

QString HomeTexts::productTitle() {
    return QStringLiteral("Quillory");
}
QString HomeTexts::settings() {
    return QStringLiteral("Settings");
}
QString HomeTexts::importLong() {
    return QStringLiteral("Import Audio");
}
QString HomeTexts::importShort() {
    return QStringLiteral("Import");
}
QString HomeTexts::noteLong() {
    return QStringLiteral("New Note");
}
QString HomeTexts::noteShort() {
    return QStringLiteral("Note");
}
QString HomeTexts::recordLong() {
    return QStringLiteral("New Recording");
}
QString HomeTexts::recordShort() {
    return QStringLiteral("Record");
}
QString HomeTexts::noteHelp() {
    // The shortcut is only described here, not registered. Its text comes from the key codes, so
    // these must match the keys that really trigger the action.
    const QString keys = QKeySequence(Qt::CTRL | Qt::Key_T).toString(QKeySequence::NativeText);
    return QStringLiteral("Start a mind map by typing or pasting text (%1)").arg(keys);
}
QString HomeTexts::allMindMaps() {
    return QStringLiteral("All Mind Maps");
}
QString HomeTexts::select() {
    return QStringLiteral("Select");
}
QString HomeTexts::selectHelp() {
    return QStringLiteral("Select mind maps to mask their titles");
}
QString HomeTexts::selectAll() {
    return QStringLiteral("Select All");
}
QString HomeTexts::selectNone() {
    return QStringLiteral("Select None");
}
QString HomeTexts::mask() {
    return QStringLiteral("Mask");
}
QString HomeTexts::unmask() {
    return QStringLiteral("Unmask");
}
QString HomeTexts::done() {
    return QStringLiteral("Done");
}
QString HomeTexts::searchPrompt() {
    return QStringLiteral("Search");
}
QString HomeTexts::clearSearch() {
    return QStringLiteral("Clear search");
}
QString HomeTexts::clearSymbol() {
    return QStringLiteral("\u2715");
}
QString HomeTexts::gridView() {
    return QStringLiteral("Grid view");
}
QString HomeTexts::listView() {
    return QStringLiteral("List view");
}
QString HomeTexts::more() {
    return QStringLiteral("More");
}
QString HomeTexts::moreSymbol() {
    return QStringLiteral("\u2022\u2022\u2022");
}
QString HomeTexts::checkSymbol() {
    return QStringLiteral("\u2713");
}
QString HomeTexts::open() {
    return QStringLiteral("Open");
}
// The ellipsis follows the menu convention for an entry that asks for more before it acts.
QString HomeTexts::renameItem() {
    return QStringLiteral("Rename\u2026");
}
QString HomeTexts::maskTitle() {
    return QStringLiteral("Mask Title");
}
QString HomeTexts::unmaskTitle() {
    return QStringLiteral("Unmask Title");
}
QString HomeTexts::deleteItem() {
    return QStringLiteral("Delete\u2026");
}
QString HomeTexts::emptyRecord() {
    return QStringLiteral("Tap to record your first idea");
}
QString HomeTexts::emptyNote() {
    return QStringLiteral("Or Write a Note");
}
QString HomeTexts::emptyExplanation() {
    // The two literals join into one string; the space that ends the first keeps the words on
    // either side apart.
    return QStringLiteral("Speak freely, type or paste a note, or drop audio files here. Quillory "
                          "writes a structured note and draws the map.");
}
QString HomeTexts::dot() {
    return QStringLiteral("\u00b7");
}
QString HomeTexts::maskedAccessibleName() {
    return QStringLiteral("Masked mind map");
}
QString HomeTexts::maskedTitle() {
    // The length is fixed at ten, so the mask gives no hint of how long the hidden title is.
    return QString(10, QChar(0x2731));
}

QString HomeTexts::selectedCount(int count) {
    return QStringLiteral("%1 selected").arg(count);
}

QString HomeTexts::recordings(int count) {
    // Only exactly 1 takes the singular; 0 takes the plural, as English does.
    return count == 1 ? QStringLiteral("1 recording") : QStringLiteral("%1 recordings").arg(count);
}

QString HomeTexts::cardDetails(const QString &date, const QString &recordings,
                               const QString &status) {
    QStringList parts;
    // A part that is empty or only spaces is left out together with its separator, so no dot
    // stands at an end or doubled: "May 3", "" and "Ready" give "May 3 · Ready". Trimming serves
    // the test alone; a part that is kept goes in as it came.
    for (const QString &part : {date, recordings, status})
        if (!part.trimmed().isEmpty())
            parts.append(part);
    return parts.join(QLatin1Char(' ') + dot() + QLatin1Char(' '));
}

QString HomeTexts::maskEntry(bool masked) {
    // The entry names the action to come, not the present state: a masked document offers to
    // unmask.
    return masked ? unmaskTitle() : maskTitle();
}
