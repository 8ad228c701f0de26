#include "store/DocumentImports.h"

#include "model/DocumentCoding.h"
#include "platform/files/FileCopy.h"
#include "platform/files/RegularFile.h"
#include "store/MindMapStore.h"
#include "store/PartialFiles.h"
#include "store/ProcessingQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cerrno>
#include <cstdio>

DocumentImports::DocumentImports(MindMapStore &store, ProcessingQueue &queue, QObject *parent)
    : QObject(parent), m_store(store), m_queue(queue) {}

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
        // like a recording (start-up removes such leftovers).
        const QString partialPath = PartialFiles::importPath(m_store.audioDir(), copyName);
        int error = 0;
        if (!FileCopy::copyToNew(source, partialPath, &error)) {
            m_importFailure = RegularFile::reasonText(error);
            continue;
        }

        auto measuring = measure(partialPath);
        const double duration = co_await std::move(measuring);
        if (!self)
            co_return std::nullopt;
        // The real name only now, right before the document that refers to
        // it is written.
        if (::rename(QFile::encodeName(partialPath).constData(),
                     QFile::encodeName(copyPath).constData()) != 0) {
            m_importFailure = RegularFile::reasonText(errno);
            QFile::remove(partialPath);
            continue;
        }

        Recording recording;
        const QDateTime created = info.birthTime();
        recording.date = created.isValid() ? created.toUTC() : QDateTime::currentDateTimeUtc();
        recording.duration = duration;
        recording.audioFileName = copyName;

        std::optional<MindMapDocument> document;
        if (target)
            document = m_store.findMap(*target);
        if (!document)
            document = MindMapDocument();
        if (document->nodes.isEmpty()) {
            document->title = info.completeBaseName();
            document->titleLocked = true;
        }
        document->recordings.append(recording);
        document->updatedAt = QDateTime::currentDateTimeUtc();
        if (!m_store.saveAndReport(*document)) {
            // No document refers to the copy: it goes, and so does the rest
            // of the import, which would meet the same full or locked folder.
            QFile::remove(copyPath);
            break;
        }
        m_queue.enqueue(document->id);
        target = document->id;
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
