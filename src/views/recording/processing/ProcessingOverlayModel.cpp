/*
 * Presents a store's processing queue to QML as properties computed afresh on each read, so no
 * copy of the queue here can go stale. The constructor ties the queue, theme, engine setting and
 * map signals to one changed signal, on which bindings read the getters again. The current row has
 * a signal of its own. The stop confirmation is the one piece of state kept here, and it goes
 * through setConfirmingCancel.
 */
#include "views/recording/processing/ProcessingOverlayModel.h"

#include "engines/AIEngine.h"
#include "model/AppSettings.h"
#include "store/MindMapStore.h"
#include "views/recording/processing/BatchProgress.h"

ProcessingOverlayModel::ProcessingOverlayModel(QObject *parent)
    : ProcessingOverlayModel(&MindMapStore::shared(), parent) {}

// The listeners and the storeChanged handler are in place before set() passes in the store, so a
// storeChanged sent by set() already reaches them.
ProcessingOverlayModel::ProcessingOverlayModel(MindMapStore *store, QObject *parent)
    : QObject(parent) {
    // The engine is read again whenever the setting changes.
    connect(&AppSettings::shared(), &AppSettings::aiEngineChanged, this,
            &ProcessingOverlayModel::changed);
    // The braced list compiles only while these signals share one signature; a signal with other
    // parameters needs its own listen call.
    for (auto signal :
         {&ProcessingQueue::batchChanged, &ProcessingQueue::finishedChanged,
          &ProcessingQueue::stepProgressChanged, &ProcessingQueue::importingFilesChanged})
        m_store.listen(&MindMapStore::processing, signal, &ProcessingOverlayModel::changed);
    m_store.listen(&MindMapStore::mapsChanged, &ProcessingOverlayModel::changed);
    m_store.listen(&MindMapStore::appearance, &AppearanceSettings::appThemeChanged,
                   &ProcessingOverlayModel::changed);
    // rows and currentRow notify through different signals, so both are sent. changed goes first:
    // bindings on rows hear of the new job before those on currentRow.
    m_store.listen(&MindMapStore::processing, &ProcessingQueue::currentJobChanged, [this] {
        emit changed();
        emit currentRowChanged();
    });
    connect(&m_store, &StoreConnection::storeChanged, this, [this] {
        emit storeChanged();
        emit changed();
        emit currentRowChanged();
    });
    m_store.set(store);
}

QString ProcessingOverlayModel::themed(const QString &text) const {
    if (m_store && m_store->appearance()->appTheme() == AppTheme::Vintage)
        return text.toUpper();
    return text;
}

QString ProcessingOverlayModel::title() const {
    return themed(QStringLiteral("Processing"));
}

QString ProcessingOverlayModel::counterText() const {
    return m_store ? BatchProgress::counterText(*m_store) : QString();
}

QString ProcessingOverlayModel::percentText() const {
    return BatchProgress::percentText(m_store ? BatchProgress::progress(*m_store) : 0);
}

bool ProcessingOverlayModel::determinate() const {
    return m_store && !m_store->processing()->batch().isEmpty();
}

double ProcessingOverlayModel::progress() const {
    return m_store ? BatchProgress::progress(*m_store) : 0;
}

bool ProcessingOverlayModel::importing() const {
    return m_store && m_store->processing()->importingFiles() >= 1;
}

QString ProcessingOverlayModel::importingTitle() const {
    return BatchProgress::importingTitle(m_store ? m_store->processing()->importingFiles() : 0);
}

QString ProcessingOverlayModel::importingLabel() const {
    return themed(QStringLiteral("Copying"));
}

QVariantList ProcessingOverlayModel::rows() const {
    QVariantList rows;
    if (!m_store)
        return rows;
    const std::optional<QUuid> current = m_store->processing()->currentJob();
    // Each id of the run gets a row, even when findMap has no document for it. Row numbers
    // therefore match the batch indexes that currentRow returns. With no current job the empty
    // optional equals no id, and no row is marked.
    for (const QUuid &id : m_store->processing()->batch()) {
        const BatchItemStatus status = BatchProgress::status(*m_store, id);
        const std::optional<MindMapDocument> document = m_store->findMap(id);
        rows.append(QVariantMap{
            {QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("title"), document ? document->title : QStringLiteral("Recording")},
            {QStringLiteral("label"), themed(BatchProgress::label(status))},
            {QStringLiteral("color"), BatchProgress::colorName(status)},
            {QStringLiteral("labelColor"), BatchProgress::labelColorName(status)},
            {QStringLiteral("current"), current == id},
        });
    }
    return rows;
}

int ProcessingOverlayModel::currentRow() const {
    if (!m_store || !m_store->processing()->currentJob())
        return -1;
    // indexOf gives -1 for a job outside the batch, the same answer as for no job. With batch A,
    // B, C and job B the result is 1.
    return int(m_store->processing()->batch().indexOf(*m_store->processing()->currentJob()));
}

QString ProcessingOverlayModel::explanation() const {
    return BatchProgress::explanation(usesClaude());
}

// The value is stored before the signal, so handlers read the new one. Setting the same value
// again sends nothing.
void ProcessingOverlayModel::setConfirmingCancel(bool value) {
    if (value == m_confirmingCancel)
        return;
    m_confirmingCancel = value;
    emit confirmingCancelChanged();
}

void ProcessingOverlayModel::askToStop() {
    setConfirmingCancel(true);
}

void ProcessingOverlayModel::keepGoing() {
    setConfirmingCancel(false);
}

// The confirmation closes before cancelling, so signals sent by the cancellation find it already
// closed. It closes without a store too.
void ProcessingOverlayModel::stop() {
    setConfirmingCancel(false);
    if (m_store)
        m_store->processing()->cancelProcessing();
}
