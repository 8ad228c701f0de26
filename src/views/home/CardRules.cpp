/*
 * Turns a document into the words, tones and bar widths that a card shows. The functions keep no
 * document state and HomeListModel::data calls them afresh on each read, so a change shows only
 * once the model announces the matching role; a function that starts to read another field needs
 * that field in changedRoles too.
 */
#include "views/home/CardRules.h"

#include "store/MindMapStore.h"
#include "views/home/HomeTexts.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace CardRules {

QString shownTitle(const MindMapDocument &document) {
    return document.masked.value_or(false) ? HomeTexts::maskedTitle() : document.title;
}

QString accessibleName(const MindMapDocument &document) {
    return document.masked.value_or(false) ? HomeTexts::maskedAccessibleName() : document.title;
}

QString dateText(const QDateTime &date, const QLocale &locale) {
    // The locale's long date without the weekday and with the month
    // abbreviated keeps each locale's own order and separators.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Removes the weekday and what follows it up to the next field or quote: "dddd, MMMM d, yyyy"
    // becomes "MMMM d, yyyy", then "MMM d, yyyy".
    static const QRegularExpression weekday(QStringLiteral("d{4}[^dMy']*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date.toLocalTime().date(), format.trimmed());
}

Status status(const ProcessingState &state) {
    switch (state.kind()) {
    case ProcessingState::Case::Idle:
        return {};
    case ProcessingState::Case::Transcribing:
        return {QStringLiteral("Transcribing\u2026"), Tone::Blue};
    case ProcessingState::Case::Summarizing:
        return {QStringLiteral("Building mind map\u2026"), Tone::Blue};
    case ProcessingState::Case::Failed:
        // Only this exact message turns a failure into the calm blue status; any other text is
        // red.
        if (state.message() == RecordingIntake::unbuiltRecordingMessage)
            return {QStringLiteral("Not built yet"), Tone::Blue};
        return {QStringLiteral("Needs attention"), Tone::Red};
    }
    return {};
}

QList<qreal> miniMapBars(const MindMapDocument &document) {
    const auto root = document.rootNode();
    if (!root)
        return {};
    QList<QString> branches;
    QHash<QString, int> childCounts;
    for (const MapNode &node : document.nodes) {
        if (!node.parentId)
            continue;
        if (*node.parentId == root->id && branches.size() < miniMapBarLimit)
            branches.append(node.id);
        // Counts children for every parent, as a branch's children may be listed before the branch
        // itself.
        ++childCounts[*node.parentId];
    }
    QList<qreal> widths;
    // A branch with no children gets 30, one with three gets 30 + 14 * 3 = 72, and six or more get
    // 114.
    for (const QString &id : branches)
        widths.append(30 + 14 * std::min(childCounts.value(id), 6));
    return widths;
}

} // namespace CardRules
