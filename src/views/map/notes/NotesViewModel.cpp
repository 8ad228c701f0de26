/*
 * Presents the document that m_follower tracks as plain lists and strings for QML. Setting the map
 * id goes to the follower, whose signals are relayed; documentChanged then makes the bindings read
 * the getters again, and these build their result from the current document or return an empty
 * value when there is none. Which rows are open is kept apart from the document, as a list of id
 * strings. The labels are passed on from NotesTexts.
 */
#include "views/map/notes/NotesViewModel.h"

#include "model/DocumentCoding.h"
#include "platform/locale/DateTimeText.h"
#include "store/MindMapStore.h"
#include "ui/theme/ThemeColors.h"
#include "views/map/notes/NotesFormat.h"
#include "views/map/notes/NotesTexts.h"

NotesViewModel::NotesViewModel(QObject *parent)
    : QObject(parent), m_dates(std::make_unique<DateTimeText>()) {
    connect(&m_follower, &DocumentFollower::idChanged, this, &NotesViewModel::mapIdChanged);
    connect(&m_follower, &DocumentFollower::documentChanged, this,
            &NotesViewModel::documentChanged);
}

// Defined here because the header only declares DateTimeText, and unique_ptr needs the complete
// type to delete it.
NotesViewModel::~NotesViewModel() = default;

MindMapStore &NotesViewModel::store() {
    return m_store.orShared();
}

void NotesViewModel::setMapId(const QString &id) {
    m_follower.setId(id);
}

QString NotesViewModel::overview() const {
    return document() ? document()->note.overview : QString();
}

QVariantList NotesViewModel::sections() const {
    QVariantList list;
    if (!document())
        return list;
    for (const NoteSection &section : document()->note.sections)
        list.append(QVariantMap{{QStringLiteral("heading"), section.heading},
                                {QStringLiteral("points"), section.points}});
    return list;
}

QStringList NotesViewModel::actionItems() const {
    return document() ? document()->note.actionItems : QStringList();
}

QVariantList NotesViewModel::recordings() const {
    QVariantList list;
    if (!document())
        return list;
    const QList<Recording> &recordings = document()->recordings;
    // Walking backwards gives the newest first without sorting by date, so it relies on the
    // document listing its recordings oldest first. The id goes out as text, the form in which
    // toggleExpanded takes it back.
    for (auto it = recordings.crbegin(); it != recordings.crend(); ++it)
        list.append(QVariantMap{{QStringLiteral("id"), DocumentCoding::uuidText(it->id)},
                                {QStringLiteral("date"), m_dates->format(it->date)},
                                {QStringLiteral("meta"), metaText(*it)},
                                {QStringLiteral("body"), bodyText(*it)},
                                {QStringLiteral("transcribed"), !it->transcript.isEmpty()}});
    return list;
}

bool NotesViewModel::addNoteEnabled() const {
    if (!document())
        return false;
    const ProcessingState::Case kind = document()->state.kind();
    // Only these two states block adding; a new ProcessingState case leaves it enabled unless it
    // is listed here.
    return kind != ProcessingState::Case::Transcribing &&
           kind != ProcessingState::Case::Summarizing;
}

// These labels back CONSTANT properties: no signal announces a change, so each has to return the
// same text for the object's whole life.
QString NotesViewModel::listHeading() {
    return NotesTexts::recordingsAndNotes();
}
QString NotesViewModel::nextStepsHeading() {
    return NotesTexts::nextSteps();
}
QString NotesViewModel::addNoteHint() {
    return NotesTexts::addNoteHint();
}
QString NotesViewModel::addNoteLabel() {
    return NotesTexts::addNote();
}
QString NotesViewModel::addNoteHelp() {
    return NotesTexts::addNoteHelp();
}
QString NotesViewModel::centeredLabel() {
    return NotesTexts::centered();
}
QString NotesViewModel::fullWidthLabel() {
    return NotesTexts::fullWidth();
}
QString NotesViewModel::smallerHelp() {
    return NotesTexts::smallerHelp();
}
QString NotesViewModel::largerHelp() {
    return NotesTexts::largerHelp();
}
QString NotesViewModel::sliderHelp() {
    return NotesTexts::sliderHelp();
}
QString NotesViewModel::percentHelp() {
    return NotesTexts::percentHelp();
}

QString NotesViewModel::metaText(const Recording &recording) {
    // An unset isText counts as false, so such an entry shows its duration.
    if (recording.isText.value_or(false))
        return NotesTexts::noteMeta(NotesFormat::countWords(recording.transcript));
    return NotesFormat::durationText(recording.duration);
}

QString NotesViewModel::bodyText(const Recording &recording) {
    // recordings() calls this for each row, open or closed, so the full transcript is turned into
    // a string whenever the list is read.
    return recording.transcript.isEmpty() ? NotesTexts::notTranscribed()
                                          : recording.transcript.toString();
}

NotesLook NotesViewModel::look(AppearanceNames::AppTheme theme) {
    return NotesLook::forTheme(theme);
}

QColor NotesViewModel::markerColor(AppearanceNames::AppTheme theme, int index) {
    const ThemeSwatch swatch = ThemeColors::branchSwatch(theme, index);
    // The theme's look decides which half of the branch swatch suits the marker.
    return NotesLook::forTheme(theme).markerUsesText ? swatch.text : swatch.fill;
}

void NotesViewModel::toggleExpanded(const QString &recordingId) {
    // removeOne reports whether the id was there: if so the row is now closed, otherwise it is
    // opened. Since an id is appended only when absent, the list holds no duplicates and removing
    // one is enough.
    if (!m_expanded.removeOne(recordingId))
        m_expanded.append(recordingId);
    emit expandedIdsChanged();
}
