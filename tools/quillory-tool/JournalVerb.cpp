#include "DataFolderAccess.h"
#include "DocumentCoding.h"
#include "RecordingJournal.h"
#include "RunToEnd.h"
#include "Verb.h"

#include <QCoroTask>

namespace {

int list(QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        // Loading prunes sessions without usable audio, as a launch does.
        const QList<RecordingSession> sessions = RecordingJournal::loadAll();
        out << "unfinished recordings (" << sessions.size() << "):\n";
        for (const RecordingSession &s : sessions) {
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

} // namespace

Verb journalVerb() {
    return {"journal",
            "journal list       load the recording journal as the app does (removing sessions\n"
            "                   without usable audio) and print the unfinished sessions",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (args == QStringList{QStringLiteral("list")})
                    return list(out, err);
                err << "usage: quillory-tool journal list" << Qt::endl;
                return 2;
            }};
}
