/*
 * Compares each new version of the document list with the one held and announces the difference as
 * row removals, then insertions, then content changes, or as a full reset where that is not
 * possible. Documents are matched by id, so an edited one keeps its row. Views then read the roles
 * from the model's own copy.
 */
#include "store/DocumentListModel.h"

#include "model/DocumentCoding.h"

#include <QHash>

namespace {

// An absent value becomes an invalid QVariant, which QML sees as undefined.
template <typename T> QVariant optionalValue(const std::optional<T> &value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

QString stateName(const ProcessingState &state) {
    switch (state.kind()) {
    case ProcessingState::Case::Idle:
        return QStringLiteral("idle");
    case ProcessingState::Case::Transcribing:
        return QStringLiteral("transcribing");
    case ProcessingState::Case::Summarizing:
        return QStringLiteral("summarizing");
    case ProcessingState::Case::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

namespace {

// Where each id stands in the list; nothing when an id is there twice.
std::optional<QHash<QUuid, int>> placesOf(const QList<MindMapDocument> &documents) {
    QHash<QUuid, int> places;
    places.reserve(documents.size());
    for (int i = 0; i < documents.size(); ++i) {
        if (places.contains(documents.at(i).id))
            return std::nullopt;
        places.insert(documents.at(i).id, i);
    }
    return places;
}

} // namespace

void DocumentListModel::setDocuments(const QList<MindMapDocument> &documents) {
    // Compared before the update, after which both sizes are equal.
    const bool countChanges = documents.size() != m_documents.size();
    if (!changeRows(documents)) {
        beginResetModel();
        m_documents = documents;
        endResetModel();
    }
    if (countChanges)
        emit countChanged();
}

// Removes the rows whose documents left and inserts those that came, a run
// at a time, then tells the rows that stayed and changed: a view keeps the
// cells of every other row. False, changing nothing, when the documents
// that stay are not in the same order (or an id is there twice).
bool DocumentListModel::changeRows(const QList<MindMapDocument> &documents) {
    // With either list empty no row can stay, so the reset costs a view nothing.
    if (m_documents.isEmpty() || documents.isEmpty())
        return false;
    const auto was = placesOf(m_documents);
    const auto now = placesOf(documents);
    if (!was || !now)
        return false;
    // Checked before anything is edited. Was A B C, now X A C: A is at 1, B is gone, C is at 2, so
    // the order holds. Was A B C, now A C B: the places run 0, 2, 1, and the step back refuses it.
    int lastPlace = -1;
    for (const MindMapDocument &d : std::as_const(m_documents)) {
        const int place = now->value(d.id, -1);
        if (place < 0)
            continue;
        if (place < lastPlace)
            return false;
        lastPlace = place;
    }
    // From the bottom up, so a removal does not shift the rows still to be looked at. Was A B C D,
    // now A D: row 3 stays, then rows 1 to 2 go as one run.
    for (int row = int(m_documents.size()) - 1; row >= 0;) {
        if (now->contains(m_documents.at(row).id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !now->contains(m_documents.at(first - 1).id))
            --first;
        beginRemoveRows({}, first, row);
        m_documents.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
    // Only the rows that stay are left, in their new order. Going down the new list, everything
    // above row is already in place, so its index is also where to insert: A D becoming A X Y D
    // inserts rows 1 to 2.
    for (int row = 0; row < documents.size();) {
        if (was->contains(documents.at(row).id)) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < documents.size() && !was->contains(documents.at(end).id))
            ++end;
        beginInsertRows({}, row, end - 1);
        // Blank documents open the whole gap at once, and are filled before endInsertRows lets
        // views read them.
        m_documents.insert(row, end - row, MindMapDocument());
        for (int i = row; i < end; ++i)
            m_documents[i] = documents.at(i);
        endInsertRows();
        row = end;
    }
    // Both lists now have the same ids at the same rows, so only contents can differ. Neighbouring
    // changes share one signal: if rows 1 and 2 of four changed, it covers 1 to 2. Rows just
    // inserted compare equal and are passed over.
    for (int row = 0; row < documents.size();) {
        if (m_documents.at(row) == documents.at(row)) {
            ++row;
            continue;
        }
        int end = row;
        while (end < documents.size() && !(m_documents.at(end) == documents.at(end))) {
            m_documents[end] = documents.at(end);
            ++end;
        }
        // No roles are named, so views take every role of these rows as changed.
        emit dataChanged(index(row), index(end - 1));
        row = end;
    }
    return true;
}

int DocumentListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant DocumentListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_documents.size())
        return {};
    const MindMapDocument &d = m_documents.at(index.row());
    switch (role) {
    case DocumentIdRole:
        return DocumentCoding::uuidText(d.id);
    case TitleRole:
        return d.title;
    case TitleLockedRole:
        return d.titleLocked.value_or(false);
    case MaskedRole:
        return d.masked.value_or(false);
    case CoverColorRole:
        return optionalValue(d.coverColor);
    case CoverColorModernRole:
        return optionalValue(d.coverColorModern);
    case CreatedAtRole:
        return d.createdAt;
    case UpdatedAtRole:
        return d.updatedAt;
    case DeletedAtRole:
        return optionalValue(d.deletedAt);
    case StateRole:
        return stateName(d.state);
    case StateMessageRole:
        return d.state.message();
    case RecordingCountRole:
        return int(d.recordings.size());
    case NodeCountRole:
        return int(d.nodes.size());
    }
    return {};
}

QHash<int, QByteArray> DocumentListModel::roleNames() const {
    // QML delegates bind to these names, so renaming one here breaks them without a compile error.
    return {{DocumentIdRole, "documentId"},     {TitleRole, "title"},
            {TitleLockedRole, "titleLocked"},   {MaskedRole, "masked"},
            {CoverColorRole, "coverColor"},     {CoverColorModernRole, "coverColorModern"},
            {CreatedAtRole, "createdAt"},       {UpdatedAtRole, "updatedAt"},
            {DeletedAtRole, "deletedAt"},       {StateRole, "processingState"},
            {StateMessageRole, "stateMessage"}, {RecordingCountRole, "recordingCount"},
            {NodeCountRole, "nodeCount"}};
}
