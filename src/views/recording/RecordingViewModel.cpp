/*
 * Runs one recording from start to end and derives what the screen shows from the recorder and a
 * few flags. startOrResume awaits the starter, then registers the recording with the store and
 * opens the widget. finishRecording and discardRecording undo both, and endTask has the store file
 * or trash the result before finish reports it. The flags are set before a task suspends, because
 * they decide which of these paths may still run. Each task keeps its own reference to the
 * recorder and watches the screen through a QPointer, since the screen may be gone when it
 * resumes.
 */
#include "views/recording/RecordingViewModel.h"

#include "model/DocumentCoding.h"
#include "store/MindMapStore.h"
#include "views/recording/FloatingRecorder.h"
#include "views/recording/MeetingModeControls.h"
#include "views/recording/RecordingTexts.h"
#include "views/recording/SpokenLanguageChoice.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace {

// The recorder comes by reference, so the caller has to keep it alive until the task ends;
// startOrResume does so with its own shared pointer. The target is copied into the coroutine and
// stays valid across the wait.
QCoro::Task<> startRecorder(Recorder &recorder, RecordingTarget target) {
    if (target.resume) {
        auto resuming = recorder.resumeRecovered(*target.resume);
        co_await std::move(resuming);
    } else {
        auto starting = recorder.start(target.mapId);
        co_await std::move(starting);
    }
}

// Files the recording the screen left behind; holds the recorder until the
// store has stopped it.
QCoro::Task<> fileOnLeave(QPointer<MindMapStore> store, std::shared_ptr<Recorder> keep) {
    // A task begins running inside the call, so this test still happens while the leaving screen
    // exists.
    if (!store)
        co_return;
    auto finishing = store->recordings()->finishRecording();
    co_await std::move(finishing);
    // The parameter lives in the coroutine's frame until this point, which is what keeps the
    // recorder alive; the macro only silences the unused warning.
    Q_UNUSED(keep);
}

} // namespace

RecordingViewModel::RecordingViewModel(QObject *parent)
    : RecordingViewModel(MindMapStore::shared(), std::make_unique<Recorder>(), parent) {}

RecordingViewModel::RecordingViewModel(MindMapStore &store, std::unique_ptr<Recorder> recorder,
                                       QObject *parent)
    : QObject(parent), m_recorder(std::move(recorder)), m_starter(startRecorder) {
    // QML reads it but never owns it.
    QJSEngine::setObjectOwnership(m_recorder.get(), QJSEngine::CppOwnership);
    m_meetingMode = new MeetingModeControls(*m_recorder, store, this);
    m_language = new SpokenLanguageChoice(this);

    Recorder *r = m_recorder.get();
    // Five recorder signals lead to the one changed signal, so each of them makes the views read
    // all properties bound to it again. The level has its own signal below, and a new level
    // refreshes just the diameter.
    for (auto signal :
         {&Recorder::isRecordingChanged, &Recorder::isPausedChanged, &Recorder::pauseReasonChanged,
          &Recorder::elapsedChanged, &Recorder::errorMessageChanged})
        connect(r, signal, this, &RecordingViewModel::changed);
    connect(r, &Recorder::levelChanged, this, &RecordingViewModel::levelChanged);
    // The title contains a map's title and the labels follow the theme, so both store signals have
    // to refresh the texts.
    m_store.listen(&MindMapStore::mapsChanged, &RecordingViewModel::changed);
    m_store.listen(&MindMapStore::appearance, &AppearanceSettings::appThemeChanged,
                   &RecordingViewModel::changed);
    m_store.set(&store);
}

RecordingViewModel::~RecordingViewModel() {
    // Leaving needs the recorder, the store and the widget, so it comes before the members are
    // destroyed.
    handleDisappear();
    // The recorder may outlive this screen inside a task that stops it; its
    // last changes reach nobody here.
    m_recorder->disconnect(this);
    m_recorder->disconnect(m_meetingMode);
}

void RecordingViewModel::setTarget(const RecordingTarget &target) {
    // Once started, the target is fixed: the start task works on a copy, while titleText and
    // adoptingResume go on reading m_target, and the two must agree.
    if (m_started || m_target == target)
        return;
    m_target = target;
    emit targetChanged();
    emit changed();
}

QVariantMap RecordingViewModel::texts() const {
    return RecordingTexts::table();
}

// ---- what the screen shows

QString RecordingViewModel::titleText() const {
    // When the map cannot be found, the title falls back to that of a new recording.
    if (m_target.mapId && m_store) {
        if (const auto document = m_store->findMap(*m_target.mapId))
            return RecordingTexts::addRecordingPrefix + document->title;
    }
    return RecordingTexts::newRecordingTitle;
}

QString RecordingViewModel::titleLabel() const {
    return RecordingTexts::shortLabel(m_store.appTheme(), titleText());
}

qreal RecordingViewModel::titleTracking() const {
    return RecordingTexts::tracking(m_store.appTheme(), 2);
}

QString RecordingViewModel::statusText() const {
    // Saving is tested first because the recorder can still report recording while it is being
    // stopped. Without a recording, only an error message turns "starting" into "not recording".
    if (m_saving)
        return RecordingTexts::saving;
    if (m_recorder->isRecording() && m_recorder->isPaused())
        return RecordingTexts::paused;
    if (m_recorder->isRecording())
        return RecordingTexts::recording;
    if (m_recorder->errorMessage().isEmpty())
        return RecordingTexts::starting;
    return RecordingTexts::notRecording;
}

QString RecordingViewModel::statusLabel() const {
    return RecordingTexts::shortLabel(m_store.appTheme(), statusText());
}

qreal RecordingViewModel::statusTracking() const {
    return RecordingTexts::tracking(m_store.appTheme(), 1.5);
}

bool RecordingViewModel::isPaused() const {
    return m_recorder->isPaused();
}

QString RecordingViewModel::elapsedText() const {
    return RecordingTexts::formatElapsed(m_recorder->elapsed());
}

bool RecordingViewModel::dotActive() const {
    return m_recorder->isRecording() && !m_recorder->isPaused() && !m_saving;
}

qreal RecordingViewModel::levelDiameter() const {
    const float level = m_recorder->level();
    // 140 at silence, 230 at full level: inside the 240 ring.
    const qreal clamped = std::isfinite(level) ? std::clamp<qreal>(level, 0, 1) : 0;
    return clamped * 90 + 140;
}

QString RecordingViewModel::levelTooltip() const {
    return m_recorder->isPaused() ? RecordingTexts::resumeRecording
                                  : RecordingTexts::pauseRecording;
}

QString RecordingViewModel::pauseButtonText() const {
    return m_recorder->isPaused() ? RecordingTexts::resume : RecordingTexts::pause;
}

bool RecordingViewModel::canCancel() const {
    // A new recording can be cancelled while it is still starting, a resumed one only after its
    // start task has ended.
    return !m_saving && !adoptingResume();
}

bool RecordingViewModel::canPauseOrResume() const {
    return m_recorder->isRecording() && !m_saving;
}

QString RecordingViewModel::discardMessage() const {
    return RecordingTexts::discardMessage(m_recorder->elapsed());
}

QString RecordingViewModel::confirmDiscardText() const {
    return m_recorder->elapsed() >= keepThreshold ? RecordingTexts::moveToTrash
                                                  : RecordingTexts::discard;
}

QString RecordingViewModel::pauseReason() const {
    return m_recorder->pauseReason();
}

QString RecordingViewModel::errorMessage() const {
    return m_recorder->errorMessage();
}

bool RecordingViewModel::widgetRunning() const {
    return m_floating != nullptr;
}

// ---- state

void RecordingViewModel::setSaving(bool value) {
    if (std::exchange(m_saving, value) == value)
        return;
    // Both parts learn the new value before changed goes out, so a view that reacts to it finds
    // all three in agreement.
    m_meetingMode->setSaving(value);
    m_language->setSaving(value);
    emit changed();
}

void RecordingViewModel::setConfirmingDiscard(bool value) {
    if (std::exchange(m_confirmingDiscard, value) != value)
        emit changed();
}

void RecordingViewModel::setStarting(bool value) {
    if (std::exchange(m_starting, value) != value)
        emit changed();
}

bool RecordingViewModel::ownsActiveRecording() const {
    return m_store && m_store->recordings()->activeRecording() &&
           m_store->recordings()->activeRecording()->recorder == m_recorder.get();
}

// Only this screen's own registration is dropped: another recorder's would
// then be neither filed at quit nor by its screen.
void RecordingViewModel::clearActiveRecording() {
    if (ownsActiveRecording())
        m_store->recordings()->setActiveRecording(std::nullopt);
}

void RecordingViewModel::finish(const std::optional<QUuid> &mapId) {
    // The flag is set before the signal, so a handler that leads back here cannot emit a second
    // time. An absent id becomes the empty text.
    if (std::exchange(m_finished, true))
        return;
    emit finished(mapId ? DocumentCoding::uuidText(*mapId) : QString());
}

void RecordingViewModel::startWidget() {
    // An engine set from outside wins; otherwise it is the one that created this object in QML,
    // which is null for an object made in C++.
    QQmlEngine *engine = m_widgetEngine ? m_widgetEngine : qmlEngine(this);
    // The widget is deleted later than it is released, so its callback may run after the screen is
    // gone and has to check.
    QPointer<RecordingViewModel> self(this);
    m_floating = std::make_unique<FloatingRecorder>(
        *m_recorder,
        [self] {
            if (self)
                self->finishRecording();
        },
        engine, m_store);
    m_floating->start();
    emit changed();
}

void RecordingViewModel::stopWidget() {
    if (!m_floating)
        return;
    m_floating->stop();
    // Its own Stop & Save may be what runs now: it is released afterwards.
    m_floating.release()->deleteLater();
    emit changed();
}

// ---- the start task

void RecordingViewModel::start() {
    startOrResume();
}

QCoro::Task<> RecordingViewModel::startOrResume() {
    // The flag is never reset, so a failed start is not repeated on the same object.
    if (std::exchange(m_started, true))
        co_return;
    setStarting(true);
    const QPointer<RecordingViewModel> self(this);
    // These copies live in the coroutine's frame. After the wait the members may no longer exist,
    // and the starter holds only a reference to the recorder.
    const std::shared_ptr<Recorder> recorder = m_recorder;
    const RecordingTarget target = m_target;
    auto starting = m_starter(*recorder, target);
    co_await std::move(starting);
    // The pointer has to be tested first, because m_abandoned may be read only while the screen
    // exists.
    if (!self || m_abandoned) {
        // Nobody sees this recording any more. A new one holds nothing worth
        // keeping and is thrown away; a resumed one stays in the journal,
        // to be offered again at the next launch.
        if (!target.resume && recorder->isRecording())
            recorder->discard();
        if (self)
            setStarting(false);
        co_return;
    }
    setStarting(false);
    // After a failed start nothing is registered and no widget opens; the status text then follows
    // the recorder's error message.
    if (!recorder->isRecording() || !m_store)
        co_return;
    // Registration comes before the widget, whose callback ends in finishRecording and expects to
    // find it there.
    m_store->recordings()->setActiveRecording(
        RecordingIntake::ActiveRecording{recorder.get(), target.mapId});
    startWidget();
}

// ---- controls

void RecordingViewModel::togglePause() {
    if (m_saving)
        return;
    if (m_recorder->isPaused())
        m_recorder->resume();
    else
        m_recorder->pause();
}

void RecordingViewModel::pauseOrResume() {
    if (!canPauseOrResume())
        return;
    togglePause();
}

void RecordingViewModel::finishRecording() {
    if (!m_recorder->isRecording() || m_saving)
        return;
    // Set first, so a second Stop & Save from the button or the widget returns above. The
    // registration is dropped before the task starts; otherwise leaving the screen during the wait
    // would file the recording again through handleDisappear.
    setSaving(true);
    // No recording is both saved and discarded.
    setConfirmingDiscard(false);
    stopWidget();
    clearActiveRecording();
    endTask(true);
}

QCoro::Task<> RecordingViewModel::endTask(bool keep) {
    const QPointer<RecordingViewModel> self(this);
    const std::shared_ptr<Recorder> recorder = m_recorder;
    // Filed or trashed even when the screen went away meanwhile, the same
    // way as at quit.
    std::optional<QUuid> id;
    // The store is read before the first suspension, while this object surely exists. After a wait
    // only the local copies are used until self has been checked.
    if (m_store && keep) {
        auto filing = m_store->recordings()->stopAndFile(recorder.get());
        id = co_await std::move(filing);
    } else if (m_store) {
        auto trashing = m_store->recordings()->stopAndTrash(recorder.get());
        co_await std::move(trashing);
    } else {
        // Without a store the recorder is merely stopped, and the screen finishes with no id
        // whatever keep says.
        auto stopping = recorder->stop(QString());
        co_await std::move(stopping);
    }
    if (!self)
        co_return;
    setSaving(false);
    finish(id);
}

void RecordingViewModel::cancelRecording() {
    if (!canCancel())
        return;
    // At 2.9 seconds the recording is dropped at once, at 3.0 the question appears. Asking only
    // sets a flag, and the recorder is not paused meanwhile.
    if (m_recorder->elapsed() >= keepThreshold)
        setConfirmingDiscard(true);
    else
        discardRecording();
}

void RecordingViewModel::keepRecording() {
    setConfirmingDiscard(false);
}

void RecordingViewModel::discardRecording() {
    // A save or a move to the Trash owns the files now; and a resumed
    // session's length is not known until it is adopted.
    if (m_saving || m_finished || adoptingResume())
        return;
    stopWidget();
    clearActiveRecording();
    // The start task is still waiting. It finds this flag when it resumes and discards a new
    // recording that has begun by then.
    if (m_starting)
        m_abandoned = true;
    // The length is read again here, since it can have grown while the question was open. A short
    // recording ends within this call; a longer one goes through the store and blocks the controls
    // until endTask is done.
    if (m_recorder->elapsed() < keepThreshold) {
        m_recorder->discard();
        finish(std::nullopt);
        return;
    }
    setSaving(true);
    endTask(false);
}

void RecordingViewModel::handleDisappear() {
    stopWidget();
    // Nothing is registered yet during the start, so the test below fails and the start task has
    // to clean up by itself.
    if (m_starting)
        m_abandoned = true;
    // Once a save or discard has begun, the registration is gone and nothing is filed twice.
    if (ownsActiveRecording())
        fileOnLeave(m_store.get(), m_recorder);
}

void RecordingViewModel::openPart(const QString &part) {
    if (part == QLatin1String("meeting")) {
        // toggle would switch it off if it were already on.
        if (!m_meetingMode->isOn())
            m_meetingMode->toggle();
        return;
    }
    if (part != QLatin1String("paused") && part != QLatin1String("discard"))
        return;
    // The check has to cut its own connection, which exists only after the lambda is made, so both
    // share this holder.
    auto reach = std::make_shared<QMetaObject::Connection>();
    auto check = [this, part, reach] {
        if (!m_recorder->isRecording())
            return;
        if (part == QLatin1String("paused")) {
            if (!m_recorder->isPaused())
                m_recorder->pause();
        } else if (m_recorder->elapsed() >= keepThreshold) {
            cancelRecording();
        } else {
            // Still too short: the connection stays, and the next change checks again.
            return;
        }
        disconnect(*reach);
    };
    *reach = connect(this, &RecordingViewModel::changed, this, check);
    // The state may be reached already, with no further change to wait for.
    check();
}
