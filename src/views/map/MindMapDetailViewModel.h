#pragma once

#include "model/AppTheme.h"
#include "model/Models.h"
#include "views/DocumentFollower.h"
#include "views/StoreConnection.h"
#include "views/map/MapLook.h"
#include "views/map/MapStatus.h"

#include <QObject>
#include <QStringList>
#include <qqmlintegration.h>

#include <optional>

class MindMapStore;

// The map screen's state and rules: which tab, status, content and dialog it
// shows for its document, and what its buttons do. It keeps no copy of the
// document: every property is worked out from the store's live document,
// anew whenever the store's list changes, and every action looks the
// document up at the moment it acts, doing nothing once the document has
// left the live list.
class MindMapDetailViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mapId READ mapId WRITE setMapId NOTIFY mapIdChanged)
    Q_PROPERTY(bool live READ live NOTIFY documentChanged)
    Q_PROPERTY(QString title READ title NOTIFY documentChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY documentChanged)
    Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(bool addingText READ addingText NOTIFY overlayChanged)
    Q_PROPERTY(bool confirmingDiscard READ confirmingDiscard NOTIFY overlayChanged)
    Q_PROPERTY(bool screenEnabled READ screenEnabled NOTIFY overlayChanged)
    Q_PROPERTY(Overlay overlay READ overlay NOTIFY overlayChanged)
    Q_PROPERTY(Content content READ content NOTIFY contentChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY documentChanged)
    Q_PROPERTY(bool placeholderShowsNote READ placeholderShowsNote NOTIFY documentChanged)
    Q_PROPERTY(Status status READ status NOTIFY documentChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY documentChanged)
    Q_PROPERTY(bool keptRecording READ keptRecording NOTIFY documentChanged)
    Q_PROPERTY(bool showsSettings READ showsSettings NOTIFY documentChanged)
    Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY documentChanged)
    Q_PROPERTY(QString discardHelp READ discardHelp NOTIFY documentChanged)
    Q_PROPERTY(QString discardTitle READ discardTitle NOTIFY documentChanged)
    Q_PROPERTY(QString discardHeading READ discardHeading NOTIFY documentChanged)
    Q_PROPERTY(QString discardBody READ discardBody NOTIFY documentChanged)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
    Q_PROPERTY(QString addNoteLabel READ addNoteLabel CONSTANT)
    Q_PROPERTY(QString addNoteShortLabel READ addNoteShortLabel CONSTANT)
    Q_PROPERTY(QString addRecordingLabel READ addRecordingLabel CONSTANT)
    Q_PROPERTY(QString addRecordingShortLabel READ addRecordingShortLabel CONSTANT)
    Q_PROPERTY(QString addNoteHelp READ addNoteHelp CONSTANT)
    Q_PROPERTY(QString settingsLabel READ settingsLabel CONSTANT)
    Q_PROPERTY(QString discardLabel READ discardLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString yesDiscardLabel READ yesDiscardLabel CONSTANT)

public:
    enum Tab { MapTab, NotesTab };
    Q_ENUM(Tab)
    enum Overlay { NoOverlay, AddNoteOverlay, DiscardOverlay };
    Q_ENUM(Overlay)
    enum Content { PlaceholderContent, NotesContent, CanvasContent };
    Q_ENUM(Content)
    enum Status { NoStatus, ProgressStatus, BannerStatus };
    Q_ENUM(Status)

    explicit MindMapDetailViewModel(QObject *parent = nullptr);

    // The shared store unless one is set (tests set their own) before the
    // first use.
    MindMapStore &store();
    void setStore(MindMapStore *store) { m_store.set(store); }

    QString mapId() const { return m_follower.id(); }
    void setMapId(const QString &id);

    // The live document as the store holds it now.
    std::optional<MindMapDocument> document();

    bool live() const { return m_shown.has_value(); }
    QString title() const;
    bool processing() const;
    int tab() const { return m_tab; }
    static QStringList tabLabels();
    bool addingText() const { return m_addingText; }
    bool confirmingDiscard() const { return m_confirmingDiscard; }
    // The header, tabs and content take input only while no dialog shows.
    bool screenEnabled() const { return !m_addingText && !m_confirmingDiscard; }
    Overlay overlay() const;
    Content content() const;
    QString placeholderText() const;
    bool placeholderShowsNote() const;
    Status status() const;
    QString statusText() const { return m_status.text; }
    bool keptRecording() const { return m_status.keptRecording; }
    bool showsSettings() const { return m_status.showsSettings; }
    QString retryLabel() const { return m_status.retryLabel; }
    QString discardHelp() const { return m_status.discardHelp; }
    QString discardTitle() const;
    QString discardHeading() const;
    QString discardBody() const;

    static QString backLabel();
    static QString addNoteLabel();
    static QString addNoteShortLabel();
    static QString addRecordingLabel();
    static QString addRecordingShortLabel();
    static QString addNoteHelp();
    static QString settingsLabel();
    static QString discardLabel();
    static QString cancelLabel();
    static QString yesDiscardLabel();

    Q_INVOKABLE static MapLook look(AppearanceNames::AppTheme theme);
    // The header row: the back button, the title (at least 200 wide, else
    // all free width) and the action group, 18 apart. Whether the group with
    // its long labels fits beside the narrowest title, and the title's width
    // beside a group of the given width.
    Q_INVOKABLE static bool longActionsFit(qreal rowWidth, qreal backWidth, qreal longWidth);
    Q_INVOKABLE static qreal titleWidth(qreal rowWidth, qreal backWidth, qreal groupWidth);

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void selectTab(int tab);
    // Opens the add-note dialog; not while the document is processed.
    Q_INVOKABLE void requestAddNote();
    // The dialog's Add: closes it, then files the text into the document.
    Q_INVOKABLE void addNote(const QString &text);
    Q_INVOKABLE void cancelAddNote();
    // Asks the root view for the recording screen; not while processing.
    Q_INVOKABLE void requestAddRecording();
    // Asks the root view for the settings panel, while the document is live.
    Q_INVOKABLE void openSettings();
    // Retry, or Build for a kept recording: queues the document.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void requestDiscard();
    Q_INVOKABLE void cancelDiscard();
    // Closes the dialog and discards; leaves the screen when the document
    // went to the Trash.
    Q_INVOKABLE void confirmDiscard();

signals:
    void mapIdChanged();
    void documentChanged();
    void tabChanged();
    void overlayChanged();
    void contentChanged();
    // Leave the screen.
    void backRequested();
    // Open the recording screen for this document.
    void addIdeaRequested();
    // Open the settings panel.
    void settingsRequested();

private:
    void refresh();
    void setOverlayFlags(bool addingText, bool confirmingDiscard);
    // The live document when the screen takes input for it.
    std::optional<MindMapDocument> actionTarget();

    StoreConnection m_store{this};
    DocumentFollower m_follower{m_store};
    // The document as the properties last showed it; actions never use it.
    std::optional<MindMapDocument> m_shown;
    MapStatus m_status;
    int m_tab = MapTab;
    bool m_addingText = false;
    bool m_confirmingDiscard = false;
    Content m_content = CanvasContent;
};
