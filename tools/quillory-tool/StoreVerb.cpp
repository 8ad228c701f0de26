#include "DataFolder.h"
#include "DataFolderAccess.h"
#include "DocumentCoding.h"
#include "DocumentListModel.h"
#include "MindMapStore.h"
#include "Verb.h"

namespace {

void printList(const char *heading, const QList<MindMapDocument> &documents, QTextStream &out) {
    out << heading << " (" << documents.size() << "):\n";
    for (const MindMapDocument &d : documents) {
        out << DocumentCoding::uuidText(d.id) << '\t' << stateName(d.state) << '\t' << d.title;
        if (d.state.isFailed())
            out << '\t' << d.state.message();
        out << '\n';
    }
}

int list(QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        const MindMapStore store(DataFolder::path());
        printList("maps", store.maps(), out);
        printList("trash", store.trash(), out);
        return 0;
    });
}

} // namespace

Verb storeVerb() {
    return {"store",
            "store list         load the data folder as the app does and print every document:\n"
            "                   id, state after repair, title (and a failure's message)",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (args == QStringList{QStringLiteral("list")})
                    return list(out, err);
                err << "usage: quillory-tool store list" << Qt::endl;
                return 2;
            }};
}
