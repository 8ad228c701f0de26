#include "DataFolderAccess.h"
#include "TerminalText.h"
#include "Verb.h"
#include "app/QuitController.h"
#include "capture/Recorder.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// What the session became: the document holding its recordings (dated at
// the session's start), their files and summed duration, and whether the
// document waits in the processing queue.
int report(const MindMapStore &store, const RecordingSession &session, QTextStream &out,
           QTextStream &err) {
    for (const MindMapDocument &document : store.maps()) {
        double duration = 0;
        QStringList files;
        for (const Recording &r : document.recordings) {
            if (r.date != session.startedAt)
                continue;
            files.append(store.audioDir() + QLatin1Char('/') + r.audioFileName);
            duration += r.duration;
        }
        if (files.isEmpty())
            continue;
        for (const QString &file : files)
            out << "file " << file << Qt::endl;
        out << "duration " << QString::number(duration, 'f', 2) << Qt::endl;
        out << "document " << DocumentCoding::uuidText(document.id) << '\t'
            << terminalText(document.title) << Qt::endl;
        if (store.processing()->queue().contains(document.id) ||
            store.processing()->currentJob() == document.id)
            out << "queued" << Qt::endl;
        return 0;
    }
    err << "nothing was recorded" << Qt::endl;
    return 1;
}

// Records for the given time, then does what the recording screen's Stop &
// Save does. SIGTERM or SIGINT before then take the program's quit road:
// the recording is finished and filed, then the verb ends. Either way the
// filing is the last step, with no turn of the event loop after it, so the
// queue's worker never starts and `process` builds the document later.
int record(int seconds, const std::optional<QUuid> &into, bool meeting, QTextStream &out,
           QTextStream &err) {
    MindMapStore store(DataFolder::path());
    reportToSync(store);
    if (into && !store.findMap(*into)) {
        err << "no live document " << DocumentCoding::uuidText(*into) << Qt::endl;
        return 1;
    }
    Recorder recorder;
    recorder.setMeetingMode(meeting);
    Async::runToEnd(recorder.start(into));
    if (!recorder.isRecording()) {
        err << recorder.errorMessage() << Qt::endl;
        return 1;
    }
    out << "session " << DocumentCoding::uuidText(recorder.session().id) << Qt::endl;
    store.recordings()->setActiveRecording(RecordingIntake::ActiveRecording{&recorder, into});

    QEventLoop loop;
    bool quitting = false;
    QuitController quit(store, [&] {
        quitting = true;
        loop.exit();
    });
    quit.watchTerminationSignals();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // A quit that is filing the recording ends the loop itself.
        if (!quit.isFinishing())
            loop.exit();
    });
    timer.start(seconds * 1000);
    loop.exec();

    if (!quitting) {
        if (recorder.isPaused() && !recorder.pauseReason().isEmpty())
            out << "paused: " << recorder.pauseReason() << Qt::endl;
        store.recordings()->setActiveRecording(std::nullopt);
        const Recorder::Audio audio = Async::runToEnd(recorder.stop(store.audioDir()));
        store.recordings()->fileSession(recorder.session(), audio.files, audio.duration);
    }
    if (!store.saveProblem().isEmpty()) {
        err << "cannot save: " << store.saveProblemSystemReason()
            << "; the recording stays in the journal" << Qt::endl;
        return 1;
    }
    return report(store, recorder.session(), out, err);
}

} // namespace

Verb recordVerb() {
    return {"record",
            "record --seconds N [--meeting] [--into ID]   record the microphone (and, with\n"
            "                   --meeting, the call audio) for N seconds, file the recording\n"
            "                   into a new document or document ID and queue it (`process`\n"
            "                   builds it); SIGTERM or SIGINT files what was recorded so far",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                QStringList rest = args;
                const bool meeting = rest.removeAll(QStringLiteral("--meeting")) > 0;
                std::optional<QUuid> into;
                const qsizetype at = rest.indexOf(QStringLiteral("--into"));
                bool usable = true;
                if (at >= 0) {
                    const QUuid id = QUuid::fromString(rest.value(at + 1));
                    usable = !id.isNull();
                    into = id;
                    rest.remove(at, std::min<qsizetype>(2, rest.size() - at));
                }
                bool ok = false;
                const int seconds = rest.size() == 2 ? rest[1].toInt(&ok) : 0;
                if (!usable || rest.size() != 2 || rest[0] != QLatin1String("--seconds") || !ok ||
                    seconds <= 0) {
                    err << "usage: quillory-tool record --seconds N [--meeting] [--into ID]"
                        << Qt::endl;
                    return 2;
                }
                // Meeting Mode is this run's argument; the user's setting is
                // neither read nor written.
                return withDataFolderLocked(
                    err, [&] { return record(seconds, into, meeting, out, err); });
            }};
}
