#include "store/DocumentImports.h"

#include "model/DocumentCoding.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/RegularFile.h"
#include "store/MindMapStore.h"
#include "store/PartialFiles.h"
#include "store/ProcessingQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <cerrno>
#include <cstdio>

namespace {

// Names the file as the user chose it: the copy's name is the store's own.
QString notCopied(const QString &chosen, int error) {
    return QStringLiteral("\u201C%1\u201D: %2").arg(chosen, RegularFile::reasonText(error));
}

} // namespace

DocumentImports::DocumentImports(MindMapStore &store, ProcessingQueue &queue, QObject *parent)
    : QObject(parent), m_store(store), m_queue(queue) {}

void DocumentImports::finishInterrupted() {
    const QString audioDir = m_store.audioDir();
    QStringList interrupted = FolderEntries::hiddenNames(audioDir);
    interrupted.removeIf([](const QString &name) { return !PartialFiles::isImportName(name); });
    // Nearly every start finds none: the names of all stored audio are
    // gathered only when there is a copy to decide on.
    if (interrupted.isEmpty())
        return;
    QSet<QString> referenced;
    for (const QList<MindMapDocument> *documents : {&m_store.maps(), &m_store.trash()})
        for (const MindMapDocument &d : *documents)
            for (const Recording &r : d.recordings)
                referenced.insert(r.audioFileName);
    for (const QString &name : std::as_const(interrupted)) {
        const QString path = audioDir + QLatin1Char('/') + name;
        if (!RegularFile::exists(path))
            continue;
        const QString copyName = PartialFiles::importCopyName(name);
        const QString copyPath = audioDir + QLatin1Char('/') + copyName;
        // The document was written before the crash: the copy was whole.
        if (referenced.contains(copyName) && !RegularFile::exists(copyPath) &&
            ::rename(QFile::encodeName(path).constData(),
                     QFile::encodeName(copyPath).constData()) == 0)
            continue;
        RegularFile::remove(path);
    }
}

QCoro::Task<std::optional<QUuid>> DocumentImports::importFiles(QStringList paths) {
    const QPointer<DocumentImports> self(this);
    const int count = int(paths.size());
    // Each import adds its own count and takes it away at its end, so the
    // overlay stays up until the last of overlapping imports has ended.
    m_queue.setImportingFiles(m_queue.importingFiles() + count);
    const ProcessingServices::MeasureDuration measure =
        m_queue.processingServices().measureDuration;
    std::optional<QUuid> target;
    m_importFailure.clear();
    for (const QString &source : paths) {
        const QFileInfo info(source);
        const QString suffix = info.suffix();
        const QString extension = suffix.isEmpty() ? QStringLiteral("m4a") : suffix.toLower();
        const QString copyName =
            DocumentCoding::uuidText(QUuid::createUuid()) + QLatin1Char('.') + extension;
        const QString copyPath = m_store.audioDir() + QLatin1Char('/') + copyName;
        // Copied under a hidden name that takes the real one only once the
        // copy is whole, so a crash in the middle leaves nothing that looks
        // like a recording (start-up finishes or removes it).
        const QString partialPath = PartialFiles::importPath(m_store.audioDir(), copyName);
        int error = 0;
        if (!FileCopy::copyToNew(source, partialPath, &error)) {
            m_importFailure = notCopied(info.fileName(), error);
            continue;
        }

        auto measuring = measure(partialPath);
        const double duration = co_await std::move(measuring);
        if (!self)
            co_return std::nullopt;

        Recording recording;
        const QDateTime created = info.birthTime();
        recording.date = created.isValid() ? created.toUTC() : QDateTime::currentDateTimeUtc();
        recording.duration = duration;
        recording.audioFileName = copyName;
        recording.sourceName = info.fileName();

        std::optional<MindMapDocument> previous;
        if (target)
            previous = m_store.findMap(*target);
        MindMapDocument document = previous.value_or(MindMapDocument());
        if (document.nodes.isEmpty()) {
            document.title = info.completeBaseName();
            document.titleLocked = true;
        }
        document.recordings.append(recording);
        document.updatedAt = QDateTime::currentDateTimeUtc();
        // The document is written while its copy still has the hidden name,
        // and the copy takes its real name right after: a crash in between
        // leaves a document whose copy start-up finishes, never a copy that
        // no document refers to.
        if (!m_store.saveAndReport(document)) {
            // The rest of the import would meet the same full or locked
            // folder.
            QFile::remove(partialPath);
            break;
        }
        if (::rename(QFile::encodeName(partialPath).constData(),
                     QFile::encodeName(copyPath).constData()) != 0) {
            m_importFailure = notCopied(info.fileName(), errno);
            QFile::remove(partialPath);
            // The document goes back to what it was without this copy.
            if (previous)
                m_store.saveAndReport(*previous);
            else
                m_store.removeDocument(document.id);
            continue;
        }
        m_queue.enqueue(document.id);
        target = document.id;
    }
    m_queue.setImportingFiles(m_queue.importingFiles() - count);
    co_return target;
}

void DocumentImports::importFiles(const QList<QUrl> &urls) {
    QStringList paths;
    for (const QUrl &url : urls)
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    // Runs on by itself; the document appears in the store as it is filed.
    importFiles(paths);
}

std::optional<QUuid> DocumentImports::addText(const QString &text,
                                              const std::optional<QUuid> &into) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    MindMapDocument document;
    if (into) {
        auto found = m_store.findMap(*into);
        if (!found)
            return std::nullopt;
        document = *found;
    }
    Recording note;
    note.transcript = trimmed;
    note.isText = true;
    document.recordings.append(note);
    document.updatedAt = QDateTime::currentDateTimeUtc();
    if (!m_store.saveAndReport(document))
        return std::nullopt;
    m_queue.enqueue(document.id);
    return document.id;
}

QVariant DocumentImports::addText(const QString &text, const QString &into) {
    std::optional<QUuid> target;
    if (!into.isEmpty()) {
        target = QUuid::fromString(into);
        if (target->isNull())
            return {};
    }
    const auto id = addText(text, target);
    return id ? QVariant(DocumentCoding::uuidText(*id)) : QVariant();
}
