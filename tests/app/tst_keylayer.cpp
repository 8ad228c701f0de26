/*
 * Loads a real window of nested and neighbouring layers from the QML text below and turns them on
 * through their "on" property, finding each by its objectName. Each layer exposes what KeyLayer
 * says of it as owns and covered and counts the Escapes it receives, so the tests can compare the
 * stated owner with where a key press really lands. Window and engine are shared by all tests:
 * initTestCase creates and activates the window once, and init turns every layer off before each
 * test or row.
 */
#include "TestMain.h"
#include "app/KeyLayer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Layers as the root view stacks them, each with an Escape of its own, and
// a shortcut outside every layer.
const char *const windowQml = R"(
import QtQuick
import Quillory

Window {
    width: 300
    height: 300
    visible: true

    component Layer: Item {
        id: layer
        property bool on: false
        property int escapes: 0
        readonly property bool owns: escapeKey.enabled
        readonly property bool covered: KeyLayer.covered
        anchors.fill: parent
        KeyLayer.active: on
        Shortcut {
            id: escapeKey
            sequence: "Escape"
            enabled: KeyLayer.owns
            onActivated: layer.escapes++
        }
    }

    Item {
        id: outside
        objectName: "outside"
        property int escapes: 0
        readonly property bool owns: loose.enabled
        Shortcut {
            id: loose
            sequence: "Escape"
            enabled: KeyLayer.owns
            onActivated: outside.escapes++
        }
    }
    Layer {
        objectName: "home"
        KeyLayer.rank: KeyLayer.Screen
        Layer {
            objectName: "menu"
            KeyLayer.rank: KeyLayer.Dialog
        }
    }
    Layer {
        objectName: "map"
        KeyLayer.rank: KeyLayer.Screen
    }
    Layer {
        objectName: "note"
        KeyLayer.rank: KeyLayer.NoteDialog
    }
    Layer {
        objectName: "recording"
        KeyLayer.rank: KeyLayer.Recording
    }
    Layer {
        objectName: "settings"
        KeyLayer.rank: KeyLayer.Overlay
        Layer {
            objectName: "confirmation"
            KeyLayer.rank: KeyLayer.OverlayDialog
        }
    }
    Layer {
        objectName: "notice"
        KeyLayer.rank: KeyLayer.Notice
    }
}
)";

// The objectNames of the layers, without "outside", which has no "on" property. init resets by
// this list, so a layer missing here would stay on into the next row. The covered names are also
// gathered in this order, so the rows must list them so and not in order of activation.
const QStringList layers{QStringLiteral("home"),         QStringLiteral("menu"),
                         QStringLiteral("map"),          QStringLiteral("note"),
                         QStringLiteral("recording"),    QStringLiteral("settings"),
                         QStringLiteral("confirmation"), QStringLiteral("notice")};

} // namespace

// The keyboard rule: only the topmost active layer of a window owns the
// keys, the later one among equal ranks; a layer is covered by an active
// layer above it that is not inside it.
class TestKeyLayer : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    // Declared after the engine, so it is destroyed before the engine that created its contents.
    std::unique_ptr<QQuickWindow> m_window;

    // findChild searches at every depth, so it also finds the menu inside home and the
    // confirmation inside settings. It gives null for a name that no objectName in the window
    // matches.
    QObject *item(const QString &name) const { return m_window->findChild<QObject *>(name); }

private slots:
    void initTestCase() {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData(windowQml, QUrl());
        // The cast gives null both when creation fails and when the root is not a window, so one
        // check covers both.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        // Shortcuts respond only in the active window, so a key press sent before activation would
        // be lost.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Runs before each row too, so only the row's own order of activation decides between equal
    // ranks. The Escape counts are not reset, which is why the tests compare them with a count
    // taken beforehand.
    void init() {
        for (const QString &name : layers)
            item(name)->setProperty("on", false);
    }

    void topmostOwnsTheKeys_data() {
        QTest::addColumn<QStringList>("activated"); // in this order
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QStringList>("covered"); // of the activated ones
        // With no layer active, the shortcut outside all layers has the keys; in the other rows it
        // must lose them.
        QTest::newRow("nothing") << QStringList{} << "outside" << QStringList{};
        QTest::newRow("home") << QStringList{QStringLiteral("home")} << QStringLiteral("home")
                              << QStringList{};
        // The menu sits inside home, so home loses the keys to it without being covered.
        QTest::newRow("home's menu") << QStringList{QStringLiteral("home"), QStringLiteral("menu")}
                                     << QStringLiteral("menu") << QStringList{};
        // The menu is turned on last but ranks below the recording screen: rank comes first, and
        // order counts only between equals.
        QTest::newRow("a menu opened under the recording screen")
            << QStringList{QStringLiteral("home"), QStringLiteral("recording"),
                           QStringLiteral("menu")}
            << QStringLiteral("recording")
            << QStringList{QStringLiteral("home"), QStringLiteral("menu")};
        // Home and map share a rank, so the one turned on later wins. The next row swaps the order
        // and with it the owner, which shows that the order in the QML text does not decide.
        QTest::newRow("map after home")
            << QStringList{QStringLiteral("home"), QStringLiteral("map")} << QStringLiteral("map")
            << QStringList{QStringLiteral("home")};
        QTest::newRow("home after map")
            << QStringList{QStringLiteral("map"), QStringLiteral("home")} << QStringLiteral("home")
            << QStringList{QStringLiteral("map")};
        QTest::newRow("recording over the note dialog")
            << QStringList{QStringLiteral("home"), QStringLiteral("note"),
                           QStringLiteral("recording")}
            << QStringLiteral("recording")
            << QStringList{QStringLiteral("home"), QStringLiteral("note")};
        QTest::newRow("settings over the recording screen")
            << QStringList{QStringLiteral("map"), QStringLiteral("recording"),
                           QStringLiteral("settings")}
            << QStringLiteral("settings")
            << QStringList{QStringLiteral("map"), QStringLiteral("recording")};
        // Confirmation lies inside settings, so settings is not covered, while home, outside both,
        // is.
        QTest::newRow("confirmation inside settings")
            << QStringList{QStringLiteral("home"), QStringLiteral("settings"),
                           QStringLiteral("confirmation")}
            << QStringLiteral("confirmation") << QStringList{QStringLiteral("home")};
        QTest::newRow("notice over everything")
            << QStringList{QStringLiteral("home"),     QStringLiteral("menu"),
                           QStringLiteral("note"),     QStringLiteral("recording"),
                           QStringLiteral("settings"), QStringLiteral("notice")}
            << QStringLiteral("notice")
            << QStringList{QStringLiteral("home"), QStringLiteral("menu"), QStringLiteral("note"),
                           QStringLiteral("recording"), QStringLiteral("settings")};
    }

    void topmostOwnsTheKeys() {
        QFETCH(QStringList, activated);
        QFETCH(QString, owner);
        QFETCH(QStringList, covered);
        for (const QString &name : activated)
            item(name)->setProperty("on", true);
        // Every owner is collected, not just the expected one. Two enabled shortcuts on Escape
        // would be ambiguous to Qt, and neither would count the key as a normal activation.
        QStringList owners;
        QStringList coveredNow;
        for (const QString &name : QStringList{QStringLiteral("outside")} + layers) {
            if (item(name)->property("owns").toBool())
                owners << name;
            // Covered is compared for activated layers only; "outside" is never among them, so its
            // missing covered property is not read.
            if (activated.contains(name) && item(name)->property("covered").toBool())
                coveredNow << name;
        }
        QCOMPARE(owners, QStringList{owner});
        QCOMPARE(coveredNow, covered);

        // Escape reaches the owner only.
        const int before = item(owner)->property("escapes").toInt();
        // The key goes through Qt's own shortcut handling, so this tests the effect of the enabled
        // flags read above. Counts grow from row to row, hence before + 1.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(item(owner)->property("escapes").toInt(), before + 1);
    }

    // A layer that goes inactive hands the keys back to the one below.
    void keysReturnWhenACoverGoes() {
        item(QStringLiteral("home"))->setProperty("on", true);
        item(QStringLiteral("recording"))->setProperty("on", true);
        QVERIFY(!item(QStringLiteral("home"))->property("owns").toBool());
        item(QStringLiteral("recording"))->setProperty("on", false);
        // Nothing runs between turning the cover off and this check, so ownership must move within
        // the property change itself.
        QVERIFY(item(QStringLiteral("home"))->property("owns").toBool());
        QVERIFY(!item(QStringLiteral("home"))->property("covered").toBool());
        // The recording layer may have counted Escapes in earlier rows, so its count is compared
        // with this value and not with 0.
        const int escapes = item(QStringLiteral("recording"))->property("escapes").toInt();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(item(QStringLiteral("recording"))->property("escapes").toInt(), escapes);
    }

    void cleanupTestCase() { m_window.reset(); }
};

QUILLORY_TEST_MAIN(TestKeyLayer)
#include "tst_keylayer.moc"
