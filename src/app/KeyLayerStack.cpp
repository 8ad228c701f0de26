/*
 * Keeps the declared layers of one window and works out from rank and activation time which is on
 * top. The answers are computed on each call, and the changed signal tells readers to ask again.
 */
#include "app/KeyLayerStack.h"

#include "app/KeyLayer.h"
#include "app/LayerAccessible.h"
#include "app/LayerFocus.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

KeyLayerStack::KeyLayerStack(QQuickWindow *window)
    : QObject(window), m_focus(new LayerFocus(window, this)) {
    connect(m_focus, &LayerFocus::keyboardModeChanged, this, &KeyLayerStack::keyboardModeChanged);
    LayerAccessible::install();
}

bool KeyLayerStack::keyboardMode() const {
    return m_focus->keyboardMode();
}

KeyLayerStack *KeyLayerStack::of(QQuickWindow *window) {
    if (auto *stack = window->findChild<KeyLayerStack *>(QString(), Qt::FindDirectChildrenOnly))
        return stack;
    return new KeyLayerStack(window);
}

void KeyLayerStack::add(KeyLayer *layer) {
    if (m_layers.contains(layer))
        return;
    m_layers.append(layer);
    if (layer->m_active)
        activated(layer);
    else
        emit changed();
}

void KeyLayerStack::remove(KeyLayer *layer) {
    m_focus->forget(layer);
    if (m_layers.removeAll(layer) > 0)
        emit changed();
}

void KeyLayerStack::activated(KeyLayer *layer) {
    // The clock only grows: of two Dialog layers stamped 4 and 7 the second is on top, until the
    // first is activated again and gets 8.
    layer->m_activatedAt = ++m_clock;
    emit changed();
}

bool KeyLayerStack::above(const KeyLayer &upper, const KeyLayer &lower) {
    if (upper.rank() != lower.rank())
        return upper.rank() > lower.rank();
    return upper.activatedAt() > lower.activatedAt();
}

KeyLayer *KeyLayerStack::top() const {
    KeyLayer *top = nullptr;
    for (KeyLayer *layer : m_layers)
        if (layer->isLive() && (!top || above(*layer, *top)))
            top = layer;
    return top;
}

KeyLayer *KeyLayerStack::enclosing(const QQuickItem *item) {
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        // The false keeps this lookup from creating a KeyLayer on each ancestor it passes.
        auto *layer = qobject_cast<KeyLayer *>(qmlAttachedPropertiesObject<KeyLayer>(i, false));
        if (layer && layer->rank() != KeyLayer::NoLayer)
            return layer;
    }
    return nullptr;
}

bool KeyLayerStack::ownsKeys(const QQuickItem *item) const {
    const KeyLayer *own = enclosing(item);
    // Null equals null here, which gives an item outside every layer the keys while none is live.
    // An item in an inactive layer gets false.
    return own == top();
}

bool KeyLayerStack::isCovered(const KeyLayer *layer) const {
    for (const KeyLayer *other : m_layers) {
        if (other == layer || !other->isLive() || !above(*other, *layer))
            continue;
        // A live Dialog inside a Screen takes the keys but does not cover it: disabling the screen
        // would disable the dialog within it too.
        if (layer->host() && other->host() && layer->host()->isAncestorOf(other->host()))
            continue;
        return true;
    }
    return false;
}
