#pragma once

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class KeyLayerStack;
class QQuickItem;
class QQuickWindow;

// Which layer of a window owns the keyboard. An item declares itself a
// layer with a rank and, where it stays while hidden, whether it is active:
//
//     KeyLayer.rank: KeyLayer.Dialog
//     KeyLayer.active: shown
//
// Every shortcut reads `KeyLayer.owns`, which holds only while the nearest
// layer around it is the topmost active layer of its window; a shortcut
// outside every layer owns the keys while no layer is active. So a key
// never acts under a cover, and Escape reaches the topmost layer only.
// `covered` tells a layer that an active layer not inside it is above it:
// it then takes no input, no hover and hides from accessibility.
class KeyLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("KeyLayer is only used as an attached property.")
    QML_ATTACHED(KeyLayer)
    Q_PROPERTY(Rank rank READ rank WRITE setRank NOTIFY declarationChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY declarationChanged)
    Q_PROPERTY(bool owns READ owns NOTIFY stateChanged)
    Q_PROPERTY(bool covered READ covered NOTIFY stateChanged)
    // Where the focus goes when the layer comes on top: its first control,
    // or the layer itself (whose keys then act until Tab reaches a
    // control).
    Q_PROPERTY(
        bool focusesControl READ focusesControl WRITE setFocusesControl NOTIFY declarationChanged)
    // The focus was last moved by keys: a focus mark shows.
    Q_PROPERTY(bool keyboardFocus READ keyboardFocus NOTIFY keyboardFocusChanged)

public:
    // From the bottom up; among equal ranks the one activated last is on
    // top.
    enum Rank {
        NoLayer = -1,
        Screen,        // the home screen, the map screen
        Dialog,        // a screen's own dialogs and menus
        NoteDialog,    // the add-note dialog for a new document
        Recording,     // the recording screen
        Overlay,       // processing, settings, the recovery and update prompts
        OverlayDialog, // a confirmation inside an overlay
        Notice,        // the save-problem notice, over everything
    };
    Q_ENUM(Rank)

    explicit KeyLayer(QObject *attachee);
    ~KeyLayer() override;
    static KeyLayer *qmlAttachedProperties(QObject *object) { return new KeyLayer(object); }

    Rank rank() const { return m_rank; }
    void setRank(Rank rank);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // A declared layer that is active.
    bool isLive() const { return m_rank != NoLayer && m_active; }
    // Orders live layers: the later activation wins among equal ranks.
    quint64 activatedAt() const { return m_activatedAt; }

    bool focusesControl() const { return m_focusesControl; }
    void setFocusesControl(bool on);

    bool owns() const;
    bool covered() const;
    bool keyboardFocus() const;

    // The item the attachee stands in: itself, or for a non-item (a
    // Shortcut) the item that holds it.
    QQuickItem *host() const { return m_host; }
    KeyLayerStack *stack() const;

signals:
    void declarationChanged();
    void stateChanged();
    void keyboardFocusChanged();

private:
    friend class KeyLayerStack;
    void joinWindow();
    void tellReaders();

    QPointer<QQuickItem> m_host;
    QPointer<KeyLayerStack> m_stack;
    QMetaObject::Connection m_stackChanged;
    QMetaObject::Connection m_keyboardChanged;
    Rank m_rank = NoLayer;
    bool m_active = true;
    bool m_toldCovered = false;
    bool m_focusesControl = true;
    quint64 m_activatedAt = 0;
};
