#include "store/DocumentListModel.h"

#include "model/DocumentCoding.h"

namespace {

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

void DocumentListModel::setDocuments(const QList<MindMapDocument> &documents) {
    const bool countChanges = documents.size() != m_documents.size();
    beginResetModel();
    m_documents = documents;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int DocumentListModel::rowCount(const QModelIndex &parent) const {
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
    return {{DocumentIdRole, "documentId"},     {TitleRole, "title"},
            {TitleLockedRole, "titleLocked"},   {MaskedRole, "masked"},
            {CoverColorRole, "coverColor"},     {CoverColorModernRole, "coverColorModern"},
            {CreatedAtRole, "createdAt"},       {UpdatedAtRole, "updatedAt"},
            {DeletedAtRole, "deletedAt"},       {StateRole, "processingState"},
            {StateMessageRole, "stateMessage"}, {RecordingCountRole, "recordingCount"},
            {NodeCountRole, "nodeCount"}};
}
