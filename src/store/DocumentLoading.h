#pragma once

#include "model/Models.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

template <typename T> class FolderReader;

// Reading the "Maps" folder at start-up. Pure functions of the files: they
// touch no store state, so they may run off the main thread.
namespace DocumentLoading {

inline const QString interruptedMessage =
    QStringLiteral("Processing was interrupted. Retry to finish it.");
inline const QString unprocessedMessage =
    QStringLiteral("This recording was saved but not processed yet. Retry to finish it.");

// The state a document read from disk gets in memory: processing that a quit
// cut short, and an idle document with a recording still to transcribe, load
// as failed. The file keeps its old state until the next save.
ProcessingState repairedState(const MindMapDocument &document);

// One entry of the folder: nothing unless its extension is exactly "json"
// and it reads and decodes; the document comes back repaired.
std::optional<MindMapDocument> readDocument(const QString &path);

// A folder's documents as the store keeps them, in the two orders below.
struct Library {
    QList<MindMapDocument> live;
    QList<MindMapDocument> trashed;
    // The files that carry a document's id under another name than its own
    // (a copy made beside the store), by id: deleting the document for good
    // removes them too, or the next launch would bring it back.
    QHash<QUuid, QStringList> otherFiles;
};

// The documents of a folder, read on worker threads from the moment this is
// made: the start-up reads them while Qt starts.
class FolderReading {
public:
    explicit FolderReading(const QString &folder);
    ~FolderReading();

    QString folder() const;
    // Every readable document of the folder, once the last is read, each
    // moved once into its list; among equal dates, in listing order (by
    // name). Only once.
    Library takeLibrary();

private:
    std::unique_ptr<FolderReader<std::optional<MindMapDocument>>> m_reader;
};

// The same, read now.
Library readLibrary(const QString &folder);

// The two orders: live documents by updatedAt, latest first; the Trash at
// loading by deletedAt, latest first. Both stable.
void sortLive(QList<MindMapDocument> &documents);
void sortTrashAtLoading(QList<MindMapDocument> &documents);

} // namespace DocumentLoading
