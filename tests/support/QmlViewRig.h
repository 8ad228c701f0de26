#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

// A window showing one item made from QML text that imports the
// application's module, with helpers to find its parts by objectName and
// click them as a user would.
class QmlViewRig {
public:
    explicit QmlViewRig(const QByteArray &qml, QSize size = QSize(900, 640)) {
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.resize(size);
        QQmlComponent component(view.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Rig.qml")));
        if (component.isError())
            qWarning().noquote() << component.errorString();
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (root) {
            root->setParentItem(view.contentItem());
            root->setSize(size);
        }
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view);
    }

    ~QmlViewRig() { root.reset(); }

    // The first item of that objectName in the visual tree, depth first.
    QQuickItem *find(const QString &name) const { return findIn(root.get(), name); }

    // Every item of that objectName, in visual-tree order.
    QList<QQuickItem *> findAll(const QString &name) const {
        QList<QQuickItem *> found;
        collect(root.get(), name, found);
        return found;
    }

    // A left click at the centre of a visible item, as the pointer would
    // give it (whatever lies on top there takes it), once the layouts are
    // in place.
    bool click(QQuickItem *item) {
        if (!item || !QQuickTest::qWaitForPolish(&view) || !item->isVisible())
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }

    bool click(const QString &name) { return click(find(name)); }

    static QQuickItem *findIn(QQuickItem *item, const QString &name) {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }

    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
        if (!item)
            return;
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }

    QQuickView view;
    std::unique_ptr<QQuickItem> root;
    bool exposed = false;
};
