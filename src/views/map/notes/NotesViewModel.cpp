#include "views/map/notes/NotesViewModel.h"

#include "model/DocumentCoding.h"
#include "platform/locale/DateTimeText.h"
#include "store/MindMapStore.h"
#include "ui/theme/ThemeColors.h"
#include "views/map/notes/NotesFormat.h"
#include "views/map/notes/NotesTexts.h"

#include <QUuid>

NotesViewModel::NotesViewModel(QObject *parent)
    : QObject(parent), m_dates(std::make_unique<DateTimeText>()) {}

NotesViewModel::~NotesViewModel() = default;

MindMapStore &NotesViewModel::store() {
    if (!m_store)
        setStore(&MindMapStore::shared());
    return *m_store;
}

void NotesViewModel::setStore(MindMapStore *store) {
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &MindMapStore::mapsChanged, this, &NotesViewModel::refresh);
    refresh();
}

void NotesViewModel::setMapId(const QString &id) {
    if (id == m_mapId)
        return;
    m_mapId = id;
    emit mapIdChanged();
    refresh();
}

void NotesViewModel::refresh() {
    const QUuid id(m_mapId);
    m_document = id.isNull() ? std::nullopt : store().findMap(id);
    emit documentChanged();
}

QString NotesViewModel::overview() const {
    return m_document ? m_document->note.overview : QString();
}

QVariantList NotesViewModel::sections() const {
    QVariantList list;
    if (!m_document)
        return list;
    for (const NoteSection &section : m_document->note.sections)
        list.append(QVariantMap{{QStringLiteral("heading"), section.heading},
                                {QStringLiteral("points"), section.points}});
    return list;
}

QStringList NotesViewModel::actionItems() const {
    return m_document ? m_document->note.actionItems : QStringList();
}

QVariantList NotesViewModel::recordings() const {
    QVariantList list;
    if (!m_document)
        return list;
    const QList<Recording> &recordings = m_document->recordings;
    for (auto it = recordings.crbegin(); it != recordings.crend(); ++it)
        list.append(QVariantMap{{QStringLiteral("id"), DocumentCoding::uuidText(it->id)},
                                {QStringLiteral("date"), m_dates->format(it->date)},
                                {QStringLiteral("meta"), metaText(*it)},
                                {QStringLiteral("body"), bodyText(*it)},
                                {QStringLiteral("transcribed"), !it->transcript.isEmpty()}});
    return list;
}

bool NotesViewModel::addNoteEnabled() const {
    if (!m_document)
        return false;
    const ProcessingState::Case kind = m_document->state.kind();
    return kind != ProcessingState::Case::Transcribing &&
           kind != ProcessingState::Case::Summarizing;
}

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
    if (recording.isText.value_or(false))
        return NotesTexts::noteMeta(NotesFormat::splitWords(recording.transcript).size());
    return NotesFormat::durationText(recording.duration);
}

QString NotesViewModel::bodyText(const Recording &recording) {
    return recording.transcript.isEmpty() ? NotesTexts::notTranscribed() : recording.transcript;
}

NotesLook NotesViewModel::look(AppearanceNames::AppTheme theme) {
    return NotesLook::forTheme(theme);
}

QColor NotesViewModel::markerColor(AppearanceNames::AppTheme theme, int index) {
    const ThemeSwatch swatch = ThemeColors::branchSwatch(theme, index);
    return NotesLook::forTheme(theme).markerUsesText ? swatch.text : swatch.fill;
}

void NotesViewModel::toggleExpanded(const QString &recordingId) {
    if (!m_expanded.removeOne(recordingId))
        m_expanded.append(recordingId);
    emit expandedIdsChanged();
}
