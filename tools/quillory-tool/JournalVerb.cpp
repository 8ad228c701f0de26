/*
 * Gives the command line two ways into the recording journal: listing unfinished sessions through
 * a loaded store, and joining one session, read straight from its record file, into a chosen
 * folder. Both do their work inside withDataFolderLocked, whose result becomes the exit status.
 * Finalizing checks its two arguments first, then goes from id to record path, to decoded session,
 * to joined files. Exit status 2 means unusable arguments, 1 a request that could not be carried
 * out and 0 success.
 */
#include "DataFolderAccess.h"
#include "Verb.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"
#include "store/RecordingIntake.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

namespace {

// The system's reason a folder takes no file: found by writing a little to a
// scratch file there, as the join would.
QString whyNotWritable(const QString &folder) {
    // QTemporaryFile replaces the XXXXXX with letters that make the name unique and removes the
    // file when probe goes out of scope, so the test overwrites nothing and leaves nothing behind.
    QTemporaryFile probe(folder + QStringLiteral("/.quillory-probe-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    // A full disk can still accept an empty file, so creating one proves little; 64 KiB of data
    // has to find room. The flush hands Qt's buffer to the system, without which the error could
    // come too late to be returned here.
    const QByteArray block(64 * 1024, '\0');
    if (probe.write(block) != block.size() || !probe.flush())
        return probe.errorString();
    // Reached when the folder took the scratch file after all, so there is no system reason to
    // pass on.
    return QStringLiteral("the join failed");
}

int list(QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        // Loading prunes sessions without usable audio, and those a document
        // already holds, as a launch does.
        const MindMapStore store(DataFolder::path());
        const QList<RecordingSession> sessions = store.recordings()->unfinishedRecordings();
        out << "unfinished recordings (" << sessions.size() << "):\n";
        for (const RecordingSession &s : sessions) {
            // Clips are grouped per segment, so the total is summed: groups of 2 and 1 print
            // clips=3.
            int clips = 0;
            for (const auto &segmentClips : RecordingJournal::clipsPerSegment(s))
                clips += int(segmentClips.size());
            const double seconds = Async::runToEnd(RecordingJournal::sessionDuration(s));
            out << DocumentCoding::uuidText(s.id) << '\t' << DocumentCoding::dateText(s.startedAt)
                << "\tmap="
                << (s.mapId ? DocumentCoding::uuidText(*s.mapId) : QStringLiteral("new"))
                << "\tsegments=" << s.segmentFiles.size() << "\tclips=" << clips
                << "\tduration=" << QString::number(seconds, 'f', 2) << "s\n";
        }
        return 0;
    });
}

// Joins one session into a folder as stopping the recording would, and
// leaves the session in the journal, as finalizing does.
int finalize(const QString &sessionId, const QString &destination, QTextStream &out,
             QTextStream &err) {
    // QUuid turns malformed text into the null id, so one test covers every unreadable form, and
    // the null id itself.
    const QUuid id(sessionId);
    if (id.isNull()) {
        err << sessionId << ": not a session id" << Qt::endl;
        return 2;
    }
    // False for a missing path and for a plain file alike. Testing it before the lock lets a
    // mistyped folder end the verb without touching the data folder.
    if (!QFileInfo(destination).isDir()) {
        err << destination << ": no such folder" << Qt::endl;
        return 1;
    }
    return withDataFolderLocked(err, [&] {
        RecordingSession wanted;
        // The record path follows from the id, so a session with nothing else filled in is enough
        // to find the file; the real session is the one decoded from it.
        wanted.id = id;
        const QString record = RecordingJournal::recordPath(wanted);
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly)) {
            err << record << ": " << file.errorString() << Qt::endl;
            return 1;
        }
        const auto session = RecordingSessionCoding::decode(file.readAll());
        if (!session) {
            err << record << ": the record cannot be read" << Qt::endl;
            return 1;
        }
        const QString folder = QDir(destination).absolutePath();
        const auto result = QCoro::waitFor(RecordingJournal::finalizeSession(*session, folder));
        // No file with pieces to join: the folder took neither the join nor
        // the pieces, and the session stays whole in the journal.
        if (result.files.isEmpty() && !RecordingJournal::joinPieces(*session).isEmpty()) {
            err << destination << ": the recording could not be written there ("
                << whyNotWritable(folder) << ")" << Qt::endl;
            return 1;
        }
        // A session without pieces to join also gets here: it prints no path, only the duration,
        // and exits 0.
        for (const QString &path : result.files)
            out << path << '\n';
        out << "duration " << QString::number(result.duration, 'f', 3) << Qt::endl;
        return 0;
    });
}

} // namespace

Verb journalVerb() {
    return {"journal",
            "journal list       load the recording journal as the app does (removing sessions\n"
            "                   without usable audio) and print the unfinished sessions\n"
            "journal finalize SESSION-ID --to DIR\n"
            "                   join an unfinished recording into DIR as stopping it would;\n"
            "                   print the files made there and the duration",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                // The whole argument list is compared, so a word after list leads to the usage
                // text.
                if (args == QStringList{QStringLiteral("list")})
                    return list(out, err);
                if (args.size() == 4 && args[0] == QLatin1String("finalize") &&
                    args[2] == QLatin1String("--to"))
                    return finalize(args[1], args[3], out, err);
                err << "usage: quillory-tool journal list | journal finalize SESSION-ID --to DIR"
                    << Qt::endl;
                return 2;
            }};
}
