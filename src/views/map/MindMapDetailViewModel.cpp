/*
 * Serves the map screen's properties from a snapshot and guards its actions with fresh lookups.
 * The follower's change signal runs refresh(), which replaces the snapshot and the status before
 * it notifies the view. Most actions start at actionTarget(), which gives nothing while a dialog
 * is open, and then test the processing state before they open a dialog, emit a request or call
 * the store. Both dialog flags change through setOverlayFlags(), so the view hears of each real
 * change once.
 */
#include "views/map/MindMapDetailViewModel.h"

#include "store/MindMapStore.h"
#include "views/map/DiscardConfirmation.h"
#include "views/map/MapScreenTexts.h"

#include <QUuid>

#include <algorithm>

MindMapDetailViewModel::MindMapDetailViewModel(QObject *parent) : QObject(parent) {
    connect(&m_follower, &DocumentFollower::idChanged, this, &MindMapDetailViewModel::mapIdChanged);
    connect(&m_follower, &DocumentFollower::documentChanged, this,
            &MindMapDetailViewModel::refresh);
}

MindMapStore &MindMapDetailViewModel::store() {
    return m_store.orShared();
}

void MindMapDetailViewModel::setMapId(const QString &id) {
    m_follower.setId(id);
}

std::optional<MindMapDocument> MindMapDetailViewModel::document() {
    return m_follower.lookUp();
}

void MindMapDetailViewModel::refresh() {
    m_shown = m_follower.document();
    // The status is replaced along with the snapshot and before the signal, because bindings read
    // the getters again while documentChanged is being emitted.
    m_status = m_shown ? MapStatus::of(*m_shown) : MapStatus();
    emit documentChanged();
    // A live document without nodes gets the placeholder on either tab. With no document the
    // condition is false, so the tab alone decides between notes and canvas.
    const Content content = m_shown && m_shown->nodes.isEmpty() ? PlaceholderContent
                            : m_tab == NotesTab                 ? NotesContent
                                                                : CanvasContent;
    // Document updates that leave the kind of content as it was do not emit contentChanged.
    if (content != m_content) {
        m_content = content;
        emit contentChanged();
    }
}

QString MindMapDetailViewModel::title() const {
    return m_shown ? m_shown->title : QString();
}

bool MindMapDetailViewModel::processing() const {
    return m_shown && MapStatus::isProcessing(*m_shown);
}

QStringList MindMapDetailViewModel::tabLabels() {
    return {QStringLiteral("Map"), QStringLiteral("Notes")};
}

MindMapDetailViewModel::Overlay MindMapDetailViewModel::overlay() const {
    if (m_addingText)
        return AddNoteOverlay;
    return m_confirmingDiscard ? DiscardOverlay : NoOverlay;
}

MindMapDetailViewModel::Content MindMapDetailViewModel::content() const {
    return m_content;
}

QString MindMapDetailViewModel::placeholderText() const {
    return processing() ? MapScreenTexts::mapOnItsWay() : MapScreenTexts::noMapYet();
}

bool MindMapDetailViewModel::placeholderShowsNote() const {
    if (!m_shown || processing())
        return false;
    // One transcript with text is enough; recordings not yet transcribed are passed over.
    for (const Recording &recording : m_shown->recordings) {
        if (!recording.transcript.isEmpty())
            return true;
    }
    return false;
}

MindMapDetailViewModel::Status MindMapDetailViewModel::status() const {
    switch (m_status.kind) {
    case MapStatus::Kind::None:
        return NoStatus;
    case MapStatus::Kind::Progress:
        return ProgressStatus;
    case MapStatus::Kind::Banner:
        return BannerStatus;
    }
    return NoStatus;
}

QString MindMapDetailViewModel::discardTitle() const {
    return m_shown ? DiscardConfirmation::of(*m_shown).title : QString();
}

QString MindMapDetailViewModel::discardHeading() const {
    return m_shown ? DiscardConfirmation::of(*m_shown).heading : QString();
}

QString MindMapDetailViewModel::discardBody() const {
    return m_shown ? DiscardConfirmation::of(*m_shown).body : QString();
}

QString MindMapDetailViewModel::backLabel() {
    return MapScreenTexts::back();
}
QString MindMapDetailViewModel::addNoteLabel() {
    return MapScreenTexts::addNote();
}
QString MindMapDetailViewModel::addNoteShortLabel() {
    return MapScreenTexts::addNoteShort();
}
QString MindMapDetailViewModel::addRecordingLabel() {
    return MapScreenTexts::addRecording();
}
QString MindMapDetailViewModel::addRecordingShortLabel() {
    return MapScreenTexts::addRecordingShort();
}
QString MindMapDetailViewModel::addNoteHelp() {
    return MapScreenTexts::addNoteHelp();
}
QString MindMapDetailViewModel::settingsLabel() {
    return MapScreenTexts::settings();
}
QString MindMapDetailViewModel::discardLabel() {
    return MapScreenTexts::discard();
}
QString MindMapDetailViewModel::cancelLabel() {
    return MapScreenTexts::cancel();
}
QString MindMapDetailViewModel::yesDiscardLabel() {
    return MapScreenTexts::yesDiscard();
}

MapLook MindMapDetailViewModel::look(AppearanceNames::AppTheme theme) {
    return MapLook::forTheme(theme);
}

namespace {

constexpr qreal headerSpacing = 18;
constexpr qreal minimumTitleWidth = 200;

} // namespace

bool MindMapDetailViewModel::longActionsFit(qreal rowWidth, qreal backWidth, qreal longWidth) {
    // Two gaps separate the three parts. With a back button of 80 and a group of 300 the sum is 80
    // + 200 + 300 + 36 = 616, so a row of 616 fits and one of 615 does not.
    return backWidth + minimumTitleWidth + longWidth + 2 * headerSpacing <= rowWidth;
}

qreal MindMapDetailViewModel::titleWidth(qreal rowWidth, qreal backWidth, qreal groupWidth) {
    // With a back button of 80 and a group of 300, a row of 700 leaves 700 - 80 - 300 - 36 = 284
    // for the title. A row of 500 would leave 84, so the minimum of 200 is returned.
    return std::max(minimumTitleWidth, rowWidth - backWidth - groupWidth - 2 * headerSpacing);
}

std::optional<MindMapDocument> MindMapDetailViewModel::actionTarget() {
    // The dialog flags are tested before the lookup, so an action arriving while a dialog is open
    // ends here whatever the document's state.
    if (!screenEnabled())
        return std::nullopt;
    return document();
}

void MindMapDetailViewModel::goBack() {
    if (screenEnabled())
        emit backRequested();
}

void MindMapDetailViewModel::selectTab(int tab) {
    // The tab arrives as a plain int, so values outside the enum are refused. Choosing the current
    // tab again is no change and emits nothing.
    if (!screenEnabled() || (tab != MapTab && tab != NotesTab) || tab == m_tab)
        return;
    m_tab = tab;
    emit tabChanged();
    // The content depends on the tab but is worked out only in refresh(), which runs on the
    // follower's documentChanged. Without this step the old tab's content would stay until the
    // document next changed.
    m_follower.refresh();
}

void MindMapDetailViewModel::requestAddNote() {
    const auto document = actionTarget();
    if (document && !MapStatus::isProcessing(*document))
        setOverlayFlags(true, m_confirmingDiscard);
}

void MindMapDetailViewModel::addNote(const QString &text) {
    // The flag is cleared before the text is filed, so a second Add from the same dialog stops
    // here and files nothing.
    if (!m_addingText)
        return;
    setOverlayFlags(false, m_confirmingDiscard);
    // The store files it only into a document that is still live.
    store().imports()->addText(text, QUuid(m_follower.id()));
}

void MindMapDetailViewModel::cancelAddNote() {
    setOverlayFlags(false, m_confirmingDiscard);
}

void MindMapDetailViewModel::requestAddRecording() {
    const auto document = actionTarget();
    if (document && !MapStatus::isProcessing(*document))
        emit addIdeaRequested();
}

void MindMapDetailViewModel::openSettings() {
    if (actionTarget())
        emit settingsRequested();
}

void MindMapDetailViewModel::retry() {
    // Only a document that is still failed: one that sync or another
    // screen has meanwhile rebuilt is not processed again.
    const auto document = actionTarget();
    // The id is taken from the document just looked up, not from the snapshot the screen last
    // showed.
    if (document && document->state.isFailed())
        store().processing()->enqueue(document->id);
}

void MindMapDetailViewModel::requestDiscard() {
    const auto document = actionTarget();
    if (document && document->state.isFailed())
        setOverlayFlags(false, true);
}

void MindMapDetailViewModel::cancelDiscard() {
    setOverlayFlags(m_addingText, false);
}

void MindMapDetailViewModel::confirmDiscard() {
    if (!m_confirmingDiscard)
        return;
    // Cleared before the checks below, so the dialog closes even when they refuse the discard, and
    // a repeated call stops at the guard above.
    setOverlayFlags(m_addingText, false);
    // What the dialog named is what a failed document holds; one that has
    // since been rebuilt or started again is left as it is.
    const auto document = this->document();
    // The order matters: the store is asked only for a document that is still failed, and the
    // screen is left only when the store reports success.
    if (document && document->state.isFailed() && store().discardUnbuilt(document->id))
        emit backRequested();
}

void MindMapDetailViewModel::setOverlayFlags(bool addingText, bool confirmingDiscard) {
    if (addingText == m_addingText && confirmingDiscard == m_confirmingDiscard)
        return;
    // Both flags are written before the single signal, because overlay() and screenEnabled() read
    // the two together.
    m_addingText = addingText;
    m_confirmingDiscard = confirmingDiscard;
    emit overlayChanged();
}
