/*
 * Turns the home screen's input into changes of its own state or calls on the store, and reports
 * each change by signal. Documents come in through the store connection: a change there refills
 * the list model and the live count. The card menu takes a copy of its document when it opens, and
 * rename, mask and delete work from that copy, handing the store an id rather than the copy.
 * Setters and closers return early when nothing would change, and state is set before its signal
 * goes out, since listeners read it back at once.
 */
#include "views/home/HomeViewModel.h"

#include "model/DocumentCoding.h"
#include "platform/windowing/DesktopFileDialog.h"
#include "platform/windowing/GtkFileChooser.h"
#include "store/MindMapStore.h"
#include "views/home/FilePicker.h"
#include "views/home/HomeRules.h"
#include "views/home/ImportRules.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

namespace {
// Turns the view's text ids into the store's form; an id that does not parse is dropped without
// notice.
QSet<QUuid> uuids(const QSet<QString> &ids) {
    QSet<QUuid> set;
    for (const QString &id : ids) {
        if (const auto uuid = DocumentCoding::parseUuid(id))
            set.insert(*uuid);
    }
    return set;
}
} // namespace

HomeViewModel::HomeViewModel(QObject *parent) : QObject(parent), m_layout(loadHomeLayout()) {
    // Runs on opening and on closing alike, so it looks at the flags themselves. The first one
    // found open raises popupsWanted, and nothing lowers it again.
    const auto wantPopups = [this] {
        if (m_popupsWanted || !(m_menuOpen || m_renameOpen || m_deleteOpen || m_showImporter))
            return;
        m_popupsWanted = true;
        emit popupsWantedChanged();
    };
    connect(this, &HomeViewModel::menuChanged, this, wantPopups);
    connect(this, &HomeViewModel::renamingChanged, this, wantPopups);
    connect(this, &HomeViewModel::pendingDeleteChanged, this, wantPopups);
    connect(this, &HomeViewModel::showImporterChanged, this, wantPopups);
    // No store until the view sets one.
    m_store.listen(&MindMapStore::mapsChanged, &HomeViewModel::storeMapsChanged);
    m_store.listen(&MindMapStore::appearance, &AppearanceSettings::appThemeChanged,
                   &HomeViewModel::renameChosenColorChanged);
    // The order matters: the list and count are refilled from the new store before the view hears
    // that the store changed.
    connect(&m_store, &StoreConnection::storeChanged, this, &HomeViewModel::storeMapsChanged);
    connect(&m_store, &StoreConnection::storeChanged, this, &HomeViewModel::storeChanged);
}

void HomeViewModel::storeMapsChanged() {
    // Without a store the list is emptied and the count falls to 0.
    m_list.setDocuments(m_store ? m_store->maps() : QList<MindMapDocument>());
    const int count = m_store ? int(m_store->maps().size()) : 0;
    if (count != m_liveCount) {
        m_liveCount = count;
        emit liveCountChanged();
    }
    // Both read the store's present documents.
    emit renameChosenColorChanged();
    emit selectedChanged();
}

int HomeViewModel::liveCount() const {
    return m_liveCount;
}

void HomeViewModel::setSearch(const QString &search) {
    if (search == m_search)
        return;
    m_search = search;
    m_list.setSearch(search);
    emit searchChanged();
    // The selection is the same, but selectsNone compares it with the listed ids, which a search
    // can change.
    emit selectedChanged();
}

void HomeViewModel::setLayout(HomeLayout layout) {
    storeHomeLayout(layout);
    if (layout == m_layout)
        return;
    m_layout = layout;
    emit layoutChanged();
}

void HomeViewModel::setShowImporter(bool shown) {
    if (shown == m_showImporter)
        return;
    m_showImporter = shown;
    emit showImporterChanged();
}

void HomeViewModel::setDropTargeted(bool targeted) {
    if (targeted == m_dropTargeted)
        return;
    m_dropTargeted = targeted;
    emit dropTargetedChanged();
}

bool HomeViewModel::selectsNone() const {
    const QStringList listed = m_list.ids();
    return HomeRules::selectsNone(m_selected, QSet<QString>(listed.begin(), listed.end()));
}

QString HomeViewModel::menuMapId() const {
    return m_menuDocument ? DocumentCoding::uuidText(m_menuDocument->id) : QString();
}

QString HomeViewModel::renameMapId() const {
    return m_renaming ? DocumentCoding::uuidText(m_renaming->document.id) : QString();
}

// A document holds one cover colour for the modern theme and one for the other; without a store
// the other's is used.
std::optional<qint64> HomeViewModel::activeColor(const MindMapDocument &document) const {
    const bool modern = m_store && m_store->appearance()->appTheme() == AppTheme::Modern;
    return modern ? document.coverColorModern : document.coverColor;
}

QVariant HomeViewModel::renameChosenColor() const {
    if (!m_renaming || !m_store)
        return {};
    // Looked up afresh by id, because the copy in m_renaming keeps the colour it had when the menu
    // opened and would not show one picked since.
    const auto current = m_store->findMap(m_renaming->document.id);
    if (!current)
        return {};
    const auto color = activeColor(*current);
    return color ? QVariant::fromValue(*color) : QVariant();
}

void HomeViewModel::openSettings() {
    emit settingsRequested();
}

void HomeViewModel::openImporter() {
    setShowImporter(true);
}

void HomeViewModel::clearSearch() {
    setSearch(QString());
}

void HomeViewModel::tapCard(const QString &id) {
    if (!m_selecting) {
        emit openRequested(id);
        return;
    }
    // Works on a copy, since setSelected compares the new set with m_selected to decide whether to
    // signal. A remove that finds nothing means the card was not selected, so it is added.
    QSet<QString> selected = m_selected;
    if (!selected.remove(id))
        selected.insert(id);
    setSelected(selected);
}

void HomeViewModel::openMenuAtPoint(const QString &id, const QPointF &cellOrigin,
                                    const QPointF &location) {
    const auto uuid = DocumentCoding::parseUuid(id);
    const auto document = m_store && uuid ? m_store->findMap(*uuid) : std::nullopt;
    // The menu stays shut in selection mode, for an id that does not parse and for a document the
    // store does not have; an earlier menu's document is then left in place.
    if (m_selecting || !document)
        return;
    m_menuDocument = document;
    m_menuPoint = HomeRules::menuPointAtClick(cellOrigin, location);
    m_menuOpen = true;
    emit menuChanged();
}

void HomeViewModel::openMenuBelowButton(const QString &id, const QRectF &buttonFrame) {
    const auto uuid = DocumentCoding::parseUuid(id);
    const auto document = m_store && uuid ? m_store->findMap(*uuid) : std::nullopt;
    if (m_selecting || !document)
        return;
    m_menuDocument = document;
    // The point lines up right edges: a button whose right edge is at 500 puts the menu's left
    // edge at 500 - 190 = 310.
    m_menuPoint = HomeRules::menuPointBelowButton(buttonFrame);
    m_menuOpen = true;
    emit menuChanged();
}

void HomeViewModel::trackHover(const QString &id, bool inside) {
    const QString hovered = HomeRules::hoverAfter(m_hoveredCard, id, inside);
    if (hovered == m_hoveredCard)
        return;
    m_hoveredCard = hovered;
    emit hoveredCardChanged();
}

void HomeViewModel::dismissMenu() {
    if (!m_menuOpen)
        return;
    // Only the flag goes down. The document is kept, so the menu's entries work whether they are
    // called before or after this.
    m_menuOpen = false;
    emit menuChanged();
}

void HomeViewModel::openMenuDocument() {
    if (m_menuDocument)
        emit openRequested(DocumentCoding::uuidText(m_menuDocument->id));
}

void HomeViewModel::startRename() {
    if (!m_menuDocument)
        return;
    // The row as listed now, under the present search; a document that is not listed counts as row
    // 0.
    const int row = m_list.indexOf(DocumentCoding::uuidText(m_menuDocument->id));
    // The start colour is remembered because picks go to the store at once, and cancelRename needs
    // it to put the old one back.
    m_renaming = Renaming{*m_menuDocument, row < 0 ? 0 : row, activeColor(*m_menuDocument)};
    m_renameOpen = true;
    emit renamingChanged();
    emit renameChosenColorChanged();
}

void HomeViewModel::toggleMask() {
    if (!m_menuDocument || !m_store)
        return;
    // A document without the flag counts as unmasked and so becomes masked. The flag is read from
    // the menu's copy, so the action matches the entry menuMasked led the user to choose.
    m_store->setMasked(QSet<QUuid>{m_menuDocument->id}, !m_menuDocument->masked.value_or(false));
}

void HomeViewModel::askDelete() {
    if (!m_menuDocument)
        return;
    // Nothing is deleted yet; moveToTrash does that once the user confirms.
    m_pendingDelete = m_menuDocument;
    m_deleteOpen = true;
    emit pendingDeleteChanged();
}

void HomeViewModel::pickCoverColor(const QVariant &index) {
    // An open rename also means m_renaming holds a value: startRename fills it before raising the
    // flag, and nothing empties it.
    if (!m_renameOpen || !m_store)
        return;
    std::optional<qint64> color;
    bool ok = false;
    // Undefined, null or a value that is not a number leaves the colour unset, which asks for the
    // automatic one.
    if (index.isValid() && !index.isNull()) {
        const qint64 value = index.toLongLong(&ok);
        if (ok)
            color = value;
    }
    // The store recolours the document as it holds it now.
    m_store->setCoverColor(m_renaming->document.id, color);
}

void HomeViewModel::commitRename(const QString &text) {
    if (!m_renameOpen)
        return;
    // Only the title is passed on, as picked colours are already in the store. The dialog closes
    // even when there is no store.
    if (m_store)
        m_store->rename(m_renaming->document.id, text);
    m_renameOpen = false;
    emit renamingChanged();
}

void HomeViewModel::cancelRename() {
    if (!m_renameOpen)
        return;
    if (m_store)
        m_store->setCoverColor(m_renaming->document.id, m_renaming->startColor);
    m_renameOpen = false;
    emit renamingChanged();
}

void HomeViewModel::moveToTrash() {
    if (!m_deleteOpen)
        return;
    // The store takes the document as it holds it when the change's turn
    // comes, so a change made by processing or sync since the menu opened
    // is kept; a document that has left meanwhile is not brought back.
    if (m_store)
        m_store->moveToTrash({m_pendingDelete->id});
    m_deleteOpen = false;
    emit pendingDeleteChanged();
}

void HomeViewModel::cancelDelete() {
    if (!m_deleteOpen)
        return;
    m_deleteOpen = false;
    emit pendingDeleteChanged();
}

// The one place where m_selected changes, which keeps the list model's selection and the count
// shown in step with it.
void HomeViewModel::setSelected(const QSet<QString> &ids) {
    if (ids == m_selected)
        return;
    m_selected = ids;
    m_list.setSelected(ids);
    emit selectedChanged();
}

void HomeViewModel::beginSelecting() {
    // Cleared before the mode is checked, so a second call while selecting starts the selection
    // over.
    setSelected({});
    if (m_selecting)
        return;
    m_selecting = true;
    emit selectingChanged();
}

void HomeViewModel::toggleSelectAll() {
    const QStringList listed = m_list.ids();
    // With A and B listed and A selected, the first call selects both and the next clears them.
    // Selected documents that a search has hidden drop out.
    setSelected(HomeRules::toggledAll(m_selected, QSet<QString>(listed.begin(), listed.end())));
}

void HomeViewModel::maskSelected(bool masked) {
    // The selection and the mode are left as they are, so the user can mask and then unmask the
    // same documents.
    if (m_store && !m_selected.isEmpty())
        m_store->setMasked(uuids(m_selected), masked);
}

void HomeViewModel::endSelecting() {
    if (m_selecting) {
        m_selecting = false;
        emit selectingChanged();
    }
    setSelected({});
}

QStringList HomeViewModel::importNameFilters() {
    return ImportRules::dialogNameFilters();
}

bool HomeViewModel::desktopFileDialog() {
    return DesktopFileDialog::isAvailable();
}

QUrl HomeViewModel::importFolder() {
    return QUrl::fromLocalFile(QDir::homePath());
}

void HomeViewModel::importPicked(const QList<QUrl> &urls) {
    if (m_store && !urls.isEmpty())
        m_store->imports()->importFiles(urls);
}

bool HomeViewModel::openGtkFileDialog(QWindow *window) {
    // Built on first use and owned by this object. The connections are made only here, once, so
    // opening the dialog again does not import the chosen files twice.
    if (!m_gtkDialog) {
        m_gtkDialog = new GtkFileChooser(this);
        connect(m_gtkDialog, &GtkFileChooser::accepted, this, [this](const QList<QUrl> &urls) {
            // The importer is marked closed first, then the files go to the store, where an empty
            // choice does nothing.
            setShowImporter(false);
            importPicked(urls);
        });
        connect(m_gtkDialog, &GtkFileChooser::rejected, this, [this] { setShowImporter(false); });
    }
    return m_gtkDialog->openFiles(window,
                                  FilePicker::texts().value(QStringLiteral("title")).toString(),
                                  importFolder().toLocalFile(), importNameFilters());
}

bool HomeViewModel::importDropped(const QList<QUrl> &urls) {
    // A mixed drop is narrowed to the files the rules take, and the others are left out. The
    // result tells the view whether there were any such files.
    const QList<QUrl> taken = ImportRules::takenFromDrop(urls);
    if (taken.isEmpty())
        return false;
    if (m_store)
        m_store->imports()->importFiles(taken);
    return true;
}
