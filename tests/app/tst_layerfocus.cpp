/*
 * Builds a small window from inline QML and checks where Tab, the active focus and the
 * accessibility tree go as layers open and close. The test opens a layer by setting its QML "on"
 * property, which feeds KeyLayer.active, and the object names tie the C++ checks to the QML items.
 * One window serves all the cases, so init() closes the covers and puts the focus on "first"
 * before each one. Focus results are read back as object names, and screen reader results come
 * from the QAccessible interfaces of the same items.
 */
#include "TestMain.h"
#include "app/KeyLayer.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// A screen with two controls and a dialog of its own, and an overlay above
// it, each control named for the screen reader as for the test.
const char *const windowQml = R"(
import QtQuick
import Quillory

Window {
    width: 300
    height: 300
    visible: true

    component Control: Item {
        width: 20
        height: 20
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: objectName
    }
    component Cover: Item {
        property bool on: false
        anchors.fill: parent
        visible: on
        KeyLayer.active: on
        Accessible.role: Accessible.Pane
    }

    // Layers are items of a type of their own, as the root view's loaders
    // are: Qt Quick's plain Item answers for itself.
    component Screen: Item {}

    Screen {
        objectName: "home"
        anchors.fill: parent
        KeyLayer.rank: KeyLayer.Screen
        Accessible.role: Accessible.Pane
        Control { objectName: "first" }
        Item {
            Control { objectName: "second" }
        }
        Cover {
            objectName: "dialog"
            KeyLayer.rank: KeyLayer.Dialog
            Control { objectName: "cancel" }
            Control { objectName: "confirm" }
        }
        // A dialog that fades in, as the screens' dialogs do: unseen at
        // first.
        Item {
            objectName: "fading"
            property bool on: false
            anchors.fill: parent
            visible: opacity > 0
            opacity: on ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 100 } }
            KeyLayer.rank: KeyLayer.Dialog
            KeyLayer.active: on
            Control { objectName: "fadingCancel" }
        }
    }
    Cover {
        objectName: "settings"
        KeyLayer.rank: KeyLayer.Overlay
        Control { objectName: "close" }
        Control { objectName: "theme" }
    }
}
)";

// Test tables name things in plain literals.
QStringList words(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *word : list)
        out << QString::fromLatin1(word);
    return out;
}

// Lists the accessible names of the direct children, in child order. A null interface gives an
// empty list, so the caller's comparison fails with a readable difference.
QStringList names(QAccessibleInterface *iface) {
    QStringList out;
    for (int i = 0; iface && i < iface->childCount(); ++i)
        out << iface->child(i)->text(QAccessible::Name);
    return out;
}

} // namespace

// The keyboard and the screen reader stay with the topmost layer: Tab
// walks its controls only, a cover takes the focus and gives it back, and
// a covered layer offers nothing to read or press.
class TestLayerFocus : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    // Owned here, since the component that creates it is local to initTestCase(). It is declared
    // after the engine so that it is destroyed first.
    std::unique_ptr<QQuickWindow> m_window;

    // Searches the QObject tree by objectName and gives null for an unknown name. Callers use the
    // result at once, so the names must match those in the QML exactly.
    QQuickItem *item(const QString &name) const { return m_window->findChild<QQuickItem *>(name); }
    // An empty string stands for no focus at all, so a lost focus shows up as an ordinary mismatch
    // of names.
    QString focused() const {
        QQuickItem *focus = m_window->activeFocusItem();
        return focus ? focus->objectName() : QString();
    }
    // Works for the "fading" item as well as the Cover items, since each declares its own "on"
    // property. Setting it to the value it already has changes nothing, which lets init() call
    // this without checking.
    void cover(const QString &name, bool on) {
        item(name)->setProperty("on", on);
        // The focus moves once the change is done.
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }

private slots:
    // component.create() returns null when the QML does not load, and the component's error text
    // then becomes the failure message. The window must be active before any case runs, because an
    // item gets active focus, and so the keys, only in an active window.
    void initTestCase() {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData(windowQml, QUrl());
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Runs before every test function and every data row. The focus is set last because closing a
    // cover can itself move it.
    void init() {
        cover(QStringLiteral("fading"), false);
        cover(QStringLiteral("dialog"), false);
        cover(QStringLiteral("settings"), false);
        item(QStringLiteral("first"))->forceActiveFocus();
    }

    // Tab and Shift+Tab (also with Control) from the first control of the
    // top layer, and the controls they reach in turn.
    void tabStaysInTheTopLayer_data() {
        // "open" names the cover to put up, with an empty string for none. The first entry of
        // "walk" is the control that has the focus before any key is pressed, and each later entry
        // is where one more Tab leads.
        QTest::addColumn<QString>("open");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("walk");
        const auto none = Qt::KeyboardModifiers();
        // Three entries mean two Tabs: from "first" to "second", then round to "first" again. The
        // repeated name proves that the walk wraps inside the layer.
        QTest::newRow("screen") << "" << none << words({"first", "second", "first"});
        // With two controls the backward walk reads the same as the forward one: Shift+Tab on
        // "first" wraps to "second", and the next one returns.
        QTest::newRow("screen backwards") << "" << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                          << words({"first", "second", "first"});
        QTest::newRow("dialog") << "dialog" << none << words({"cancel", "confirm", "cancel"});
        QTest::newRow("dialog with control")
            << "dialog" << Qt::KeyboardModifiers(Qt::ControlModifier)
            << words({"cancel", "confirm", "cancel"});
        QTest::newRow("overlay over a dialog")
            << "settings" << none << words({"close", "theme", "close"});
    }
    void tabStaysInTheTopLayer() {
        QFETCH(QString, open);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, walk);
        // The dialog goes up first so that the overlay has an open layer beneath it. The walk must
        // then reach "close" and "theme" but never "cancel" or "confirm".
        if (open == QLatin1String("settings"))
            cover(QStringLiteral("dialog"), true);
        if (!open.isEmpty())
            cover(open, true);
        // Starts with the focus as the cover left it, so the row also checks which control a new
        // layer focuses. The loop starts at 1 because that first entry needs no key.
        QStringList reached{focused()};
        for (int i = 1; i < walk.size(); ++i) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab, modifiers);
            reached << focused();
        }
        QCOMPARE(reached, walk);
    }

    // A cover takes the focus when it opens and gives it back when it goes.
    void coversTakeAndGiveBackTheFocus() {
        // Starts from the second control so that the final check tells a remembered focus from a
        // plain return to the layer's first control.
        item(QStringLiteral("second"))->forceActiveFocus();
        cover(QStringLiteral("dialog"), true);
        QTRY_COMPARE(focused(), QStringLiteral("cancel"));
        // Moves off the dialog's first control for the same reason: after the overlay closes, the
        // focus must come back to "confirm", not to "cancel".
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("confirm"));
        cover(QStringLiteral("settings"), true);
        QTRY_COMPARE(focused(), QStringLiteral("close"));
        cover(QStringLiteral("settings"), false);
        QTRY_COMPARE(focused(), QStringLiteral("confirm"));
        cover(QStringLiteral("dialog"), false);
        QTRY_COMPARE(focused(), QStringLiteral("second"));
    }

    // A dialog that fades in takes the focus once it shows, and gives it
    // back when it goes.
    void aFadingDialogTakesTheFocus() {
        item(QStringLiteral("second"))->forceActiveFocus();
        cover(QStringLiteral("fading"), true);
        // When "on" turns true the opacity still starts from 0, so the item is not yet visible
        // although its layer is already active. The focus can arrive only after the animation has
        // begun, hence the retrying comparison.
        QTRY_COMPARE(focused(), QStringLiteral("fadingCancel"));
        cover(QStringLiteral("fading"), false);
        QTRY_COMPARE(focused(), QStringLiteral("second"));
        // The fade out takes 100 ms, so the item stays visible for a while after the focus has
        // left it.
        QTRY_VERIFY(!item(QStringLiteral("fading"))->isVisible());
    }

    // What a screen reader gets of the screen under each cover.
    void coveredLayersOfferNothing_data() {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("screen"); // the screen's children
        QTest::addColumn<bool>("screenShows");
        QTest::newRow("nothing") << QStringList{} << words({"first", "second"}) << true;
        // A dialog of the screen's own leaves only its own branch.
        QTest::newRow("dialog") << words({"dialog"}) << words({"dialog"}) << true;
        // An overlay beside the screen hides the whole screen: no children are expected, and its
        // state must be both invisible and disabled.
        QTest::newRow("overlay") << words({"settings"}) << QStringList{} << false;
    }
    void coveredLayersOfferNothing() {
        QFETCH(QStringList, open);
        QFETCH(QStringList, screen);
        QFETCH(bool, screenShows);
        for (const QString &name : open)
            cover(name, true);
        QAccessibleInterface *home =
            QAccessible::queryAccessibleInterface(item(QStringLiteral("home")));
        QVERIFY(home);
        QCOMPARE(home->role(), QAccessible::Pane);
        QStringList children;
        // Panes are identified by objectName because the QML gives them no accessible name, and
        // controls by their accessible name. "second" sits inside a plain Item with no accessible
        // role, yet it is expected as a direct child of the screen. The index and parent checks
        // make sure that walking up from a child agrees with walking down to it.
        for (int i = 0; i < home->childCount(); ++i) {
            QAccessibleInterface *child = home->child(i);
            children << (child->role() == QAccessible::Pane ? child->object()->objectName()
                                                            : child->text(QAccessible::Name));
            QCOMPARE(home->indexOfChild(child), i);
            QCOMPARE(child->parent()->object(), home->object());
        }
        QCOMPARE(children, screen);
        // The state flags are negative, so they are inverted to match the column: true there means
        // neither invisible nor disabled.
        QCOMPARE(!home->state().invisible, screenShows);
        QCOMPARE(!home->state().disabled, screenShows);
        if (open.contains(QStringLiteral("dialog"))) {
            QAccessibleInterface *dialog =
                QAccessible::queryAccessibleInterface(item(QStringLiteral("dialog")));
            // The open dialog must still offer its own controls while its siblings are left out.
            QCOMPARE(names(dialog), words({"cancel", "confirm"}));
        }
        if (open.contains(QStringLiteral("settings"))) {
            QAccessibleInterface *settings =
                QAccessible::queryAccessibleInterface(item(QStringLiteral("settings")));
            QCOMPARE(names(settings), words({"close", "theme"}));
            QVERIFY(!settings->state().invisible);
        }
    }

    // Destroys the window while the engine that made it still exists.
    void cleanupTestCase() { m_window.reset(); }
};

QUILLORY_TEST_MAIN(TestLayerFocus)
#include "tst_layerfocus.moc"
