#include "store/MindMapStore.h"

#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/async/Async.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DurableFile.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/RegularFile.h"
#include "store/DocumentLoading.h"
#include "store/PartialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

template <typename T> bool assign(T &field, const T &value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

const QString invalidDocumentReason = QStringLiteral("The document could not be encoded");
// After the system's reason: what became of the change.
const QString notKeptSuffix = QStringLiteral(". The change wasn\u2019t kept.");
const QString notDeletedSuffix = QStringLiteral(". It wasn\u2019t deleted.");

// Removes the regular files in folder that only a crash leaves: our own
// temporary names, nothing else. In the audio folder an import's hidden copy
// waits until the documents are read: its document may already refer to it.
void removeLeftovers(const QString &folder, bool isAudioFolder) {
    for (const QString &name : FolderEntries::hiddenNames(folder)) {
        if (isAudioFolder && PartialFiles::isImportName(name))
            continue;
        if (DurableFile::isTemporaryName(name) || RecordingJournal::isPartialJoinName(name) ||
            PartialFiles::isImportName(name) || PartialFiles::isDownloadName(name)) {
            const QString path = QDir(folder).filePath(name);
            if (RegularFile::exists(path))
                RegularFile::remove(path);
        }
    }
}

// The shared store's documents as startReadingShared began to read them.
std::unique_ptr<DocumentLoading::FolderReading> &sharedReading() {
    static std::unique_ptr<DocumentLoading::FolderReading> reading;
    return reading;
}

QString mapsDirIn(const QString &dataFolder) {
    return QDir::cleanPath(dataFolder) + QStringLiteral("/Maps");
}

} // namespace

void MindMapStore::startReadingShared() {
    if (!sharedReading())
        sharedReading() =
            std::make_unique<DocumentLoading::FolderReading>(mapsDirIn(DataFolder::path()));
}

MindMapStore &MindMapStore::shared() {
    // Lives until the process ends; never destroyed, so nothing at quit
    // depends on the order of static destruction.
    static MindMapStore *instance =
        new MindMapStore(DataFolder::path(), std::move(sharedReading()), nullptr);
    return *instance;
}

MindMapStore::MindMapStore(const QString &dataFolder, QObject *parent)
    : MindMapStore(dataFolder, nullptr, parent) {}

MindMapStore::MindMapStore(const QString &dataFolder,
                           std::unique_ptr<DocumentLoading::FolderReading> reading, QObject *parent)
    : QObject(parent), m_baseDir(QDir::cleanPath(dataFolder)) {
    m_appearance = new AppearanceSettings(this);
    m_processing = new ProcessingQueue(*this, this);
    m_imports = new DocumentImports(*this, *m_processing, this);
    m_audioDir = m_baseDir + QStringLiteral("/Audio");
    // What a crash left half written goes first: the durable writer's
    // temporary files and a join's partial output.
    DataFolder::makePrivate(m_baseDir);
    const QString journal = RecordingJournal::journalFolderIn(m_baseDir);
    // A link in place of a folder of ours is named at once; nothing is read
    // or written through it.
    checkOwnFolder(journal);
    for (const QString &folder : {journal, mapsDir(), m_audioDir})
        removeLeftovers(folder, folder == m_audioDir);
    // The journal is read, and its sessions without audio deleted, before
    // any folder of the store is made or any document read here (a reading
    // begun before the application started may already hold them: the
    // journal has no part in what it finds).
    m_recordings =
        new RecordingIntake(*this, *m_processing, RecordingJournal::loadAll(journal), this);
    for (const QString &folder : {mapsDir(), m_audioDir})
        checkOwnFolder(folder);
    loadDocuments(std::move(reading));
    m_recordings->clearFiledSessions();
    m_imports->finishInterrupted();
}

MindMapStore::~MindMapStore() {
    // The parts go while the store is whole, and each that has gone is
    // null to those still here.
    delete std::exchange(m_recordings, nullptr);
    delete std::exchange(m_imports, nullptr);
    delete std::exchange(m_processing, nullptr);
}

QString MindMapStore::mapsDir() const {
    return mapsDirIn(m_baseDir);
}

QString MindMapStore::documentPath(const QUuid &id) const {
    return mapsDir() + QLatin1Char('/') + DocumentCoding::uuidText(id) + QStringLiteral(".json");
}

void MindMapStore::loadDocuments(std::unique_ptr<DocumentLoading::FolderReading> reading) {
    // A reading begun early saw the folder as this one would: nothing else
    // writes documents while this process holds the data folder, and what
    // the store removed since then (a crash's temporary files) is no
    // document. Without one the folder is read now.
    DocumentLoading::Library library = reading && reading->folder() == mapsDir()
                                           ? reading->takeLibrary()
                                           : DocumentLoading::readLibrary(mapsDir());
    m_otherFiles = std::move(library.otherFiles);
    if (assign(m_maps, library.live))
        mapsDidChange();
    if (assign(m_trash, library.trashed))
        trashDidChange();
}

void MindMapStore::mapsDidChange() {
    m_mapsModel.setDocuments(m_maps);
    emit mapsChanged();
}

void MindMapStore::trashDidChange() {
    m_trashModel.setDocuments(m_trash);
    emit trashChanged();
}

namespace {

// Removes every document with the id; true when one was removed.
bool removeAll(QList<MindMapDocument> &list, const QUuid &id) {
    return list.removeIf([&](const MindMapDocument &d) { return d.id == id; }) > 0;
}

// Puts d in the place of the first document with its id, else at the front.
void replaceOrPrepend(QList<MindMapDocument> &list, const MindMapDocument &d) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const MindMapDocument &e) { return e.id == d.id; });
    if (it != list.end())
        *it = d;
    else
        list.prepend(d);
}

} // namespace

bool MindMapStore::save(const MindMapDocument &document) {
    // A notice names the document as the user knows it: its stored title.
    const auto stored = findDocument(document.id);
    const QString title = stored ? stored->title : document.title;
    const auto bytes = DocumentCoding::encode(document, DocumentCoding::Layout::Pretty);
    if (!bytes) {
        reportProblem(couldNotSaveTitle(title), invalidDocumentReason + notKeptSuffix);
        return false;
    }
    QString folderProblem;
    if (!DataFolder::ownFolder(mapsDir(), &folderProblem)) {
        reportProblem(couldNotSaveTitle(title), folderProblem + notKeptSuffix);
        return false;
    }
    int error = 0;
    if (!DurableFile::write(documentPath(document.id), *bytes, nullptr, &error)) {
        // The change is not kept in memory either: what the screens show is
        // what the next launch will find.
        reportProblem(couldNotSaveTitle(title), RegularFile::reasonText(error) + notKeptSuffix);
        return false;
    }
    if (!document.deletedAt) {
        if (removeAll(m_trash, document.id))
            trashDidChange();
        replaceOrPrepend(m_maps, document);
        DocumentLoading::sortLive(m_maps);
        mapsDidChange();
    } else {
        if (removeAll(m_maps, document.id))
            mapsDidChange();
        replaceOrPrepend(m_trash, document);
        trashDidChange();
    }
    return true;
}

QCoro::Task<QList<MindMapStore::Saved>> MindMapStore::saveAll(QList<MindMapDocument> documents) {
    QList<Saved> outcomes(documents.size(), Saved::Failed);
    if (documents.isEmpty())
        co_return outcomes;
    const QHash<QUuid, MindMapDocument> before = storedVersions(documents);
    // A worker's result: the system's reason, or the problem in the user's
    // words, when the file could not be written; nothing when it was.
    auto writing =
        Async::mapped(CancelToken(), documents, [folder = mapsDir()](const MindMapDocument &d) {
            const auto bytes = DocumentCoding::encode(d, DocumentCoding::Layout::Pretty);
            if (!bytes)
                return std::optional<QString>(invalidDocumentReason);
            QString folderProblem;
            if (!DataFolder::ownFolder(folder, &folderProblem))
                return std::optional<QString>(folderProblem);
            int error = 0;
            const QString path = folder + QLatin1Char('/') + DocumentCoding::uuidText(d.id) +
                                 QStringLiteral(".json");
            if (!DurableFile::write(path, *bytes, nullptr, &error))
                return std::optional<QString>(RegularFile::reasonText(error));
            return std::optional<QString>();
        });
    const QList<std::optional<QString>> problems = co_await std::move(writing);
    const QHash<QUuid, MindMapDocument> now = storedVersions(documents);
    QList<MindMapDocument> written;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const MindMapDocument &d = documents.at(i);
        const auto was = before.constFind(d.id);
        const auto is = now.constFind(d.id);
        if (problems.at(i)) {
            const QString title = was != before.cend() ? was->title : d.title;
            reportProblem(couldNotSaveTitle(title), *problems.at(i) + notKeptSuffix);
            continue;
        }
        const bool stillThere = is != now.cend();
        if ((was != before.cend()) != stillThere || (stillThere && *was != *is)) {
            // Changed here while the file was written: what that change
            // stored stands, on disk as in the lists.
            if (stillThere)
                rewrite(*is);
            else
                RegularFile::remove(documentPath(d.id));
            outcomes[i] = Saved::Overtaken;
            continue;
        }
        written.append(d);
        outcomes[i] = Saved::Written;
    }
    fileSaved(written);
    co_return outcomes;
}

void MindMapStore::rewrite(const MindMapDocument &document) {
    const auto bytes = DocumentCoding::encode(document, DocumentCoding::Layout::Pretty);
    int error = 0;
    if (bytes && DurableFile::write(documentPath(document.id), *bytes, nullptr, &error))
        return;
    // The lists hold a version the disk lost: the user hears of it.
    reportProblem(couldNotSaveTitle(document.title),
                  bytes ? RegularFile::reasonText(error) + QLatin1Char('.')
                        : invalidDocumentReason + QLatin1Char('.'));
}

QHash<QUuid, MindMapDocument>
MindMapStore::storedVersions(const QList<MindMapDocument> &documents) const {
    QSet<QUuid> ids;
    ids.reserve(documents.size());
    for (const MindMapDocument &d : documents)
        ids.insert(d.id);
    QHash<QUuid, MindMapDocument> found;
    for (const auto *list : {&m_maps, &m_trash}) {
        for (const MindMapDocument &d : *list) {
            if (ids.contains(d.id) && !found.contains(d.id))
                found.insert(d.id, d);
        }
    }
    return found;
}

void MindMapStore::fileSaved(const QList<MindMapDocument> &documents) {
    if (documents.isEmpty())
        return;
    QHash<QUuid, qsizetype> indexOf;
    for (qsizetype i = 0; i < documents.size(); ++i)
        indexOf.insert(documents.at(i).id, i);
    // As save() does for one: a written document takes the place of the
    // first with its id in the list its deletedAt names, or comes first
    // there, and leaves the other list. A list that did not change is not
    // announced; one that did is copied once.
    const auto refile = [&](QList<MindMapDocument> &list, bool trashed) {
        const auto belongs = [&](qsizetype i) {
            return bool(documents.at(i).deletedAt) == trashed;
        };
        QList<bool> there(documents.size(), false);
        bool changes = false;
        for (const MindMapDocument &d : std::as_const(list)) {
            if (const auto at = indexOf.constFind(d.id); at != indexOf.cend()) {
                there[*at] = true;
                changes = true;
            }
        }
        QList<MindMapDocument> fresh;
        fresh.reserve(list.size() + documents.size());
        for (qsizetype i = documents.size() - 1; i >= 0; --i) {
            if (belongs(i) && !there.at(i))
                fresh.append(documents.at(i));
        }
        if (!changes && fresh.isEmpty())
            return false;
        QList<bool> placed(documents.size(), false);
        for (const MindMapDocument &d : std::as_const(list)) {
            const auto at = indexOf.constFind(d.id);
            if (at == indexOf.cend()) {
                fresh.append(d);
            } else if (belongs(*at) && !placed.at(*at)) {
                fresh.append(documents.at(*at));
                placed[*at] = true;
            }
        }
        list = std::move(fresh);
        return true;
    };
    if (refile(m_maps, false)) {
        DocumentLoading::sortLive(m_maps);
        mapsDidChange();
    }
    if (refile(m_trash, true))
        trashDidChange();
}

std::optional<MindMapDocument> MindMapStore::findMap(const QUuid &id) const {
    for (const MindMapDocument &d : m_maps) {
        if (d.id == id)
            return d;
    }
    return std::nullopt;
}

std::optional<MindMapDocument> MindMapStore::findDocument(const QUuid &id) const {
    if (auto d = findMap(id))
        return d;
    for (const MindMapDocument &d : m_trash) {
        if (d.id == id)
            return d;
    }
    return std::nullopt;
}

bool MindMapStore::deleteDocumentFiles(const MindMapDocument &document) {
    // The document's file goes first: while it cannot be deleted the
    // document keeps its place, and its audio with it, and the deletion can
    // be tried again. Audio that cannot be deleted after it is reported.
    // Every file that carries its id goes, its own the last of them: a
    // copy left behind would bring the document back at the next launch.
    QString reason;
    QStringList files = m_otherFiles.value(document.id);
    for (QString &name : files)
        name = mapsDir() + QLatin1Char('/') + name;
    files.append(documentPath(document.id));
    for (const QString &file : std::as_const(files)) {
        if (!RegularFile::remove(file, &reason)) {
            reportProblem(couldNotDeleteTitle(document.title), reason + notDeletedSuffix);
            return false;
        }
    }
    m_otherFiles.remove(document.id);
    for (const Recording &r : document.recordings) {
        const auto path = FileNames::pathIn(m_audioDir, r.audioFileName);
        if (path && !RegularFile::remove(*path, &reason))
            reportProblem(couldNotDeleteTitle(document.title), reason + notDeletedSuffix);
    }
    return true;
}

// ---- problems with the files

QString MindMapStore::okText() {
    return QStringLiteral("OK");
}

QString MindMapStore::couldNotSaveTitle(const QString &documentTitle) {
    return QStringLiteral("Couldn\u2019t save \u201C") + documentTitle + QStringLiteral("\u201D");
}

QString MindMapStore::couldNotDeleteTitle(const QString &documentTitle) {
    return QStringLiteral("Couldn\u2019t delete \u201C") + documentTitle + QStringLiteral("\u201D");
}

QString MindMapStore::dataFolderProblemTitle() {
    return QStringLiteral("Quillory can\u2019t use its data folder");
}

bool MindMapStore::checkOwnFolder(const QString &folder) {
    QString problem;
    if (DataFolder::ownFolder(folder, &problem))
        return true;
    // A folder that cannot be made (a read-only disk) is passed over here,
    // as at every launch; what stands in its place is named.
    const QFileInfo entry(folder);
    if (entry.isSymLink() || entry.exists())
        reportProblem(dataFolderProblemTitle(), problem + QLatin1Char('.'));
    return false;
}

void MindMapStore::reportProblem(const QString &heading, const QString &reason) {
    m_saveProblemSystemReason = reason.section(QStringLiteral(". "), 0, 0);
    if (m_saveProblem == heading && m_saveProblemReason == reason)
        return;
    m_saveProblem = heading;
    m_saveProblemReason = reason;
    emit saveProblemChanged();
}

void MindMapStore::dismissSaveProblem() {
    m_saveProblemSystemReason.clear();
    if (m_saveProblem.isEmpty() && m_saveProblemReason.isEmpty())
        return;
    m_saveProblem.clear();
    m_saveProblemReason.clear();
    emit saveProblemChanged();
}
