#pragma once

#include "model/Models.h"

#include <QAbstractListModel>

// A read-only view of one of the store's document lists for QML (the state
// role is "processingState": a bare "state" would be an Item's own). The store
// hands it every new version of its list; views bind to the roles and to
// count. Rows that come and go are inserted and removed, so a view keeps
// the cells of the rows that stay.
class DocumentListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        DocumentIdRole = Qt::UserRole + 1,
        TitleRole,
        TitleLockedRole,
        MaskedRole,
        CoverColorRole,
        CoverColorModernRole,
        CreatedAtRole,
        UpdatedAtRole,
        DeletedAtRole,
        StateRole,
        StateMessageRole,
        RecordingCountRole,
        NodeCountRole,
    };
    Q_ENUM(Role)

    explicit DocumentListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setDocuments(const QList<MindMapDocument> &documents);
    int count() const { return int(m_documents.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    bool changeRows(const QList<MindMapDocument> &documents);

    QList<MindMapDocument> m_documents;
};

// "idle", "transcribing", "summarizing" or "failed".
QString stateName(const ProcessingState &state);
