/*
 * Turns the store's unfinished recordings into rows for a QML prompt and hands the user's choice
 * for a session back to the store's recordings object. A row joins the session with two things
 * kept here by session id: its measured length and whether an action on it has begun. Lengths
 * appear only after loadDurations has been called, because rows() itself measures nothing. Ids
 * return from QML as text and are looked up in the current list before anything is done, so an id
 * that has left the list has no effect.
 */
#include "views/recording/processing/RecoveryPromptModel.h"

#include "capture/RecordingJournal.h"
#include "capture/RecordingSession.h"
#include "platform/locale/DateTimeText.h"
#include "store/MindMapStore.h"
#include "views/home/HomeTexts.h"

#include <cmath>

namespace {

// Day of the month, abbreviated month, hour and minute, in the order and
// hour cycle of the user's locale.
const QString startSkeleton = QStringLiteral("dMMMjmm");

} // namespace

RecoveryPromptModel::RecoveryPromptModel(QObject *parent)
    : RecoveryPromptModel(&MindMapStore::shared(), parent) {}

RecoveryPromptModel::RecoveryPromptModel(MindMapStore *store, QObject *parent)
    : QObject(parent), m_dates(std::make_unique<DateTimeText>(startSkeleton)) {
    m_store.listen(&MindMapStore::recordings, &RecordingIntake::unfinishedRecordingsChanged,
                   &RecoveryPromptModel::changed);
    m_store.listen(&MindMapStore::mapsChanged, &RecoveryPromptModel::changed);
    m_store.listen(&MindMapStore::appearance, &AppearanceSettings::appThemeChanged,
                   &RecoveryPromptModel::changed);
    connect(&m_store, &StoreConnection::storeChanged, this, [this] {
        emit storeChanged();
        emit changed();
    });
    m_store.set(store);
}

// The flag is shared with running measurements, whose own pointer keeps it readable after this
// object is gone.
RecoveryPromptModel::~RecoveryPromptModel() {
    *m_alive = false;
}

QString RecoveryPromptModel::titleText(qsizetype count) {
    // Only exactly one takes the singular; 0, which title() passes when there is no store, gives
    // the plural form.
    if (count == 1)
        return QStringLiteral("Unfinished Recording Found");
    return QStringLiteral("%1 Unfinished Recordings Found").arg(count);
}

QString RecoveryPromptModel::sessionTitle(const MindMapStore &store,
                                          const RecordingSession &session) {
    if (session.mapId) {
        // A session can name a document that findMap no longer returns; it is then titled like one
        // that never had a document.
        if (const std::optional<MindMapDocument> document = store.findMap(*session.mapId))
            return QStringLiteral("New idea for \u201C%1\u201D").arg(document->title);
    }
    return QStringLiteral("New mind map");
}

QString RecoveryPromptModel::sessionSpokenTitle(const MindMapStore &store,
                                                const RecordingSession &session) {
    if (session.mapId) {
        const std::optional<MindMapDocument> document = store.findMap(*session.mapId);
        // An unset masked value counts as not masked. Unmasked and missing documents both fall
        // through to sessionTitle, so the two titles differ only for a masked document.
        if (document && document->masked.value_or(false))
            return QStringLiteral("New idea for \u201C%1\u201D")
                .arg(HomeTexts::maskedAccessibleName());
    }
    return sessionTitle(store, session);
}

// Fractions are dropped, and seconds are padded to two digits: 75.9 becomes "1:15 recorded" and 5
// becomes "0:05 recorded". NaN, infinite and negative lengths count as 0, since converting a
// non-finite double to an integer is undefined.
QString RecoveryPromptModel::durationText(double seconds) {
    const double whole = std::floor(seconds);
    const qint64 total = std::isfinite(whole) && whole > 0 ? qint64(whole) : 0;
    return QStringLiteral("%1:%2 recorded")
        .arg(total / 60)
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString RecoveryPromptModel::themed(const QString &text) const {
    if (m_store && m_store->appearance()->appTheme() == AppTheme::Vintage)
        return text.toUpper();
    return text;
}

QString RecoveryPromptModel::title() const {
    return themed(titleText(m_store ? m_store->recordings()->unfinishedRecordings().size() : 0));
}

QString RecoveryPromptModel::explanation() const {
    return QStringLiteral("Quillory closed before these recordings were saved (a crash, the ") +
           QStringLiteral("computer") +
           QStringLiteral(" shutting down, or a forced quit). Nothing was lost. For each one: "
                          "resume recording where you left off, build the mind map from what "
                          "was recorded, or put it in the Trash for later.");
}

QVariantList RecoveryPromptModel::rows() const {
    QVariantList rows;
    if (!m_store)
        return rows;
    for (const RecordingSession &session : m_store->recordings()->unfinishedRecordings()) {
        // The lookup keeps "not measured yet" apart from a measured length of 0: the first gives
        // an empty text, the second "0:00 recorded".
        const auto measured = m_durations.constFind(session.id);
        rows.append(QVariantMap{
            {QStringLiteral("id"), session.id.toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("title"), sessionTitle(*m_store, session)},
            {QStringLiteral("spokenTitle"), sessionSpokenTitle(*m_store, session)},
            {QStringLiteral("startText"), m_dates->format(session.startedAt)},
            {QStringLiteral("durationText"),
             measured == m_durations.constEnd() ? QString() : durationText(*measured)},
            {QStringLiteral("saving"), m_saving.contains(session.id)},
        });
    }
    return rows;
}

// Returns a copy, so callers can go on using the session after the store's list changes. The
// parser accepts the brace-less upper-case form that rows() hands out.
std::optional<RecordingSession> RecoveryPromptModel::session(const QString &sessionId) const {
    if (!m_store)
        return std::nullopt;
    const QUuid id(sessionId);
    for (const RecordingSession &s : m_store->recordings()->unfinishedRecordings())
        if (s.id == id)
            return s;
    return std::nullopt;
}

void RecoveryPromptModel::loadDurations() {
    if (!m_store)
        return;
    // The list and folder are copied now, so sessions that turn up during the measuring wait for
    // another call.
    const QList<RecordingSession> sessions = m_store->recordings()->unfinishedRecordings();
    const QString folder = m_store->recordings()->journalDir();
    // One after another, each shown as soon as it is known; the model may
    // go away meanwhile.
    [](QList<RecordingSession> list, QString journal, RecoveryPromptModel *self,
       std::shared_ptr<bool> alive) -> QCoro::Task<> {
        // The lambda captures nothing and takes its data by value on purpose: parameters are
        // copied into the coroutine's frame, while captures would sit in a temporary closure that
        // is gone once the call expression ends.
        for (const RecordingSession &s : list) {
            auto measuring = RecordingJournal::sessionDuration(s, journal);
            const double seconds = co_await std::move(measuring);
            // This check must come after the co_await and before any use of self, because the
            // model can be destroyed while the coroutine is suspended.
            if (!*alive)
                co_return;
            self->m_durations.insert(s.id, seconds);
            emit self->changed();
        }
    }(sessions, folder, this, m_alive);
}

// The id is marked and changed is sent before the store is called, so the row shows as saving
// first and a repeated call returns early. A found session implies a store, which is why m_store
// is not tested again.
void RecoveryPromptModel::trash(const QString &sessionId) {
    const std::optional<RecordingSession> s = session(sessionId);
    if (!s || m_saving.contains(s->id))
        return;
    m_saving.insert(s->id);
    emit changed();
    m_store->recordings()->discardUnfinished(*s);
}

// Shares its mark with trash(), so whichever of the two is called first for a session shuts out
// the other.
void RecoveryPromptModel::buildMap(const QString &sessionId) {
    const std::optional<RecordingSession> s = session(sessionId);
    if (!s || m_saving.contains(s->id))
        return;
    m_saving.insert(s->id);
    emit changed();
    m_store->recordings()->saveUnfinished(*s);
}

void RecoveryPromptModel::decideLater() {
    if (m_store)
        m_store->recordings()->setRecoveryPostponed(true);
}
