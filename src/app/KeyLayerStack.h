#pragma once

#include <QList>
#include <QObject>

class KeyLayer;
class LayerFocus;
class QQuickItem;
class QQuickWindow;

// The declared layers of one window and the rule over them. Made on first
// use as a child of its window.
class KeyLayerStack : public QObject {
    Q_OBJECT

public:
    static KeyLayerStack *of(QQuickWindow *window);

    // The topmost live layer, or null.
    KeyLayer *top() const;
    // The nearest declared layer among item and its ancestors, or null.
    static KeyLayer *enclosing(const QQuickItem *item);
    // Keys pressed now belong to item's layer (see KeyLayer).
    bool ownsKeys(const QQuickItem *item) const;
    // A live layer that is not inside layer ranks above it.
    bool isCovered(const KeyLayer *layer) const;
    static bool above(const KeyLayer &upper, const KeyLayer &lower);
    // Whether the focus was last moved by keys (see LayerFocus).
    bool keyboardMode() const;

signals:
    void changed();
    void keyboardModeChanged();

private:
    friend class KeyLayer;
    explicit KeyLayerStack(QQuickWindow *window);
    void add(KeyLayer *layer);
    void remove(KeyLayer *layer);
    void activated(KeyLayer *layer);

    QList<KeyLayer *> m_layers;
    LayerFocus *m_focus = nullptr;
    quint64 m_clock = 0;
};
