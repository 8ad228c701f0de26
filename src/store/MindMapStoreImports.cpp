#include "store/MindMapStore.h"

#include "model/DocumentCoding.h"
#include "platform/files/FileCopy.h"
#include "platform/files/RegularFile.h"
#include "store/PartialFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cerrno>
#include <cstdio>

QCoro::Task<std::optional<QUuid>> MindMapStore::importFiles(QStringList paths) {
    const QPointer<MindMapStore> self(this);
    const int count = int(paths.size());
    // Each import adds its own count and takes it away at its end, so the
    // overlay stays up until the last of overlapping imports has ended.
    setImportingFiles(m_importingFiles + count);
    const ProcessingServices::MeasureDuration measure = m_services.measureDuration;
    std::optional<QUuid> target;
    m_importFailure.clear();
    for (const QString &source : paths) {
        const QFileInfo info(source);
        const QString suffix = info.suffix();
        const QString extension = suffix.isEmpty() ? QStringLiteral("m4a") : suffix.toLower();
        const QString copyName =
            DocumentCoding::uuidText(QUuid::createUuid()) + QLatin1Char('.') + extension;
        const QString copyPath = m_audioDir + QLatin1Char('/') + copyName;
        // Copied under a hidden name that takes the real one only once the
        // copy is whole, so a crash in the middle leaves nothing that looks
        // like a recording (start-up removes such leftovers).
        const QString partialPath = PartialFiles::importPath(m_audioDir, copyName);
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
            document = findMap(*target);
        if (!document)
            document = MindMapDocument();
        if (document->nodes.isEmpty()) {
            document->title = info.completeBaseName();
            document->titleLocked = true;
        }
        document->recordings.append(recording);
        document->updatedAt = QDateTime::currentDateTimeUtc();
        if (!saveAndReport(*document)) {
            // No document refers to the copy: it goes, and so does the rest
            // of the import, which would meet the same full or locked folder.
            QFile::remove(copyPath);
            break;
        }
        enqueue(document->id);
        target = document->id;
    }
    setImportingFiles(m_importingFiles - count);
    co_return target;
}

void MindMapStore::importFiles(const QList<QUrl> &urls) {
    QStringList paths;
    for (const QUrl &url : urls)
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    // Runs on by itself; the document appears in the store as it is filed.
    importFiles(paths);
}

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
    if (!saveAndReport(document))
        return std::nullopt;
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
