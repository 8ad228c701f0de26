/*
 * Lists and edits the stored documents from the command line. run() picks the command by name and
 * argument count; each command then loads its own store inside withDataFolderLocked. Those that
 * take ids check them before changing anything, and edits are followed by a look at the store's
 * save problem, so success is not printed for a change that failed to reach the disk. Batch
 * changes must be waited for before their outcome is read. Exit status 2 marks a wrong call, 1 an
 * unknown document or a failed write.
 */
#include "DataFolderAccess.h"
#include "TerminalText.h"
#include "Verb.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/files/DataFolder.h"
#include "store/DocumentListModel.h"
#include "store/MindMapStore.h"

#include <QSet>

namespace {

void printList(const char *heading, const QList<MindMapDocument> &documents, QTextStream &out) {
    // The heading carries the count, so an empty list still prints a line, such as trash (0):.
    out << heading << " (" << documents.size() << "):\n";
    for (const MindMapDocument &d : documents) {
        out << DocumentCoding::uuidText(d.id) << '\t' << stateName(d.state) << '\t'
            << terminalText(d.title);
        if (d.state.isFailed())
            out << '\t' << terminalText(d.state.message());
        out << '\n';
    }
}

int list(QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        printList("maps", store.maps(), out);
        printList("trash", store.trash(), out);
        return 0;
    });
}

std::optional<QUuid> parseId(const QString &text, QTextStream &err) {
    // Malformed text gives the null id, which therefore cannot name a document.
    const QUuid id = QUuid::fromString(text);
    if (id.isNull()) {
        err << text << ": not a document id" << Qt::endl;
        return std::nullopt;
    }
    return id;
}

// The ids of args, each naming a document that find() yields; nothing when
// one does not, so a typing error changes no document at all.
template <typename Find>
std::optional<QList<QUuid>> knownIds(const QStringList &args, Find find, const char *where,
                                     QTextStream &err) {
    // Keeps the order of args and any repeated id. On success there is one id per argument, so
    // callers that pass one argument may use first().
    QList<QUuid> ids;
    for (const QString &text : args) {
        const auto id = parseId(text, err);
        if (!id)
            return std::nullopt;
        if (!find(*id)) {
            err << DocumentCoding::uuidText(*id) << ": no document " << where << Qt::endl;
            return std::nullopt;
        }
        ids.append(*id);
    }
    return ids;
}

// Runs change on the live documents args name and prints, per document,
// whether its stored version changed.
int onLive(const QStringList &args, QTextStream &out, QTextStream &err,
           const std::function<void(MindMapStore &, const QList<QUuid> &)> &change) {
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        // The lookup covers live documents only, so an id in the Trash stops the command here.
        const auto ids = knownIds(
            args, [&](const QUuid &id) { return store.findMap(id); }, "outside the Trash", err);
        if (!ids)
            return 1;
        // Full copies from before the change, kept to compare with afterwards; the store itself no
        // longer has the old versions by then.
        QList<MindMapDocument> before;
        for (const QUuid &id : *ids)
            before.append(*store.findDocument(id));
        // The order from here matters: change, wait for the workers, check for a save problem,
        // then compare. Comparing sooner could print a result that a failed write takes back.
        change(store, *ids);
        // Changes of many documents are written on workers.
        Async::runToEnd(store.batchesSettled());
        // A change that could not be written was undone: nothing changed.
        if (!store.saveProblem().isEmpty()) {
            err << "cannot save: " << store.saveProblemSystemReason() << Qt::endl;
            return 1;
        }
        // One line per argument, so an id given twice is printed twice. A document that can no
        // longer be found counts as changed.
        for (const MindMapDocument &old : before) {
            const auto now = store.findDocument(old.id);
            out << DocumentCoding::uuidText(old.id) << '\t'
                << (now && *now == old ? "unchanged" : "changed") << '\n';
        }
        return 0;
    });
}

int discardUnbuilt(const QString &idText, QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        const auto ids = knownIds(
            {idText}, [&](const QUuid &id) { return store.findMap(id); }, "outside the Trash", err);
        if (!ids)
            return 1;
        // The result tells whether the whole document went to the Trash. It is printed only once
        // the save is known to have worked.
        const bool trashed = store.discardUnbuilt(ids->first());
        if (!store.saveProblem().isEmpty()) {
            err << "cannot save: " << store.saveProblemSystemReason() << Qt::endl;
            return 1;
        }
        out << (trashed ? "trashed" : "kept") << '\n';
        return 0;
    });
}

// The home screen's move to the Trash and the settings panel's Restore.
int setTrashed(const QString &idText, bool trashed, QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        // Finds a document only if it is on the other side of the move. With trashed true, a live
        // document has no deletedAt, and false != true finds it; one already in the Trash gives
        // true != true and is refused, so its deletion date is not overwritten.
        const auto find = [&](const QUuid &id) {
            auto d = store.findDocument(id);
            return d && d->deletedAt.has_value() != trashed ? d : std::nullopt;
        };
        const auto ids =
            knownIds({idText}, find, trashed ? "outside the Trash" : "in the Trash", err);
        if (!ids)
            return 1;
        // The same lookup succeeded just above and nothing has changed the store since, so there
        // is a document to take.
        MindMapDocument document = *find(ids->first());
        if (trashed)
            document.deletedAt = QDateTime::currentDateTimeUtc();
        else
            document.deletedAt.reset();
        // The edit was made on a copy; the store learns of it only through this call.
        if (!store.saveAndReport(document)) {
            err << "cannot save: " << store.saveProblemSystemReason() << Qt::endl;
            return 1;
        }
        out << DocumentCoding::uuidText(document.id) << '\t' << (trashed ? "trashed" : "restored")
            << '\n';
        return 0;
    });
}

int emptyTrash(QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        // Counted before emptying, as the number deleted is the difference: of 5 documents with 2
        // left over, it prints deleted 3. That line appears even when a problem follows and the
        // exit status is 1.
        const qsizetype count = store.trash().size();
        store.emptyTrash();
        Async::runToEnd(store.batchesSettled());
        // Only what is gone from disk counts as deleted.
        out << "deleted " << count - store.trash().size() << '\n';
        if (!store.saveProblem().isEmpty()) {
            err << "cannot delete: " << store.saveProblemSystemReason() << Qt::endl;
            return 1;
        }
        return 0;
    });
}

int run(const QStringList &args, QTextStream &out, QTextStream &err) {
    // value(0) gives an empty string when there are no arguments, which matches no command and
    // ends in the usage text.
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    if (args == QStringList{QStringLiteral("list")})
        return list(out, err);
    // The title must be a single argument, quoted in the shell if it has spaces. Only the id is
    // passed on to onLive(), which would otherwise try to read the title as an id. The lambda may
    // refer to rest because onLive() runs it before returning.
    if (sub == QLatin1String("rename") && rest.size() == 2)
        return onLive(rest.mid(0, 1), out, err, [&](MindMapStore &store, const QList<QUuid> &ids) {
            store.rename(ids.first(), rest[1]);
        });
    if ((sub == QLatin1String("mask") || sub == QLatin1String("unmask")) && !rest.isEmpty()) {
        const bool mask = sub == QLatin1String("mask");
        return onLive(rest, out, err, [&](MindMapStore &store, const QList<QUuid> &ids) {
            // The set folds repeated ids into one, so each document is changed once.
            store.setMasked(QSet<QUuid>(ids.cbegin(), ids.cend()), mask);
        });
    }
    if (sub == QLatin1String("color") && rest.size() == 2) {
        // Left empty for none, which the store receives in place of an index.
        std::optional<qint64> index;
        if (rest[1] != QLatin1String("none")) {
            bool ok = false;
            index = rest[1].toLongLong(&ok);
            // Text that is no whole number and negative values such as -1 are refused before the
            // data folder is opened; 0 is the lowest index accepted.
            if (!ok || *index < 0) {
                err << rest[1] << ": not a palette index" << Qt::endl;
                return 2;
            }
        }
        return onLive(rest.mid(0, 1), out, err, [&](MindMapStore &store, const QList<QUuid> &ids) {
            store.setCoverColor(ids.first(), index);
        });
    }
    if (sub == QLatin1String("discard-unbuilt") && rest.size() == 1)
        return discardUnbuilt(rest[0], out, err);
    if (sub == QLatin1String("trash") && rest.size() == 1)
        return setTrashed(rest[0], true, out, err);
    if (sub == QLatin1String("restore") && rest.size() == 1)
        return setTrashed(rest[0], false, out, err);
    if (args == QStringList{QStringLiteral("empty-trash")})
        return emptyTrash(out, err);
    // Also reached by a known command with the wrong number of arguments, as the counts are part
    // of the tests above.
    err << "usage: quillory-tool store list|rename|mask|unmask|color|discard-unbuilt|trash|"
           "restore|empty-trash ..."
        << Qt::endl;
    return 2;
}

} // namespace

Verb storeVerb() {
    return {"store",
            "store list                load the data folder as the app does and print every\n"
            "                          document: id, state after repair, title (and a\n"
            "                          failure's message)\n"
            "store rename ID TITLE     rename a live document (trimmed; locks the title)\n"
            "store mask|unmask ID...   hide or show the titles of live documents\n"
            "store color ID INDEX|none set the cover colour of the active theme\n"
            "                          (these three print changed or unchanged per document)\n"
            "store discard-unbuilt ID  drop what was added since the last build; prints\n"
            "                          trashed when the whole document went, else kept\n"
            "store trash|restore ID    move a document to the Trash or back\n"
            "store empty-trash         delete every trashed document and its audio",
            run};
}
