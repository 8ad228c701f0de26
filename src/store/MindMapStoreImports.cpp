#include "MindMapStore.h"

#include "DocumentCoding.h"

std::optional<QUuid> MindMapStore::addText(const QString &text, const std::optional<QUuid> &into) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    MindMapDocument document;
    if (into) {
        auto found = findMap(*into);
        if (!found)
            return std::nullopt;
        document = *found;
    }
    Recording note;
    note.transcript = trimmed;
    note.isText = true;
    document.recordings.append(note);
    document.updatedAt = QDateTime::currentDateTimeUtc();
    saveAndReport(document);
    enqueue(document.id);
    return document.id;
}

QVariant MindMapStore::addText(const QString &text, const QString &into) {
    std::optional<QUuid> target;
    if (!into.isEmpty()) {
        target = QUuid::fromString(into);
        if (target->isNull())
            return {};
    }
    const auto id = addText(text, target);
    return id ? QVariant(DocumentCoding::uuidText(*id)) : QVariant();
}
