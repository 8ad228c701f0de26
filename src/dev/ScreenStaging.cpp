/*
 * Puts made-up content into a given store so that the processing and recovery screens have
 * something to show. One function saves four documents and describes a half-done batch over them;
 * the other writes silent audio and session records into the journal folder, then hands the store
 * what it reads back from there. They do not depend on each other, but the second session joins
 * whatever document newestMap finds, so documents staged earlier change that link.
 */
#include "dev/ScreenStaging.h"

#include "capture/RecordingJournal.h"
#include "platform/audio/CafWriter.h"
#include "store/MindMapStore.h"

#include <QDir>

#include <vector>

namespace {

// Samples are counted at 16000 a second, so 2.5 seconds gives 40000 zeros. A path that cannot be
// opened ends the call without telling the caller.
void writeSilence(const QString &path, double seconds) {
    CafWriter writer;
    if (!writer.open(path))
        return;
    const std::vector<int16_t> samples(size_t(seconds * 16000), 0);
    writer.write(samples.data(), int64_t(samples.size()));
    writer.close();
}

} // namespace

namespace ScreenStaging {

std::optional<QUuid> newestMap(const MindMapStore &store) {
    if (store.maps().isEmpty())
        return std::nullopt;
    // The first entry counts as the newest, so this rests on the order in which the store lists
    // its maps.
    return store.maps().constFirst().id;
}

void stageProcessingRun(MindMapStore &store) {
    const QStringList titles = {
        QStringLiteral("Quarterly planning call"), QStringLiteral("Garden redesign ideas"),
        QStringLiteral("Untitled Quillory"), QStringLiteral("Reading notes: city history")};
    QList<QUuid> ids;
    for (int i = 0; i < titles.size(); ++i) {
        MindMapDocument document;
        document.title = titles[i];
        Recording recording;
        recording.duration = 60.0 * (i + 2);
        recording.audioFileName =
            recording.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
        document.recordings.append(recording);
        // Done and waiting documents are both idle; only the batch calls below tell them apart.
        document.state = i == 0   ? ProcessingState::idle()
                         : i == 1 ? ProcessingState::transcribing()
                                  : ProcessingState::idle();
        store.save(document);
        ids.append(document.id);
    }
    store.processing()->setBatch(ids);
    store.processing()->setFinished({ids[0]});
    store.processing()->setCurrentJob(ids[1]);
    store.processing()->setStepProgress(0.5);
    store.processing()->setQueue({ids[2], ids[3]});
}

void stageUnfinishedSessions(MindMapStore &store) {
    const QString folder = store.recordings()->journalDir();
    // The folder must exist before writeSilence opens a file in it.
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::optional<QUuid> target = newestMap(store);
    const struct {
        std::optional<QUuid> mapId;
        int minutesAgo;
        double seconds;
    } plans[] = {{std::nullopt, 95, 4.0}, {target, 20, 2.5}};
    for (const auto &plan : plans) {
        RecordingSession session;
        session.mapId = plan.mapId;
        session.startedAt = now.addSecs(-60 * plan.minutesAgo);
        const QString segment =
            session.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-part1.caf");
        writeSilence(QDir(folder).filePath(segment), plan.seconds);
        session.segmentFiles = {segment};
        RecordingJournal::saveSession(session, folder);
    }
    // Reading the folder back also picks up sessions that were there before this call.
    store.recordings()->setUnfinishedRecordings(RecordingJournal::loadAll(folder));
}

} // namespace ScreenStaging
