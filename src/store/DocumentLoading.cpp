#include "store/DocumentLoading.h"

#include "model/DocumentCoding.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace DocumentLoading {

ProcessingState repairedState(const MindMapDocument &d) {
    switch (d.state.kind()) {
    case ProcessingState::Case::Transcribing:
    case ProcessingState::Case::Summarizing:
        return ProcessingState::failed(interruptedMessage);
    case ProcessingState::Case::Idle: {
        const bool untranscribed =
            std::any_of(d.recordings.cbegin(), d.recordings.cend(),
                        [](const Recording &r) { return r.transcript.isEmpty(); });
        return untranscribed ? ProcessingState::failed(unprocessedMessage) : d.state;
    }
    case ProcessingState::Case::Failed:
        break;
    }
    return d.state;
}

std::optional<MindMapDocument> readDocument(const QString &path) {
    // Case-sensitive: "x.JSON" is not a document file.
    if (QFileInfo(path).suffix() != QLatin1String("json"))
        return std::nullopt;
    // Only a regular file: a named pipe would hold the start-up forever.
    const auto bytes = RegularFile::read(path);
    if (!bytes)
        return std::nullopt;
    auto document = DocumentCoding::decodeDocument(*bytes);
    if (!document)
        return std::nullopt;
    document->state = repairedState(*document);
    return document;
}

QList<MindMapDocument> readFolder(const QString &folder) {
    const QDir dir(folder);
    // Listed as they come and sorted by name here, in the order QDir's own
    // sorting by name gives: that sorting builds file information for every
    // entry and took twice as long as the listing with 10,000 documents.
    QStringList entries;
    QDirIterator listing(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (listing.hasNext()) {
        listing.next();
        entries.append(listing.fileName());
    }
    std::sort(entries.begin(), entries.end());
    // Reading and decoding take most of the start-up with a big library and
    // share nothing, so the files are read on every core; the results come
    // back in listing order and are merged here, as one at a time would.
    QList<std::optional<MindMapDocument>> read = QtConcurrent::blockingMapped(
        entries, [&dir](const QString &entry) { return readDocument(dir.filePath(entry)); });
    QList<MindMapDocument> documents;
    QHash<QUuid, qsizetype> at; // where each id's document stands in the list
    documents.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        std::optional<MindMapDocument> document = std::move(read[i]);
        if (!document)
            continue;
        // Two files with one id (a copy made beside the store): the file
        // named after the id is the one the store writes, so it wins; the
        // other is left alone and not listed.
        const auto seen = at.constFind(document->id);
        if (seen == at.cend()) {
            at.insert(document->id, documents.size());
            documents.append(std::move(*document));
        } else if (entry == DocumentCoding::uuidText(document->id) + QStringLiteral(".json")) {
            documents[*seen] = std::move(*document);
        }
    }
    return documents;
}

void sortLive(QList<MindMapDocument> &documents) {
    std::stable_sort(documents.begin(), documents.end(),
                     [](const MindMapDocument &a, const MindMapDocument &b) {
                         return a.updatedAt > b.updatedAt;
                     });
}

void sortTrashAtLoading(QList<MindMapDocument> &documents) {
    // An absent deletedAt counts as the earliest date.
    std::stable_sort(documents.begin(), documents.end(),
                     [](const MindMapDocument &a, const MindMapDocument &b) {
                         if (!b.deletedAt)
                             return a.deletedAt.has_value();
                         return a.deletedAt && *a.deletedAt > *b.deletedAt;
                     });
}

} // namespace DocumentLoading
