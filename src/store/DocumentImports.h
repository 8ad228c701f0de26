#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <optional>

class MindMapStore;
class ProcessingQueue;

// What comes into documents besides recordings: imported audio and movie
// files, each import copied into the audio folder and filed into one new
// document, and typed notes. Each document is queued for processing once
// filed. Confined to the main thread.
class DocumentImports : public QObject {
    Q_OBJECT

public:
    DocumentImports(MindMapStore &store, ProcessingQueue &queue, QObject *parent = nullptr);

    // Copies the files into the audio folder and files them, in order, one
    // recording each, into one new document, queued after each file. The
    // id of that document, or nothing when no file could be copied. The
    // source files are only read. While imports overlap, the queue's
    // importingFiles counts the files of all of them.
    QCoro::Task<std::optional<QUuid>> importFiles(QStringList paths);
    // The last file an import could not copy, as the user named it, and
    // the system's reason ("“memo.wav”: No space left on device"); empty
    // when every file of the last import was copied.
    QString importFailure() const { return m_importFailure; }
    // The same for the screens, which do not wait for the result.
    Q_INVOKABLE void importFiles(const QList<QUrl> &urls);

    // At start-up, once the documents are read: gives the copies of imports
    // cut short after their document was written their real name, and
    // removes the other hidden copies.
    void finishInterrupted();

    // Files the trimmed text as a typed note into the live document with
    // that id, or into a new one, and queues it. Nothing when the text is
    // blank or the document is not live.
    std::optional<QUuid> addText(const QString &text, const std::optional<QUuid> &into = {});
    // into: a document id as text, or empty for a new document. Returns
    // the id as text, or undefined.
    Q_INVOKABLE QVariant addText(const QString &text, const QString &into);

private:
    MindMapStore &m_store;
    ProcessingQueue &m_queue;
    QString m_importFailure;
};
