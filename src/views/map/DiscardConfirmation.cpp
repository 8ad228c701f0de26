/*
 * Words the discard dialog from the document's state. A document without nodes gets fixed texts
 * about discarding it whole; otherwise subject counts the unbuilt recordings by kind, and of
 * builds the heading and body around that phrase.
 */
#include "views/map/DiscardConfirmation.h"

#include "views/map/MapScreenTexts.h"

#include <QStringList>

namespace {

QString counted(qsizetype count, const QString &one, const QString &many) {
    return count == 1 ? QStringLiteral("1 ") + one
                      : QString::number(count) + QLatin1Char(' ') + many;
}

} // namespace

QString DiscardConfirmation::subject(const MindMapDocument &document) {
    const QList<Recording> unbuilt = document.unbuiltRecordings();
    qsizetype notes = 0;
    // An unset isText counts as audio.
    for (const Recording &recording : unbuilt)
        notes += recording.isText.value_or(false) ? 1 : 0;
    const qsizetype audio = unbuilt.size() - notes;
    // A kind with a zero count is left out, so the phrase never says "0 notes"; with neither kind
    // the fallback stands in.
    QStringList parts;
    if (audio > 0)
        parts.append(counted(audio, QStringLiteral("recording"), QStringLiteral("recordings")));
    if (notes > 0)
        parts.append(counted(notes, QStringLiteral("note"), QStringLiteral("notes")));
    return parts.isEmpty() ? MapScreenTexts::fallbackSubject()
                           : parts.join(QStringLiteral(" and "));
}

DiscardConfirmation DiscardConfirmation::of(const MindMapDocument &document) {
    if (document.nodes.isEmpty())
        return {MapScreenTexts::discardDocumentTitle(), MapScreenTexts::discardDocumentHeading(),
                MapScreenTexts::discardDocumentBody()};
    // With two audio recordings and one note this is "2 recordings and 1 note", and the body
    // starts "The 2 recordings and 1 note". For the fallback, mid(3) drops the lower-case "the" so
    // that the article isn't doubled.
    const QString what = subject(document);
    // The fallback phrase starts with its own article.
    const QString lead = what == MapScreenTexts::fallbackSubject()
                             ? QStringLiteral("The") + what.mid(3)
                             : QStringLiteral("The ") + what;
    return {
        MapScreenTexts::discardAdditionTitle(),
        QStringLiteral("Discard ") + what + QLatin1Char('?'),
        lead + QStringLiteral(" added since this mind map was last built will be removed, and "
                              "the mind map stays as it was. Any audio goes to the system Trash.")};
}
