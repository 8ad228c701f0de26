#pragma once

#include <QAccessibleObject>
#include <QPointer>

class KeyLayer;
class QQuickItem;

// What a screen reader gets for a layer of a window (an item with
// `KeyLayer.rank` that sets an `Accessible` property): while another layer
// covers it, it is neither showing nor enabled and has no children, so
// nothing below a cover can be read or pressed; otherwise its children are
// the accessible items inside it, as Qt Quick would give them. The layer is
// an item of a type of its own (a Loader, a QML component): for a plain
// Item, Qt Quick's own interface answers first.
class LayerAccessible : public QAccessibleObject {
public:
    LayerAccessible(QQuickItem *item, KeyLayer *layer);

    // Registers the factory once per process.
    static void install();
    // Makes sure the interface of a newly declared layer is this one.
    static void adopt(QQuickItem *item);
    // Tells assistive technologies that a layer was covered or uncovered.
    static void announce(QQuickItem *item, bool covered);
    // The accessible items that are the children of item in the tree: its
    // shown accessible child items, and those of its ignored ones in their
    // place.
    static QList<QQuickItem *> accessibleChildren(const QQuickItem *item);
    // Those of them on the way to cover, an item inside item.
    static QList<QQuickItem *> accessibleBranch(const QQuickItem *item, const QQuickItem *cover);
    // The child items of item in the order a reader meets them.
    static QList<QQuickItem *> inReadingOrder(const QQuickItem *item);
    // Whether Qt Quick makes an element of item.
    static bool isElement(const QQuickItem *item);

    QWindow *window() const override;
    QRect rect() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QQuickItem *item() const;
    bool covered() const;
    QList<QQuickItem *> children() const;

    QPointer<KeyLayer> m_layer;
};
