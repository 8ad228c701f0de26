/*
 * Builds a layer's accessibility tree from its Qt Quick items afresh on every query and keeps no
 * list of children. The factory gives this interface to an item that is both an element and a
 * ranked layer, and adopt() swaps out an interface made too early. childCount(), child(),
 * indexOfChild() and childAt() all go through children(), so they agree on the order and on what a
 * cover hides, while announce() tells clients to ask again.
 */
#include "app/LayerAccessible.h"

#include "app/KeyLayer.h"
#include "app/KeyLayerStack.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <QtQml/qqml.h>
#include <algorithm>

namespace {

// Qt Quick's `Accessible` attached object of the item, made the first time
// QML or Qt Quick itself sets one of its properties; it is the item's child.
QObject *attachedOf(const QQuickItem *item) {
    // The attached type is private to Qt Quick, so it is recognised by class name and read through
    // named properties.
    for (QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

QAccessibleInterface *layerFactory(const QString &className, QObject *object) {
    Q_UNUSED(className)
    auto *item = qobject_cast<QQuickItem *>(object);
    // Null leaves the object to the other factories, so ordinary items keep Qt Quick's own
    // interface.
    if (!item || !LayerAccessible::isElement(item))
        return nullptr;
    // With false the lookup creates nothing: asking about an item never attaches a KeyLayer to it.
    auto *layer = qobject_cast<KeyLayer *>(qmlAttachedPropertiesObject<KeyLayer>(item, false));
    if (!layer || layer->rank() == KeyLayer::NoLayer)
        return nullptr;
    return new LayerAccessible(item, layer);
}

} // namespace

LayerAccessible::LayerAccessible(QQuickItem *item, KeyLayer *layer)
    : QAccessibleObject(item), m_layer(layer) {}

void LayerAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(layerFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

void LayerAccessible::adopt(QQuickItem *item) {
    if (!item || !isElement(item))
        return;
    // Asked for before it was declared a layer (as it was made), Qt Quick
    // gave it an interface of its own, which the cache keeps: that one goes.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    if (iface && !dynamic_cast<LayerAccessible *>(iface)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        // With the old entry gone, this runs the factories again and caches what they return, so
        // the result is not needed here.
        QAccessible::queryAccessibleInterface(item);
    }
}

// The layer's own covered() must have changed before this call: clients that react read state()
// and children(), which know nothing of the argument.
void LayerAccessible::announce(QQuickItem *item, bool covered) {
    if (!QAccessible::isActive() || !item || !isElement(item))
        return;
    QAccessibleEvent shown(item, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // In this event the flags say which states changed, not their new values, so both are set for
    // covering and uncovering alike.
    QAccessible::State changed;
    changed.invisible = true;
    changed.disabled = true;
    QAccessibleStateChangeEvent state(item, changed);
    QAccessible::updateAccessibility(&state);
    // Covering empties children() and uncovering fills it again, so the list of children has
    // changed too.
    QAccessibleEvent reorder(item, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

QList<QQuickItem *> LayerAccessible::inReadingOrder(const QQuickItem *item) {
    QList<QQuickItem *> children = item->childItems();
    // A scrolling view keeps the items it reuses in no order of its own:
    // they are read as they lie, row by row.
    const QQuickItem *view = item->parentItem();
    if (view && view->inherits("QQuickFlickable") &&
        view->property("contentItem").value<QQuickItem *>() == item) {
        std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) {
            // Items at (200, 0), (0, 100) and (0, 0) are read as (0, 0), (200, 0), (0, 100). Being
            // stable, the sort leaves items at the same position in child order.
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
    }
    return children;
}

bool LayerAccessible::isElement(const QQuickItem *item) {
    const QObject *attached = attachedOf(item);
    return attached && !attached->property("ignored").toBool();
}

QList<QQuickItem *> LayerAccessible::accessibleChildren(const QQuickItem *item) {
    QList<QQuickItem *> found;
    for (QQuickItem *child : inReadingOrder(item)) {
        // Hidden (a card a search left out, kept for reuse): not offered.
        if (!child->isVisible())
            continue;
        // An element ends the descent, since its inside belongs to its own interface. A plain item
        // is replaced by what it holds: element A beside plain B holding C and D gives A, C, D.
        if (isElement(child))
            found.append(child);
        else
            found.append(accessibleChildren(child));
    }
    return found;
}

// Follows only the ancestors of cover, which must not be null, and drops the siblings beside that
// path. The first element on the way ends the walk: if item holds element A and A holds the cover,
// the result is A alone.
QList<QQuickItem *> LayerAccessible::accessibleBranch(const QQuickItem *item,
                                                      const QQuickItem *cover) {
    QList<QQuickItem *> found;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child == cover || cover->isAncestorOf(child))
            found.append(isElement(child) ? QList<QQuickItem *>{child} : accessibleChildren(child));
        else if (child->isAncestorOf(cover))
            found.append(isElement(child) ? QList<QQuickItem *>{child}
                                          : accessibleBranch(child, cover));
    }
    return found;
}

QQuickItem *LayerAccessible::item() const {
    return static_cast<QQuickItem *>(object());
}

bool LayerAccessible::covered() const {
    // Once the KeyLayer is destroyed the item counts as uncovered.
    return m_layer && m_layer->covered();
}

QList<QQuickItem *> LayerAccessible::children() const {
    if (covered())
        return {};
    // A dialog or menu of the layer's own covers the rest of it: only the
    // branch that leads to it is offered.
    const KeyLayer *top = m_layer && m_layer->stack() ? m_layer->stack()->top() : nullptr;
    // A top layer whose host lies outside this item does not narrow the list; covered() deals with
    // that case.
    if (top && top != m_layer && top->host() && item()->isAncestorOf(top->host()))
        return accessibleBranch(item(), top->host());
    return accessibleChildren(item());
}

QWindow *LayerAccessible::window() const {
    return item()->window();
}

QRect LayerAccessible::rect() const {
    QQuickItem *i = item();
    if (!i->window())
        return QRect();
    // Mapping the whole rectangle brings in the scale of the item and its ancestors: 100 by 40 at
    // scale 1.5 is reported as 150 by 60. The position then becomes a screen one.
    const QRectF scene = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    return QRect(i->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QAccessibleInterface *LayerAccessible::parent() const {
    QQuickItem *i = item();
    QQuickItem *content = i->window() ? i->window()->contentItem() : nullptr;
    // Skips the same non-elements that accessibleChildren() looks through, so parent and child
    // name each other. The window stands in for its content item.
    for (QQuickItem *up = i->parentItem(); up; up = up->parentItem()) {
        if (up == content)
            break;
        if (isElement(up))
            return QAccessible::queryAccessibleInterface(up);
    }
    return i->window() ? QAccessible::queryAccessibleInterface(i->window()) : nullptr;
}

QAccessibleInterface *LayerAccessible::child(int index) const {
    const QList<QQuickItem *> all = children();
    // An index kept from before the children changed may be out of range and gives null.
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                            : nullptr;
}

int LayerAccessible::childCount() const {
    return int(children().size());
}

int LayerAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (!child)
        return -1;
    // An object that is not an item casts to null, which the list never holds, so the answer is
    // -1.
    return int(children().indexOf(qobject_cast<QQuickItem *>(child->object())));
}

QAccessibleInterface *LayerAccessible::childAt(int x, int y) const {
    const QList<QQuickItem *> all = children();
    // The one drawn last is on top.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(all[i]);
        if (iface && iface->rect().contains(x, y))
            return iface;
    }
    return nullptr;
}

QString LayerAccessible::text(QAccessible::Text t) const {
    const QObject *attached = attachedOf(item());
    if (!attached)
        return QString();
    switch (t) {
    case QAccessible::Name:
        return attached->property("name").toString();
    case QAccessible::Description:
        return attached->property("description").toString();
    default:
        return QString();
    }
}

QAccessible::Role LayerAccessible::role() const {
    const QObject *attached = attachedOf(item());
    const int role = attached ? attached->property("role").toInt() : 0;
    // Role 0 means that QML set none.
    return role ? QAccessible::Role(role) : QAccessible::Pane;
}

QAccessible::State LayerAccessible::state() const {
    QAccessible::State s;
    QQuickItem *i = item();
    // isVisible() already takes in hidden ancestors, but the opacity tested is the item's own.
    const bool shown =
        i->window() && i->window()->isVisible() && i->isVisible() && !qFuzzyIsNull(i->opacity());
    s.invisible = !shown || covered();
    s.disabled = !i->isEnabled() || covered();
    return s;
}
