#pragma once

#include "model/Models.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

// The documents the home screen lists: the store's live documents that match
// the search, in the store's order, each with what its card or row shows.
// It holds the store's list itself (shared, not copied) and the indexes of
// the matches; a new list or search changes the rows by removing, moving and
// inserting, so every cell that stays keeps its identity.
class HomeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen owns its list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        DocumentIdRole = Qt::UserRole + 1,
        TitleRole,
        ShownTitleRole,
        MaskedRole,
        AccessibleNameRole,
        CoverColorRole,
        CoverColorModernRole,
        DateTextRole,
        RecordingsTextRole,
        StatusTextRole,
        StatusToneRole,
        MiniMapBarsRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    explicit HomeListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setDocuments(const QList<MindMapDocument> &documents);
    void setSearch(const QString &search);
    void setSelected(const QSet<QString> &ids);

    int count() const { return int(m_ids.size()); }
    // The listed documents' ids as upper-case text, in order.
    Q_INVOKABLE QStringList ids() const;
    // The row of the document, or -1 when it is not listed.
    Q_INVOKABLE int indexOf(const QString &id) const;
    const MindMapDocument &documentAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void refilter(bool documentsChanged);

    QList<MindMapDocument> m_documents;
    QString m_search;
    QSet<QString> m_selected;
    // Per row: the document's index in m_documents and its id.
    QList<int> m_rows;
    QList<QUuid> m_ids;
};
