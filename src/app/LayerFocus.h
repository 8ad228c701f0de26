#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class KeyLayer;
class KeyLayerStack;
class QQuickItem;
class QQuickWindow;

// The keyboard focus of one window, kept to its topmost layer: Tab and
// Shift+Tab (with or without Control) move through the controls of that
// layer only and wrap inside it; a layer that comes on top takes the focus
// (a cover at once, a screen when the focus was in the one it replaces) and
// a layer that gets the top back gets the focus it had. It also tells
// whether the focus was last moved by keys, which is when a focus mark
// shows.
class LayerFocus : public QObject {
    Q_OBJECT

public:
    LayerFocus(QQuickWindow *window, KeyLayerStack *stack);

    bool keyboardMode() const { return m_keyboardMode; }
    // A layer that leaves the window keeps no focus.
    void forget(const KeyLayer *layer);

    // The control Tab (forward) or Shift+Tab moves to from `from` inside
    // `scope`, wrapping; null when the scope holds none. From null, or
    // from outside the scope, it is the scope's first or last control.
    static QQuickItem *nextInside(QQuickItem *scope, QQuickItem *from, bool forward);

signals:
    void keyboardModeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void topChanged();
    void settle();
    void setKeyboardMode(bool on);

    QQuickWindow *m_window;
    KeyLayerStack *m_stack;
    QPointer<KeyLayer> m_top;
    // The focus each layer had when another came above it.
    QHash<const KeyLayer *, QPointer<QQuickItem>> m_saved;
    // Whether the layer that just came on top takes the focus.
    bool m_takeFocus = false;
    bool m_settlePending = false;
    bool m_keyboardMode = false;
};
