#pragma once

#include "model/Models.h"

#include <QObject>
#include <QString>

#include <optional>

class StoreConnection;

// One document of the store, followed by its id (upper- or lower-case
// text): looked up again whenever the id, the store or the store's list of
// documents changes. An id that names no live document (empty, not an id,
// deleted, in the Trash) gives none. Until the id names a document the
// store is not touched, so a model on the shared store reads it only once it
// has something to show.
class DocumentFollower : public QObject {
    Q_OBJECT

public:
    // store: the model's; the follower listens to it for as long as both
    // live.
    explicit DocumentFollower(StoreConnection &store, QObject *parent = nullptr);

    QString id() const { return m_id; }
    // Emits idChanged, then looks the document up.
    void setId(const QString &id);

    // The document as the last look-up found it.
    const std::optional<MindMapDocument> &document() const { return m_document; }
    // The document as the store holds it at this moment, for an action that
    // must act on nothing older; it changes nothing here.
    std::optional<MindMapDocument> lookUp() const;
    // Looks the document up and announces it.
    void refresh();

signals:
    void idChanged();
    // After every look-up, whether or not the document differs: the model
    // compares what it shows. Also when the document vanished
    // (document() is then empty).
    void documentChanged();

private:
    StoreConnection &m_store;
    QString m_id;
    std::optional<MindMapDocument> m_document;
};
