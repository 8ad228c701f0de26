#pragma once

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>

#include <memory>

// A window that shows one QML component of the application's module, made
// from a snippet with initial properties, and finds, clicks and types into
// its items by objectName.
class ScreenHost {
public:
    explicit ScreenHost(QSize size = {1100, 720}) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(size);
    }
    ~ScreenHost() {
        delete root;
        root = nullptr;
    }

    // Builds the snippet ("import Quillory" is added) as the window's
    // content, shows the window and makes it active; false with a warning
    // when the snippet does not build.
    bool show(const QByteArray &snippet, const QVariantMap &properties = {}) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Quillory\n" + snippet,
                          QUrl(QStringLiteral("qrc:/screenhost/Host.qml")));
        QObject *made = component.createWithInitialProperties(properties);
        root = qobject_cast<QQuickItem *>(made);
        if (!root) {
            qWarning("%s", qPrintable(component.errorString()));
            delete made;
            return false;
        }
        root->setParentItem(window.contentItem());
        root->setSize(window.size());
        window.show();
        window.requestActivate();
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
    }

    // The first visible item with that objectName, searched depth first.
    QQuickItem *find(const QString &name, bool visibleOnly = true) const {
        return find(window.contentItem(), name, visibleOnly);
    }
    static QQuickItem *find(QQuickItem *item, const QString &name, bool visibleOnly) {
        if (!item || (visibleOnly && !item->isVisible()))
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = find(child, name, visibleOnly))
                return found;
        }
        return nullptr;
    }

    QPoint centreOf(QQuickItem *item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Clicks the item's middle; false when there is no such visible item.
    bool click(const QString &name, Qt::MouseButton button = Qt::LeftButton) {
        QQuickItem *item = find(name);
        if (!item)
            return false;
        QTest::mouseClick(&window, button, {}, centreOf(item));
        return true;
    }
    void clickAt(QPoint point) { QTest::mouseClick(&window, Qt::LeftButton, {}, point); }
    void doubleClick(const QString &name) {
        const QPoint at = centreOf(find(name));
        QTest::mouseDClick(&window, Qt::LeftButton, {}, at);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&window, key, modifiers);
    }
    // Types plain ASCII text, one key at a time.
    void type(const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    }
    // Lets bindings, animations (0.15 s fades) and deferred calls settle.
    void settle(int ms = 250) { QTest::qWait(ms); }

    // Saves what the window shows as name.png in $QUILLORY_SCREENSHOTS, when
    // that is set, for a person to look at.
    void screenshot(const QString &name) {
        const QString dir = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window.grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *root = nullptr;
};
