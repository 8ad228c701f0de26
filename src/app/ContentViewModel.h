#pragma once

#include "app/OverlaySlot.h"
#include "store/MindMapStore.h"
#include "views/StoreConnection.h"
#include "views/recording/RecordingTarget.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

// The main window's navigation: which screen shows (home, or the map screen
// of openMapId while that document is live), the add-note dialog for a new
// document, the recording screen for recordingTarget, the one overlay above
// them and the lock of the layers below it, the requests of the menu and the
// screens (settings, a new recording), and the narrow flag from the measured
// width. Its state lives as long as the root view.
class ContentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MindMapStore *store READ store WRITE setStore NOTIFY storeChanged)
    // Upper-case id text of the document to show; empty for the home screen.
    Q_PROPERTY(QString openMapId READ openMapIdText NOTIFY navigationChanged)
    // The map screen shows (openMapId names a live document).
    Q_PROPERTY(bool showsMap READ showsMap NOTIFY navigationChanged)
    Q_PROPERTY(bool writingNote READ writingNote NOTIFY navigationChanged)
    // A RecordingTarget while the recording screen is open, else null.
    Q_PROPERTY(QVariant recordingTarget READ recordingTargetValue NOTIFY navigationChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY navigationChanged)
    // Asked for a recording screen for a new document: answered at once
    // (opens one unless one is open) and reset.
    Q_PROPERTY(bool requestNewRecording READ requestNewRecording WRITE setRequestNewRecording NOTIFY
                   requestNewRecordingChanged)
    // The settings panel is wanted; it shows while no recording screen is.
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    // What the recording screen is made for: the open target, else the last
    // one, which the screen keeps while it fades out. Set before recording
    // turns true, so that a screen made on that change reads its own target.
    Q_PROPERTY(RecordingTarget screenTarget READ screenTarget NOTIFY screenTargetChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY widthChanged)
    // The updater's stage name, as the updater publishes it.
    Q_PROPERTY(QString updateStage READ updateStage WRITE setUpdateStage NOTIFY overlayChanged)
    Q_PROPERTY(OverlaySlot::Overlay overlay READ overlay NOTIFY overlayChanged)
    // An overlay is shown: every layer below is disabled and hidden from
    // accessibility.
    Q_PROPERTY(bool locked READ locked NOTIFY overlayChanged)
    Q_PROPERTY(bool homeEnabled READ homeEnabled NOTIFY overlayChanged)
    Q_PROPERTY(bool homeAccessible READ homeAccessible NOTIFY overlayChanged)
    Q_PROPERTY(bool mapEnabled READ mapEnabled NOTIFY overlayChanged)
    // Fade durations (ms) of the animated changes.
    Q_PROPERTY(int busyFade READ busyFade CONSTANT)
    Q_PROPERTY(int settingsFade READ settingsFade CONSTANT)
    Q_PROPERTY(int screenFade READ screenFade CONSTANT)
    Q_PROPERTY(int recordingFade READ recordingFade CONSTANT)
    Q_PROPERTY(int noteFade READ noteFade CONSTANT)
    // The recovery and update prompts have no fade of their own: they fade
    // with the change that brought or took them (a recording screen
    // closing, processing ending, the settings panel closing), else at once.
    Q_PROPERTY(int promptFade READ promptFade NOTIFY promptFadeChanged)

public:
    static constexpr qreal narrowBelow = 640;

    // On the shared store.
    explicit ContentViewModel(QObject *parent = nullptr);
    explicit ContentViewModel(MindMapStore *store, QObject *parent = nullptr);

    MindMapStore *store() const { return m_store; }
    void setStore(MindMapStore *store) { m_store.set(store); }

    std::optional<QUuid> openMapId() const { return m_openMapId; }
    QString openMapIdText() const;
    bool showsMap() const;
    bool writingNote() const { return m_writingNote; }
    const std::optional<RecordingTarget> &recordingTarget() const { return m_recordingTarget; }
    QVariant recordingTargetValue() const;
    bool recording() const { return m_recordingTarget.has_value(); }
    RecordingTarget screenTarget() const { return m_screenTarget; }
    bool requestNewRecording() const { return m_requestNewRecording; }
    void setRequestNewRecording(bool value);
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool value);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool narrow() const { return m_width < narrowBelow; }
    QString updateStage() const { return m_updateStage; }
    void setUpdateStage(const QString &stage);
    OverlaySlot::Overlay overlay() const;
    bool locked() const { return overlay() != OverlaySlot::Overlay::None; }
    bool homeEnabled() const { return !locked() && !m_writingNote && !recording(); }
    bool homeAccessible() const { return !locked() && !recording(); }
    bool mapEnabled() const { return !locked() && !recording(); }
    int busyFade() const { return 200; }
    int settingsFade() const { return 150; }
    int screenFade() const { return 180; }
    int recordingFade() const { return 180; }
    int noteFade() const { return 150; }
    int promptFade() const { return m_promptFade; }

    // ---- what the screens call back
    // Home screen: a card was opened.
    Q_INVOKABLE void openMap(const QString &id);
    // Home screen: a new recording into a new document.
    Q_INVOKABLE void startNewRecording();
    // Home screen: the add-note dialog for a new document.
    Q_INVOKABLE void newNote();
    // Map screen: back to the home screen.
    Q_INVOKABLE void back();
    // Map screen: a recording added to the document it shows.
    Q_INVOKABLE void addIdea();
    // Add-note dialog: files the text as a new document and opens it.
    Q_INVOKABLE void addNote(const QString &text);
    Q_INVOKABLE void cancelNote();
    // Recording screen: done; mapId is the document that received the
    // recording, empty after a discard.
    Q_INVOKABLE void finishRecording(const QString &mapId);
    // Recovery prompt: continue the unfinished session with that id.
    Q_INVOKABLE void resumeRecording(const QString &sessionId);
    // Home or map screen: the settings panel.
    Q_INVOKABLE void openSettings();
    // Settings panel: closed.
    Q_INVOKABLE void closeSettings();
    // The root view came into view.
    Q_INVOKABLE void launch();

    void setOpenMapId(std::optional<QUuid> id);
    void setRecordingTarget(std::optional<RecordingTarget> target);
    void setWritingNote(bool writing);

signals:
    void storeChanged();
    void navigationChanged();
    void screenTargetChanged();
    void requestNewRecordingChanged();
    void showSettingsChanged();
    void widthChanged();
    void overlayChanged();
    void promptFadeChanged();

private:
    void newRecordingRequested();
    // Announces an overlay change, which animates over fade ms.
    void overlayInputChanged(int fade);

    StoreConnection m_store{this};
    std::optional<QUuid> m_openMapId;
    std::optional<RecordingTarget> m_recordingTarget;
    RecordingTarget m_screenTarget;
    bool m_writingNote = false;
    bool m_requestNewRecording = false;
    bool m_showSettings = false;
    int m_promptFade = 0;
    // Before the first measurement the root counts as wide.
    qreal m_width = 1000;
    QString m_updateStage = QStringLiteral("idle");
};
