/*
 * Ties an attached object to the layer stack of the window its item is in, and answers from that
 * stack who owns the keys and who is covered. Rank and active changes go to the stack, whose
 * changed signal comes back as stateChanged, so that bindings read their answers again. An object
 * without a rank joins too, as a shortcut must hear of changes, but is not listed as a layer.
 */
#include "app/KeyLayer.h"

#include "app/KeyLayerStack.h"
#include "app/LayerAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

QQuickItem *itemHolding(QObject *object) {
    for (QObject *o = object; o; o = o->parent())
        if (auto *item = qobject_cast<QQuickItem *>(o))
            return item;
    return nullptr;
}

} // namespace

KeyLayer::KeyLayer(QObject *attachee) : QObject(attachee), m_host(itemHolding(attachee)) {
    if (m_host)
        connect(m_host, &QQuickItem::windowChanged, this, &KeyLayer::joinWindow);
    connect(this, &KeyLayer::stateChanged, this, &KeyLayer::tellReaders);
    joinWindow();
}

// The stack lists layers by plain pointer, so a layer has to leave it before it dies. m_stack is
// already null if the stack went first.
KeyLayer::~KeyLayer() {
    if (m_stack)
        m_stack->remove(this);
}

void KeyLayer::setRank(Rank rank) {
    if (rank == m_rank)
        return;
    const bool wasDeclared = m_rank != NoLayer;
    m_rank = rank;
    // A first rank lists the layer and NoLayer takes it off; a move from Screen to Dialog keeps
    // its activation time and only announces the new order. Without a stack the rank is just
    // stored, and joinWindow lists the layer later.
    if (m_stack) {
        if (!wasDeclared) {
            LayerAccessible::adopt(m_host);
            m_stack->add(this);
        } else if (rank == NoLayer)
            m_stack->remove(this);
        else
            emit m_stack->changed();
    }
    emit declarationChanged();
}

void KeyLayer::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    if (m_stack && m_rank != NoLayer) {
        if (active)
            m_stack->activated(this);
        else
            emit m_stack->changed();
    }
    emit declarationChanged();
}

void KeyLayer::setFocusesControl(bool on) {
    if (on == m_focusesControl)
        return;
    m_focusesControl = on;
    emit declarationChanged();
}

void KeyLayer::joinWindow() {
    QQuickWindow *window = m_host ? m_host->window() : nullptr;
    KeyLayerStack *stack = window ? KeyLayerStack::of(window) : nullptr;
    if (stack == m_stack)
        return;
    // Disconnected first, so that the change remove() announces does not reach this object halfway
    // through its move.
    if (m_stack) {
        disconnect(m_stackChanged);
        disconnect(m_keyboardChanged);
        m_stack->remove(this);
    }
    m_stack = stack;
    // A shortcut whose item left the window (a Loader let go of it) stays
    // registered there until it is deleted, and its bindings no longer run
    // once the Loader dropped their context: it is switched off here.
    if (!stack && parent() && parent()->inherits("QQuickShortcut"))
        parent()->setProperty("enabled", false);
    if (stack) {
        if (m_rank != NoLayer)
            LayerAccessible::adopt(m_host);
        m_stackChanged = connect(stack, &KeyLayerStack::changed, this, &KeyLayer::stateChanged);
        m_keyboardChanged = connect(stack, &KeyLayerStack::keyboardModeChanged, this,
                                    &KeyLayer::keyboardFocusChanged);
        if (m_rank != NoLayer)
            stack->add(this);
    }
    emit stateChanged();
    emit keyboardFocusChanged();
}

bool KeyLayer::owns() const {
    // Out of a window (an item a Loader has let go of, not yet deleted)
    // its shortcut may still be registered there: it must not answer.
    if (!m_stack)
        return false;
    return m_stack->ownsKeys(m_host);
}

bool KeyLayer::covered() const {
    if (!m_stack)
        return false;
    if (m_rank != NoLayer)
        return m_stack->isCovered(this);
    // An object with no rank shares the answer of the nearest declared layer; outside them all it
    // is covered as soon as one is live.
    if (const KeyLayer *layer = KeyLayerStack::enclosing(m_host))
        return m_stack->isCovered(layer);
    return m_stack->top() != nullptr;
}

KeyLayerStack *KeyLayer::stack() const {
    return m_stack;
}

bool KeyLayer::keyboardFocus() const {
    return m_stack && m_stack->keyboardMode();
}

void KeyLayer::tellReaders() {
    // stateChanged comes for changes anywhere in the window, so only a flip is announced. A
    // covered layer that gives up its rank counts as uncovered here.
    const bool now = m_rank != NoLayer && covered();
    if (now == m_toldCovered)
        return;
    m_toldCovered = now;
    LayerAccessible::announce(m_host, now);
}
