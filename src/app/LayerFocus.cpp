#include "app/LayerFocus.h"

#include "app/KeyLayer.h"
#include "app/KeyLayerStack.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

bool inside(const QQuickItem *scope, const QQuickItem *item) {
    return item && (item == scope || scope->isAncestorOf(item));
}

// What keeps the focus for a layer that another covers: the control, or
// the view around it that is one Tab stop of its own (the home screen's
// grid). Such a view remakes or reuses its cells as its rows change while
// it is covered (a rename sorts the documents again), and focused again it
// gives the focus to its current cell itself.
QQuickItem *keeper(QQuickItem *focus, const QQuickItem *host) {
    for (QQuickItem *up = focus ? focus->parentItem() : nullptr; up && up != host;
         up = up->parentItem())
        if (up->activeFocusOnTab() && (up->flags() & QQuickItem::ItemIsFocusScope))
            return up;
    return focus;
}

// Qt Quick Controls' popups (a pull-down menu) keep Tab inside themselves.
bool inPopup(const QQuickItem *item) {
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return true;
    return false;
}

bool isTab(const QKeyEvent *key) {
    if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// Keys that move the focus or a highlight, after which a mark should show.
bool movesFocus(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Menu:
    case Qt::Key_F10:
        return true;
    default:
        return false;
    }
}

// Scrolls every scrolling area around item until item is in view, as a
// person would before working it.
void reveal(QQuickItem *item) {
    for (QQuickItem *area = item->parentItem(); area; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable"))
            continue;
        auto *content = area->property("contentItem").value<QQuickItem *>();
        if (!content || !content->isAncestorOf(item))
            continue;
        const QRectF inContent =
            item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const qreal y = area->property("contentY").toReal();
        const qreal most = qMax(0.0, area->property("contentHeight").toReal() - area->height());
        qreal to = y;
        if (inContent.top() < y)
            to = inContent.top();
        else if (inContent.bottom() > y + area->height())
            to = inContent.bottom() - area->height();
        to = qBound(0.0, to, most);
        if (!qFuzzyCompare(to + 1, y + 1))
            area->setProperty("contentY", to);
    }
}

} // namespace

LayerFocus::LayerFocus(QQuickWindow *window, KeyLayerStack *stack)
    : QObject(stack), m_window(window), m_stack(stack) {
    window->installEventFilter(this);
    connect(stack, &KeyLayerStack::changed, this, &LayerFocus::topChanged);
}

QQuickItem *LayerFocus::nextInside(QQuickItem *scope, QQuickItem *from, bool forward) {
    if (!scope)
        return nullptr;
    QQuickItem *start = inside(scope, from) ? from : scope;
    QQuickItem *item = start;
    QQuickItem *firstSeen = nullptr;
    // The chain is a ring through the whole window's controls, which may
    // not pass through start itself: one turn is enough.
    for (int steps = 0; steps < 10000; ++steps) {
        item = item->nextItemInFocusChain(forward);
        if (!item || item == start || item == firstSeen)
            break;
        if (!firstSeen)
            firstSeen = item;
        if (item != scope && inside(scope, item) && item->activeFocusOnTab() && item->isVisible() &&
            item->isEnabled())
            return item;
    }
    // The scope itself may be the only control.
    return scope->activeFocusOnTab() && scope->isVisible() && scope->isEnabled() ? scope : nullptr;
}

bool LayerFocus::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (movesFocus(key->key()))
            setKeyboardMode(true);
        KeyLayer *top = m_stack->top();
        if (!isTab(key) || !top || !top->host() || inPopup(m_window->activeFocusItem()))
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (QQuickItem *next = nextInside(top->host(), m_window->activeFocusItem(), forward)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            reveal(next);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setKeyboardMode(false);
        return false;
    default:
        return false;
    }
}

void LayerFocus::topChanged() {
    KeyLayer *top = m_stack->top();
    if (top == m_top)
        return;
    QQuickItem *focus = m_window->activeFocusItem();
    bool focusWasInOld = false;
    if (m_top && m_top->host() && inside(m_top->host(), focus)) {
        // Not the focus of a menu of the layer's own that is going away, nor
        // where the focus fell when such a menu went, before the layer got
        // back what it had (a menu's Rename… opens its dialog at once).
        const bool restoring = m_settlePending && m_saved.contains(m_top);
        if (KeyLayerStack::enclosing(focus) == m_top && !restoring)
            m_saved.insert(m_top, keeper(focus, m_top->host()));
        focusWasInOld = true;
    }
    m_top = top;
    if (!top)
        return;
    // A cover takes the focus from what it covers; a screen that replaces
    // another takes it only from the keyboard there, so that launching, or
    // a screen opened with the pointer, leaves no focused control that a
    // stray Space would press.
    m_takeFocus = top->rank() > KeyLayer::Screen || (focusWasInOld && m_keyboardMode) ||
                  m_saved.contains(top);
    // The layer's content is made by the same change that activates it,
    // in an order of its own: the focus moves once that is done.
    if (!m_settlePending) {
        m_settlePending = true;
        QTimer::singleShot(0, this, &LayerFocus::settle);
    }
}

void LayerFocus::settle() {
    m_settlePending = false;
    KeyLayer *top = m_top;
    if (!top || !top->host() || !m_takeFocus)
        return;
    QQuickItem *host = top->host();
    // A cover that fades in shows nothing at first, and nothing unseen
    // takes the focus: it settles once it shows.
    if (!host->isVisible()) {
        connect(
            host, &QQuickItem::visibleChanged, this,
            [this] {
                if (!m_settlePending) {
                    m_settlePending = true;
                    QTimer::singleShot(0, this, &LayerFocus::settle);
                }
            },
            Qt::SingleShotConnection);
        return;
    }
    const QPointer<QQuickItem> saved = m_saved.take(top);
    if (saved && inside(host, saved) && saved->isVisible() && saved->isEnabled()) {
        saved->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    // A dialog that focuses a field of its own when it opens keeps that.
    if (inside(host, m_window->activeFocusItem()) && m_window->activeFocusItem() != host)
        return;
    if (!top->focusesControl()) {
        host->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    if (QQuickItem *first = nextInside(host, nullptr, true))
        first->forceActiveFocus(Qt::OtherFocusReason);
}

void LayerFocus::forget(const KeyLayer *layer) {
    m_saved.remove(layer);
}

void LayerFocus::setKeyboardMode(bool on) {
    if (on == m_keyboardMode)
        return;
    m_keyboardMode = on;
    emit keyboardModeChanged();
}
