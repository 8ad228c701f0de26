#pragma once

#include "model/Models.h"
#include "views/home/MapSearch.h"

#include <QAbstractListModel>
#include <QHash>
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
        // The row's own number, which colours a cover without a chosen
        // colour. A row that changes place is told once, after the rows
        // have changed, where a view's index changes with each run of rows
        // that comes or goes before it.
        PositionRole,
    };
    Q_ENUM(Role)

    explicit HomeListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setDocuments(const QList<MindMapDocument> &documents);
    void setSearch(const QString &search);
    void setSelected(const QSet<QString> &ids);

    int count() const { return int(m_built.size() + m_rows.size() - m_rest); }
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
    struct Row {
        // Index in m_documents; a row on its way out points into m_leaving
        // instead, as -(index + 1).
        int document = 0;
        QUuid id;
    };

    // Given where each id now stands when the documents changed; null when
    // only the search did.
    void refilter(const QHash<QUuid, int> *indexOfId);
    void emitChanged(const QList<QList<int>> &rolesOfRow);
    void dropUnlisted();
    void putInOrder(const QList<QUuid> &order);
    void insertArriving(const QList<Row> &target, const QList<int> &wasAt);
    const Row &rowAt(int row) const;
    void finishEdit();

    QList<MindMapDocument> m_documents;
    // The list the leaving rows were made from, kept until they are gone.
    QList<MindMapDocument> m_leaving;
    // For each document, the index of the first one in the list with its
    // id: itself, unless the list holds the id twice.
    QList<int> m_firstWithSameId;
    QString m_search;
    MapSearch m_searchIndex;
    QSet<QString> m_selected;
    // The rows are m_built followed by m_rows from m_rest on. While the rows
    // change, the ones already in place go to m_built and the rest are read
    // from m_rows, so a change touches every row once instead of shifting
    // the tail for each run; otherwise m_built is empty and m_rest 0.
    QList<Row> m_built;
    QList<Row> m_rows;
    qsizetype m_rest = 0;
};
