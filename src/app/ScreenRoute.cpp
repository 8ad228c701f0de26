/*
 * Turns a screen name and its part, such as "map" with "ID:notes", into a kind of screen and the
 * values that screen reads. The setters store the two strings and announce a change, the const
 * getters work everything else out from them on demand, and nothing is cached between calls.
 * apply() is the step with effects: it switches on kind() and opens a map, starts a recording or
 * fills the store with sample data, so that the named screen has something to show.
 */
#include "app/ScreenRoute.h"

#include "app/ContentViewModel.h"
#include "capture/RecordingJournal.h"
#include "platform/audio/CafWriter.h"
#include "store/MindMapStore.h"
#include "update/Updater.h"

#include <QDir>
#include <QSet>

#include <vector>

namespace {

// map:ID:notes arrives as screen "map" and part "ID:notes".
QString firstField(const QString &part) {
    // A missing field comes back as an empty string: "ID" has a first field but an empty second
    // one.
    return part.section(QLatin1Char(':'), 0, 0);
}

QString secondField(const QString &part) {
    return part.section(QLatin1Char(':'), 1, 1);
}

// Takes the first entry of store.maps(), so the result depends on the order the store keeps;
// nullopt when there are no maps.
std::optional<QUuid> newestMap(const MindMapStore &store) {
    if (store.maps().isEmpty())
        return std::nullopt;
    return store.maps().constFirst().id;
}

void writeSilence(const QString &path, double seconds) {
    CafWriter writer;
    if (!writer.open(path))
        return;
    // 16000 samples stand for one second, so 2.5 seconds become 40000 zero samples; a fraction of
    // a sample is cut off.
    const std::vector<int16_t> samples(size_t(seconds * 16000), 0);
    writer.write(samples.data(), int64_t(samples.size()));
    writer.close();
}

} // namespace

ScreenRoute::ScreenRoute(QObject *parent) : QObject(parent) {}

// Screen and part share one signal, so changing both emits routeChanged twice, and the first time
// the other string is still the old one.
void ScreenRoute::setScreen(const QString &screen) {
    if (screen == m_screen)
        return;
    m_screen = screen;
    emit routeChanged();
}

void ScreenRoute::setPart(const QString &part) {
    if (part == m_part)
        return;
    m_part = part;
    emit routeChanged();
}

ScreenRoute::Kind ScreenRoute::kind() const {
    // Built on the first call and kept. An empty screen means home, while a name not listed here
    // gives Unknown; "canvas" and "notes" are further names for the map screen, which mapTab()
    // tells apart.
    static const QHash<QString, Kind> kinds = {
        {QString(), Kind::Home},
        {QStringLiteral("home"), Kind::Home},
        {QStringLiteral("map"), Kind::Map},
        {QStringLiteral("canvas"), Kind::Map},
        {QStringLiteral("notes"), Kind::Map},
        {QStringLiteral("add-note"), Kind::AddNote},
        {QStringLiteral("recording"), Kind::Recording},
        {QStringLiteral("widget"), Kind::Widget},
        {QStringLiteral("processing"), Kind::Processing},
        {QStringLiteral("recovery"), Kind::Recovery},
        {QStringLiteral("settings"), Kind::Settings},
        {QStringLiteral("update"), Kind::Update},
        {QStringLiteral("about"), Kind::About},
        {QStringLiteral("gallery"), Kind::Gallery},
    };
    return kinds.value(m_screen, Kind::Unknown);
}

QString ScreenRoute::mapId() const {
    if (kind() == Kind::Map || kind() == Kind::AddNote)
        return firstField(m_part);
    return QString();
}

// Both "notes" with part "ID" and "map" with part "ID:notes" give the notes tab. The second field
// counts for the literal screen "map" alone, so "canvas" with "ID:notes" still gives the map tab.
QString ScreenRoute::mapTab() const {
    if (m_screen == QLatin1String("notes") ||
        (m_screen == QLatin1String("map") && secondField(m_part) == QLatin1String("notes")))
        return QStringLiteral("notes");
    return QStringLiteral("map");
}

bool ScreenRoute::mapAddsNote() const {
    return kind() == Kind::AddNote && !m_part.isEmpty();
}

QString ScreenRoute::updateStage() const {
    return kind() == Kind::Update ? m_part : QString();
}

QString ScreenRoute::homePart() const {
    return kind() == Kind::Home ? m_part : QString();
}

// Const for the route only: the calls below change the view model, the store or the updater.
// Without a root or a store it does nothing.
void ScreenRoute::apply(ContentViewModel *root) const {
    if (!root || !root->store())
        return;
    MindMapStore &store = *root->store();
    const auto openNamedMap = [&] {
        // Text that is no valid UUID, an empty part included, parses to a null id and falls back
        // to the first map, or to no map when the store is empty.
        const QUuid id(mapId());
        if (!id.isNull())
            root->setOpenMapId(id);
        else
            root->setOpenMapId(newestMap(store));
    };
    switch (kind()) {
    case Kind::Map:
        openNamedMap();
        break;
    case Kind::AddNote:
        // add-note is the dialog for a new document; add-note:ID the map
        // screen's own dialog for an addition to ID.
        if (m_part.isEmpty())
            root->newNote();
        else
            openNamedMap();
        break;
    case Kind::Recording:
    case Kind::Widget:
        root->startNewRecording();
        break;
    case Kind::Processing:
        stageProcessingRun(store);
        break;
    case Kind::Recovery:
        // Samples are staged only when no unfinished recording is listed, so real ones are shown
        // as they are and a second apply adds no more while those remain.
        if (store.recordings()->unfinishedRecordings().isEmpty())
            stageUnfinishedSessions(store);
        break;
    case Kind::Settings:
        store.setShowSettings(true);
        break;
    case Kind::Update:
        Updater::shared().preview(m_part);
        break;
    case Kind::Home:
    case Kind::About:
    case Kind::Gallery:
    case Kind::Unknown:
        break;
    }
}

// Each call saves four new documents. Their recordings last 120, 180, 240 and 300 seconds and
// carry file names, but no audio is written for them.
void ScreenRoute::stageProcessingRun(MindMapStore &store) {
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
        document.state = i == 0   ? ProcessingState::idle()
                         : i == 1 ? ProcessingState::transcribing()
                                  : ProcessingState::idle();
        store.save(document);
        ids.append(document.id);
    }
    // The batch shows one job done, one halfway through and two waiting. The fixed indexes 0 to 3
    // rely on the four titles above, so a shorter list would read past the end of ids.
    store.processing()->setBatch(ids);
    store.processing()->setFinished({ids[0]});
    store.processing()->setCurrentJob(ids[1]);
    store.processing()->setStepProgress(0.5);
    store.processing()->setQueue({ids[2], ids[3]});
}

void ScreenRoute::stageUnfinishedSessions(MindMapStore &store) {
    const QString folder = store.recordings()->journalDir();
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::optional<QUuid> target = newestMap(store);
    // One session belongs to no map and one to the first map, so both cases appear; in an empty
    // store neither has a map.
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
    // Read back from the folder rather than collected in the loop, so the list holds what the
    // journal can really load, with any records that were there before.
    store.recordings()->setUnfinishedRecordings(RecordingJournal::loadAll(folder));
}
