#pragma once

#include "model/AppTheme.h"
#include "model/Models.h"
#include "views/DocumentFollower.h"
#include "views/StoreConnection.h"
#include "views/map/notes/NotesLook.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <qqmlintegration.h>

#include <memory>
#include <optional>

class DateTimeText;
class MindMapStore;

// What the notes page shows of a document: its note, and its recordings and
// typed notes newest first with their dates, lengths or word counts and
// transcripts. It follows the store's live document, and keeps which rows
// are open by recording id, so a row stays open while others are added;
// a new page starts with every row closed.
class NotesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mapId READ mapId WRITE setMapId NOTIFY mapIdChanged)
    Q_PROPERTY(bool live READ live NOTIFY documentChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY documentChanged)
    // Each: heading (text), points (texts).
    Q_PROPERTY(QVariantList sections READ sections NOTIFY documentChanged)
    Q_PROPERTY(QStringList actionItems READ actionItems NOTIFY documentChanged)
    // Each, last recording first: id, date, meta, body, transcribed.
    Q_PROPERTY(QVariantList recordings READ recordings NOTIFY documentChanged)
    Q_PROPERTY(QStringList expandedIds READ expandedIds NOTIFY expandedIdsChanged)
    Q_PROPERTY(bool addNoteEnabled READ addNoteEnabled NOTIFY documentChanged)
    Q_PROPERTY(QString listHeading READ listHeading CONSTANT)
    Q_PROPERTY(QString nextStepsHeading READ nextStepsHeading CONSTANT)
    Q_PROPERTY(QString addNoteHint READ addNoteHint CONSTANT)
    Q_PROPERTY(QString addNoteLabel READ addNoteLabel CONSTANT)
    Q_PROPERTY(QString addNoteHelp READ addNoteHelp CONSTANT)
    Q_PROPERTY(QString centeredLabel READ centeredLabel CONSTANT)
    Q_PROPERTY(QString fullWidthLabel READ fullWidthLabel CONSTANT)
    Q_PROPERTY(QString smallerHelp READ smallerHelp CONSTANT)
    Q_PROPERTY(QString largerHelp READ largerHelp CONSTANT)
    Q_PROPERTY(QString sliderHelp READ sliderHelp CONSTANT)
    Q_PROPERTY(QString percentHelp READ percentHelp CONSTANT)

public:
    explicit NotesViewModel(QObject *parent = nullptr);
    ~NotesViewModel() override;

    // The shared store unless a test sets one before the first use.
    MindMapStore &store();
    void setStore(MindMapStore *store) { m_store.set(store); }

    QString mapId() const { return m_follower.id(); }
    void setMapId(const QString &id);

    bool live() const { return m_follower.document().has_value(); }
    QString overview() const;
    QVariantList sections() const;
    QStringList actionItems() const;
    QVariantList recordings() const;
    QStringList expandedIds() const { return m_expanded; }
    bool addNoteEnabled() const;

    static QString listHeading();
    static QString nextStepsHeading();
    static QString addNoteHint();
    static QString addNoteLabel();
    static QString addNoteHelp();
    static QString centeredLabel();
    static QString fullWidthLabel();
    static QString smallerHelp();
    static QString largerHelp();
    static QString sliderHelp();
    static QString percentHelp();

    // A recording's row: the meta text ("12:34", "Note · 3 words") and the
    // transcript shown when it is open.
    static QString metaText(const Recording &recording);
    static QString bodyText(const Recording &recording);

    Q_INVOKABLE static NotesLook look(AppearanceNames::AppTheme theme);
    // The marker colour of the section at index.
    Q_INVOKABLE static QColor markerColor(AppearanceNames::AppTheme theme, int index);
    Q_INVOKABLE void toggleExpanded(const QString &recordingId);

signals:
    void mapIdChanged();
    void documentChanged();
    void expandedIdsChanged();

private:
    const std::optional<MindMapDocument> &document() const { return m_follower.document(); }

    StoreConnection m_store{this};
    DocumentFollower m_follower{m_store};
    QStringList m_expanded;
    std::unique_ptr<DateTimeText> m_dates;
};
