#pragma once

#include "platform/async/Async.h"
#include "store/ProcessingServices.h"

#include <QFileInfo>
#include <QList>

#include <functional>
#include <optional>

// A transcriber, two note writers and a duration probe whose answers the
// test gives: each call waits until the test settles it (or answers at once
// when an instant answer is set), so a test can act between the steps of a
// job. The calls observe the job's token like the real parts do.
// (Awaiters are named before co_await: GCC 12 can destroy a temporary made
// inside a co_await expression twice.)
class ScriptedServices {
public:
    struct Transcription {
        QString path;
        ProcessingServices::Progress progress;
        Async::Completion<QString> done;
        CancelToken token;
    };
    struct Writing {
        QString engine; // "claude" or "apple"
        MindMapDocument document;
        Async::Completion<GeneratedNote> done;
        CancelToken token;
    };
    struct Measuring {
        QString path;
        Async::Completion<double> done;
    };

    // Answer at once with these instead of waiting for the test.
    std::function<QString(const QString &path)> instantTranscript;
    std::function<GeneratedNote(const MindMapDocument &)> instantNote;
    std::function<double(const QString &path)> instantDuration;
    // A writer that goes on after a stop, to fail or succeed as told.
    bool writerIgnoresCancel = false;

    QList<Transcription> transcriptions;
    QList<Writing> writings;
    QList<Measuring> measurings;

    ProcessingServices services() {
        ProcessingServices s;
        s.transcribe = [this](QString path, ProcessingServices::Progress progress,
                              CancelToken token) {
            return transcribe(std::move(path), std::move(progress), std::move(token));
        };
        s.writeWithClaude = [this](MindMapDocument document, CancelToken token) {
            return write(QStringLiteral("claude"), std::move(document), std::move(token));
        };
        s.writeOnDevice = [this](MindMapDocument document, CancelToken token) {
            return write(QStringLiteral("apple"), std::move(document), std::move(token));
        };
        s.measureDuration = [this](QString path) { return measure(std::move(path)); };
        return s;
    }

    // A note whose title names the transcripts it was written from and
    // whose map is one root with that title.
    static GeneratedNote noteFor(const MindMapDocument &document) {
        QStringList transcripts;
        for (const Recording &r : document.recordings)
            transcripts.append(r.transcript);
        GeneratedNote note;
        note.title = QStringLiteral("Note of ") + transcripts.join(QStringLiteral(" + "));
        note.note.overview = transcripts.join(QLatin1Char(' '));
        note.nodes = {MapNode{QStringLiteral("root"), std::nullopt, note.title}};
        return note;
    }

    // The transcript of a file: its name without the extension.
    static QString transcriptOf(const QString &path) { return QFileInfo(path).completeBaseName(); }

private:
    QCoro::Task<QString> transcribe(QString path, ProcessingServices::Progress progress,
                                    CancelToken token) {
        Async::Completion<QString> done;
        transcriptions.append({path, progress, done, token});
        if (instantTranscript)
            done.resolve(instantTranscript(path));
        auto waiting = done.wait(token);
        co_return co_await std::move(waiting);
    }

    QCoro::Task<GeneratedNote> write(QString engine, MindMapDocument document, CancelToken token) {
        Async::Completion<GeneratedNote> done;
        writings.append({engine, document, done, token});
        if (instantNote)
            done.resolve(instantNote(document));
        auto waiting = done.wait(writerIgnoresCancel ? CancelToken() : token);
        co_return co_await std::move(waiting);
    }

    QCoro::Task<double> measure(QString path) {
        Async::Completion<double> done;
        measurings.append({path, done});
        if (instantDuration)
            done.resolve(instantDuration(path));
        auto waiting = done.wait();
        co_return co_await std::move(waiting);
    }
};
