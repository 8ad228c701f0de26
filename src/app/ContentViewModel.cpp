/*
 * Keeps the window's navigation state (the open map, the recording target, note writing and
 * settings) and derives from it and the store which overlay is shown. Setters ignore an unchanged
 * value, and otherwise store the new one before emitting, so that listeners read the new state.
 * The overlay is not stored but worked out on request, so a change to one of its inputs has to be
 * announced with overlayChanged. Store signals are passed on in the same way, and the store may be
 * null, which the methods using it check first.
 */
#include "app/ContentViewModel.h"

#include "app/LaunchTask.h"
#include "store/MindMapStore.h"

namespace {

// QUuid turns text it can't parse into the null id, which becomes nullopt here, so callers can
// leave their state alone on bad input.
std::optional<QUuid> idFromText(const QString &text) {
    const QUuid id(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace

ContentViewModel::ContentViewModel(QObject *parent)
    : ContentViewModel(&MindMapStore::shared(), parent) {}

// The store is set last, once the listeners and the storeChanged connection are in place, so that
// whatever set() announces reaches them.
ContentViewModel::ContentViewModel(MindMapStore *store, QObject *parent) : QObject(parent) {
    m_store.listen(&MindMapStore::processing, &ProcessingQueue::isBusyChanged,
                   [this] { overlayInputChanged(busyFade()); });
    for (auto signal : {&RecordingIntake::unfinishedRecordingsChanged,
                        &RecordingIntake::recoveryPostponedChanged})
        m_store.listen(&MindMapStore::recordings, signal, [this] { overlayInputChanged(0); });
    // The open document may leave or re-enter the live list.
    m_store.listen(&MindMapStore::mapsChanged, &ContentViewModel::navigationChanged);
    // Another store can change both whether the open map is found and what the overlay is chosen
    // from, so all three signals go out.
    connect(&m_store, &StoreConnection::storeChanged, this, [this] {
        emit storeChanged();
        emit navigationChanged();
        emit overlayChanged();
    });
    m_store.set(store);
}

QString ContentViewModel::openMapIdText() const {
    return m_openMapId ? m_openMapId->toString(QUuid::WithoutBraces).toUpper() : QString();
}

// An id whose map is not in the store stays open but shows nothing; if the map comes back, it
// shows again without being reopened.
bool ContentViewModel::showsMap() const {
    return m_openMapId && m_store && m_store->findMap(*m_openMapId).has_value();
}

QVariant ContentViewModel::recordingTargetValue() const {
    return m_recordingTarget ? QVariant::fromValue(*m_recordingTarget) : QVariant();
}

void ContentViewModel::setWidth(qreal width) {
    if (width == m_width)
        return;
    m_width = width;
    emit widthChanged();
}

void ContentViewModel::setUpdateStage(const QString &stage) {
    if (stage == m_updateStage)
        return;
    m_updateStage = stage;
    overlayInputChanged(0);
}

OverlaySlot::Overlay ContentViewModel::overlay() const {
    if (!m_store)
        return OverlaySlot::Overlay::None;
    // The values are matched by position, so their order must follow the parameter of choose().
    // The cast to int is needed because braces don't allow a narrowing conversion from the list's
    // size.
    return OverlaySlot::choose({
        m_store->processing()->isBusy(),
        m_showSettings,
        recording(),
        int(m_store->recordings()->unfinishedRecordings().size()),
        m_store->recordings()->recoveryPostponed(),
        m_updateStage,
    });
}

// Setting true works as a one-shot request: newRecordingRequested() sets the flag back to false
// through this same setter, so listeners get two change signals. That nested call ends at the
// check for a raised flag.
void ContentViewModel::setRequestNewRecording(bool value) {
    if (std::exchange(m_requestNewRecording, value) == value)
        return;
    emit requestNewRecordingChanged();
    newRecordingRequested();
}

void ContentViewModel::setShowSettings(bool value) {
    if (std::exchange(m_showSettings, value) == value)
        return;
    emit showSettingsChanged();
    overlayInputChanged(settingsFade());
}

void ContentViewModel::setOpenMapId(std::optional<QUuid> id) {
    if (id == m_openMapId)
        return;
    m_openMapId = id;
    emit navigationChanged();
}

// m_screenTarget follows the target only when one with another id arrives. Clearing the target
// leaves it as it was, so the last target can still be read after recording ends.
void ContentViewModel::setRecordingTarget(std::optional<RecordingTarget> target) {
    if (target == m_recordingTarget)
        return;
    m_recordingTarget = std::move(target);
    if (m_recordingTarget && m_recordingTarget->id != m_screenTarget.id) {
        m_screenTarget = *m_recordingTarget;
        emit screenTargetChanged();
    }
    emit navigationChanged();
    overlayInputChanged(recordingFade());
}

// overlayChanged goes out even when the fade stays the same, since the input behind the call has
// changed.
void ContentViewModel::overlayInputChanged(int fade) {
    // Set first, so that a prompt shown or hidden by this change reads it.
    if (std::exchange(m_promptFade, fade) != fade)
        emit promptFadeChanged();
    emit overlayChanged();
}

// Emits overlayChanged directly instead of through overlayInputChanged(), which leaves the last
// prompt fade in place.
void ContentViewModel::setWritingNote(bool writing) {
    if (writing == m_writingNote)
        return;
    m_writingNote = writing;
    emit navigationChanged();
    emit overlayChanged();
}

void ContentViewModel::openMap(const QString &id) {
    if (const std::optional<QUuid> mapId = idFromText(id))
        setOpenMapId(mapId);
}

void ContentViewModel::startNewRecording() {
    setRecordingTarget(RecordingTarget::newRecording());
}

void ContentViewModel::newNote() {
    setWritingNote(true);
}

void ContentViewModel::back() {
    setOpenMapId(std::nullopt);
}

// The open map's id goes into the new target, so nothing starts unless that map is found in the
// store.
void ContentViewModel::addIdea() {
    if (!showsMap())
        return;
    setRecordingTarget(RecordingTarget::newRecording(m_openMapId));
}

// Note writing ends before anything is added, so it ends even without a store. When the import
// gives no id, the open map stays as it is.
void ContentViewModel::addNote(const QString &text) {
    setWritingNote(false);
    if (!m_store)
        return;
    if (const std::optional<QUuid> id = m_store->imports()->addText(text))
        setOpenMapId(id);
}

void ContentViewModel::cancelNote() {
    setWritingNote(false);
}

// Text that is not an id still ends the recording but keeps the map that was open.
void ContentViewModel::finishRecording(const QString &mapId) {
    setRecordingTarget(std::nullopt);
    if (const std::optional<QUuid> id = idFromText(mapId))
        setOpenMapId(id);
}

void ContentViewModel::resumeRecording(const QString &sessionId) {
    if (!m_store)
        return;
    // Splits the unfinished recordings into the first match and the sessions with other ids; a
    // further session with the same id is dropped from the list as well. An unknown id leaves the
    // list and the target untouched.
    const QUuid id(sessionId);
    QList<RecordingSession> remaining;
    std::optional<RecordingSession> chosen;
    for (const RecordingSession &session : m_store->recordings()->unfinishedRecordings()) {
        if (session.id == id) {
            if (!chosen)
                chosen = session;
        } else {
            remaining.append(session);
        }
    }
    if (!chosen)
        return;
    // Taken off the list before it becomes the target, so the overlay announced by
    // setRecordingTarget() no longer counts this session as unfinished.
    m_store->recordings()->setUnfinishedRecordings(remaining);
    setRecordingTarget(RecordingTarget::resuming(*chosen));
}

void ContentViewModel::openSettings() {
    setShowSettings(true);
}

void ContentViewModel::closeSettings() {
    setShowSettings(false);
}

void ContentViewModel::launch() {
    LaunchTask::shared().run();
}

void ContentViewModel::newRecordingRequested() {
    if (!m_requestNewRecording)
        return;
    // Lowered before the recording starts, so that a later request counts as a change again. A
    // request made during a recording is used up here, not kept for afterwards.
    setRequestNewRecording(false);
    if (!recording())
        startNewRecording();
}
