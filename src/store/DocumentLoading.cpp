#include "store/DocumentLoading.h"

#include "model/DocumentCoding.h"
#include "platform/files/FolderReader.h"
#include "platform/files/RegularFile.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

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

FolderReading::FolderReading(const QString &folder)
    // Reading and decoding take most of the start-up with a big library and
    // share nothing, so the files are read on every core.
    : m_reader(
          std::make_unique<FolderReader<std::optional<MindMapDocument>>>(folder, readDocument)) {}

FolderReading::~FolderReading() = default;

QString FolderReading::folder() const {
    return m_reader->folder();
}

QList<MindMapDocument> FolderReading::take() {
    auto entries = m_reader->take();
    QList<MindMapDocument> documents;
    QHash<QUuid, qsizetype> at; // where each id's document stands in the list
    documents.reserve(entries.size());
    for (auto &[entry, read] : entries) {
        if (!read)
            continue;
        // Two files with one id (a copy made beside the store): the file
        // named after the id is the one the store writes, so it wins; the
        // other is left alone and not listed.
        const auto seen = at.constFind(read->id);
        if (seen == at.cend()) {
            at.insert(read->id, documents.size());
            documents.append(std::move(*read));
        } else if (entry == DocumentCoding::uuidText(read->id) + QStringLiteral(".json")) {
            documents[*seen] = std::move(*read);
        }
    }
    return documents;
}

QList<MindMapDocument> readFolder(const QString &folder) {
    return FolderReading(folder).take();
}

namespace {

// A document is large to move, so the order is found among positions and
// each document then moved once: sorting 10,000 in place took 9 ms, and the
// live list is sorted again on every save.
template <typename Before> void stableSort(QList<MindMapDocument> &documents, Before before) {
    std::vector<qsizetype> order(size_t(documents.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return before(documents.at(a), documents.at(b));
    });
    if (std::is_sorted(order.cbegin(), order.cend()))
        return; // already in order: nothing moves, nothing is copied
    QList<MindMapDocument> sorted;
    sorted.reserve(documents.size());
    for (const qsizetype i : order)
        sorted.append(std::move(documents[i]));
    documents = std::move(sorted);
}

} // namespace

void sortLive(QList<MindMapDocument> &documents) {
    stableSort(documents, [](const MindMapDocument &a, const MindMapDocument &b) {
        return a.updatedAt > b.updatedAt;
    });
}

void sortTrashAtLoading(QList<MindMapDocument> &documents) {
    // An absent deletedAt counts as the earliest date.
    stableSort(documents, [](const MindMapDocument &a, const MindMapDocument &b) {
        if (!b.deletedAt)
            return a.deletedAt.has_value();
        return a.deletedAt && *a.deletedAt > *b.deletedAt;
    });
}

} // namespace DocumentLoading
