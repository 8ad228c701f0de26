/*
 * Holds a screen name with an optional part, answers what the pair means, and applies it to the
 * app's root model. kind() is the one table that turns names into screens, and most of the other
 * answers build on it. The setters only store and announce a change; the model is touched when
 * apply() is called.
 */
#include "dev/ScreenRoute.h"

#include "app/ContentViewModel.h"
#include "dev/ScreenStaging.h"
#include "store/MindMapStore.h"
#include "update/Updater.h"

#include <QHash>

namespace {

// map:ID:notes arrives as screen "map" and part "ID:notes".
QString firstField(const QString &part) {
    return part.section(QLatin1Char(':'), 0, 0);
}

// Empty when the part has no colon, so a plain "ID" never matches "notes".
QString secondField(const QString &part) {
    return part.section(QLatin1Char(':'), 1, 1);
}

} // namespace

ScreenRoute::ScreenRoute(QObject *parent) : QObject(parent) {}

// An unchanged value returns early, so routeChanged() means a real change. Setting both screen and
// part can emit it twice, with a mixed pair in between.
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

// Matching is exact and case-sensitive: "Map" is Unknown. An empty name counts as Home.
ScreenRoute::Kind ScreenRoute::kind() const {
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

// Three screen names share Kind::Map, so this looks at the name itself. "map" with "ID:notes"
// gives the notes tab, but "canvas" with the same part gives "map".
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

// Does nothing without a root model and its store. It leaves the route as it is, so the getters
// answer the same afterwards.
void ScreenRoute::apply(ContentViewModel *root) const {
    if (!root || !root->store())
        return;
    MindMapStore &store = *root->store();
    // QUuid is null for text it can't parse, so a missing or malformed ID falls back to the newest
    // map.
    const auto openNamedMap = [&] {
        const QUuid id(mapId());
        if (!id.isNull())
            root->setOpenMapId(id);
        else
            root->setOpenMapId(ScreenStaging::newestMap(store));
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
    // Both start a recording in the same way; only kind() tells them apart.
    case Kind::Recording:
    case Kind::Widget:
        root->startNewRecording();
        break;
    case Kind::Processing:
        ScreenStaging::stageProcessingRun(store);
        break;
    case Kind::Recovery:
        // Stages sessions only when none are waiting, so applying the route again doesn't pile up
        // more.
        if (store.recordings()->unfinishedRecordings().isEmpty())
            ScreenStaging::stageUnfinishedSessions(store);
        break;
    case Kind::Settings:
        root->setShowSettings(true);
        break;
    case Kind::Update:
        Updater::shared().preview(m_part);
        break;
    // These need nothing from the model, so it stays untouched. They are listed instead of using a
    // default, which lets the compiler warn about a new Kind left unhandled.
    case Kind::Home:
    case Kind::About:
    case Kind::Gallery:
    case Kind::Unknown:
        break;
    }
}
