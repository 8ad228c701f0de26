#include "store/DocumentLoading.h"

#include "model/DocumentCoding.h"
#include "platform/files/FolderReader.h"
#include "platform/files/RegularFile.h"

#include <QFile>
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

namespace {

bool isDocumentName(const QString &name) {
    // Case-sensitive: "x.JSON" is not a document file.
    return QFileInfo(name).suffix() == QLatin1String("json");
}

std::optional<MindMapDocument> decoded(const std::optional<QByteArray> &bytes) {
    if (!bytes)
        return std::nullopt;
    auto document = DocumentCoding::decodeDocument(*bytes);
    if (!document)
        return std::nullopt;
    document->state = repairedState(*document);
    return document;
}

// Read through the folder: a link in place of a document is not followed.
std::optional<MindMapDocument> readDocumentAt(int folder, const QString &name) {
    if (!isDocumentName(name))
        return std::nullopt;
    // Only a regular file: a named pipe would hold the start-up forever.
    return decoded(RegularFile::readAt(folder, QFile::encodeName(name)));
}

} // namespace

std::optional<MindMapDocument> readDocument(const QString &path) {
    if (!isDocumentName(path))
        return std::nullopt;
    return decoded(RegularFile::read(path));
}

FolderReading::FolderReading(const QString &folder)
    // Reading and decoding take most of the start-up with a big library and
    // share nothing, so the files are read on every core.
    : m_reader(
          std::make_unique<FolderReader<std::optional<MindMapDocument>>>(folder, readDocumentAt)) {}

FolderReading::~FolderReading() = default;

QString FolderReading::folder() const {
    return m_reader->folder();
}

namespace {

using Entries = QList<FolderReader<std::optional<MindMapDocument>>::Entry>;

// The entries whose documents are listed, in listing order. Two files with
// one id (a copy made beside the store): the file named after the id is the
// one the store writes, so it wins, where the first of them stood; the other
// is left alone and not listed.
std::vector<qsizetype> listedEntries(const Entries &entries) {
    std::vector<qsizetype> listed;
    listed.reserve(size_t(entries.size()));
    QHash<QUuid, size_t> at; // where each id's entry stands in listed
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto &[name, read] = entries.at(i);
        if (!read)
            continue;
        const auto seen = at.constFind(read->id);
        if (seen == at.cend()) {
            at.insert(read->id, listed.size());
            listed.push_back(i);
        } else if (name == DocumentCoding::uuidText(read->id) + QStringLiteral(".json")) {
            listed[*seen] = i;
        }
    }
    return listed;
}

bool liveBefore(const MindMapDocument &a, const MindMapDocument &b) {
    return a.updatedAt > b.updatedAt;
}

// An absent deletedAt counts as the earliest date.
bool trashBefore(const MindMapDocument &a, const MindMapDocument &b) {
    if (!b.deletedAt)
        return a.deletedAt.has_value();
    return a.deletedAt && *a.deletedAt > *b.deletedAt;
}

// Positions put in order by what stands at them. A document is large to
// move, so the order is found among positions and each document then moved
// once: sorting 10,000 in place took 9 ms, and the live list is sorted again
// on every save.
template <typename At, typename Before>
void sortPositions(std::vector<qsizetype> &positions, At at, Before before) {
    std::stable_sort(positions.begin(), positions.end(),
                     [&](qsizetype a, qsizetype b) { return before(at(a), at(b)); });
}

template <typename Before> void stableSort(QList<MindMapDocument> &documents, Before before) {
    std::vector<qsizetype> order(size_t(documents.size()));
    std::iota(order.begin(), order.end(), 0);
    sortPositions(
        order, [&](qsizetype i) -> const MindMapDocument & { return documents.at(i); }, before);
    if (std::is_sorted(order.cbegin(), order.cend()))
        return; // already in order: nothing moves, nothing is copied
    QList<MindMapDocument> sorted;
    sorted.reserve(documents.size());
    for (const qsizetype i : order)
        sorted.append(std::move(documents[i]));
    documents = std::move(sorted);
}

} // namespace

Library FolderReading::takeLibrary() {
    auto entries = m_reader->take();
    const auto document = [&](qsizetype i) -> const MindMapDocument & {
        return *entries.at(i).value;
    };
    std::vector<qsizetype> live, trashed;
    for (const qsizetype i : listedEntries(entries))
        (document(i).deletedAt ? trashed : live).push_back(i);
    Library library;
    for (const auto &[name, read] : std::as_const(entries)) {
        if (read && name != DocumentCoding::uuidText(read->id) + QStringLiteral(".json"))
            library.otherFiles[read->id].append(name);
    }
    sortPositions(live, document, liveBefore);
    sortPositions(trashed, document, trashBefore);
    // Each document moved once, from where it was read to where it stays:
    // with 10,000 documents every list between took tens of milliseconds
    // of the start-up, most of it in faulting in the list's fresh memory.
    library.live.reserve(qsizetype(live.size()));
    for (const qsizetype i : live)
        library.live.append(std::move(*entries[i].value));
    library.trashed.reserve(qsizetype(trashed.size()));
    for (const qsizetype i : trashed)
        library.trashed.append(std::move(*entries[i].value));
    return library;
}

Library readLibrary(const QString &folder) {
    return FolderReading(folder).takeLibrary();
}

void sortLive(QList<MindMapDocument> &documents) {
    stableSort(documents, liveBefore);
}

void sortTrashAtLoading(QList<MindMapDocument> &documents) {
    stableSort(documents, trashBefore);
}

} // namespace DocumentLoading
