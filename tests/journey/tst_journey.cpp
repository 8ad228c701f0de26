#include "TestMain.h"
#include "app/QuilloryApp.h"
#include "app/QuitController.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

// The whole application on a real window, driven by keys and clicks the way
// a person drives it, from an empty data folder: a typed note becomes a
// document, is opened, renamed, deleted, restored from the Trash, and the
// application quits. Each step is checked on screen and on disk.
class TestJourney : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QuitController> m_quit;
    QQuickWindow *m_window = nullptr;
    bool m_quitAsked = false;

    // Whether the item and every item above it can be seen.
    static bool shown(const QQuickItem *item) {
        for (; item; item = item->parentItem())
            if (!item->isVisible() || item->opacity() <= 0)
                return false;
        return true;
    }

    static void collect(QQuickItem *item, const QString &text, QList<QQuickItem *> &found) {
        if (!item || !item->isVisible())
            return;
        const QVariant value = item->property("text");
        if (value.isValid()) {
            const QString shownText = value.toString();
            // Short labels are upper case in the vintage theme.
            if (shownText == text || shownText == text.toUpper())
                found.append(item);
        }
        for (QQuickItem *child : item->childItems())
            collect(child, text, found);
    }

    // The topmost visible item that shows the text.
    QQuickItem *findText(const QString &text) const {
        QList<QQuickItem *> found;
        collect(m_window->contentItem(), text, found);
        for (qsizetype i = found.size() - 1; i >= 0; --i)
            if (shown(found[i]))
                return found[i];
        return nullptr;
    }

    // Not for QTRY_VERIFY: that evaluates its expression once more after it
    // holds, which would click twice.
    bool clickText(const QString &text, Qt::MouseButton button = Qt::LeftButton) {
        QQuickTest::qWaitForPolish(m_window);
        QQuickItem *item = findText(text);
        if (!item)
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, button, Qt::NoModifier, centre.toPoint());
        return true;
    }

    // Scrolls the text's scrolling area until the text is in view, as a user
    // would before clicking it.
    void reveal(const QString &text) {
        QQuickItem *item = findText(text);
        // Every scrolling area around it, innermost first (a list inside a
        // scrolling panel).
        for (QQuickItem *area = item ? item->parentItem() : nullptr; area;
             area = area->parentItem()) {
            if (!area->inherits("QQuickFlickable"))
                continue;
            auto *content = area->property("contentItem").value<QQuickItem *>();
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal most = qMax(0.0, area->property("contentHeight").toReal() - area->height());
            area->setProperty("contentY", qBound(0.0, y - area->height() / 2, most));
        }
        QQuickTest::qWaitForPolish(m_window);
    }

    void press(const QKeySequence &keys) { QTest::keySequence(m_window, keys); }

    // Types the text key by key into whatever has the focus.
    void type(const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

    static QString mapsFolder() { return DataFolder::path() + QStringLiteral("/Maps"); }

    // The one document file of the data folder.
    static QJsonObject documentOnDisk() {
        const QStringList files =
            QDir(mapsFolder()).entryList({QStringLiteral("*.json")}, QDir::Files);
        if (files.size() != 1)
            return {};
        QFile file(QDir(mapsFolder()).filePath(files.constFirst()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "the journey runs on a real X display (Xvfb)");
        QVERIFY(!QDir(mapsFolder()).exists() || QDir(mapsFolder()).isEmpty());
        QuilloryApp::startUp();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->load(QUrl(QStringLiteral("qrc:/Quillory/app/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        m_quit = std::make_unique<QuitController>(MindMapStore::shared(),
                                                  [this] { m_quitAsked = true; });
        m_quit->watchApplication(m_window);
        // Under exec() the engine's quit reaches the application as a Quit
        // event; this test runs no event loop of its own, so it sends it.
        QObject::connect(m_engine.get(), &QQmlEngine::quit, m_window, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        });
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void journey() {
        // The empty home screen.
        QTRY_VERIFY(findText(QStringLiteral("Tap to record your first idea")));

        // A typed note: Ctrl+T, a paragraph, Ctrl+Return.
        press(QKeySequence(Qt::CTRL | Qt::Key_T));
        QTRY_VERIFY(findText(QStringLiteral("New Note")));
        type(QStringLiteral("Our garden needs a new layout. The vegetable beds move to "
                            "the south side where there is more sun. We should buy "
                            "compost before spring and ask Maria about the fence."));
        press(QKeySequence(Qt::CTRL | Qt::Key_Return));

        // Processing covers the window, then the new document's map shows.
        QTRY_VERIFY(findText(QStringLiteral("Processing")));
        QTRY_VERIFY_WITH_TIMEOUT(!findText(QStringLiteral("Processing")), 60000);
        const QJsonObject built = documentOnDisk();
        QVERIFY(!built.isEmpty());
        const QJsonArray nodes = built.value(QStringLiteral("nodes")).toArray();
        QVERIFY(!nodes.isEmpty());
        const QString title = built.value(QStringLiteral("title")).toString();
        QVERIFY(!title.isEmpty());
        QTRY_VERIFY(findText(nodes.first().toObject().value(QStringLiteral("label")).toString()));
        QVERIFY(findText(QStringLiteral("\u2190 All Mind Maps")));

        // The Notes tab, then back home.
        QVERIFY(clickText(QStringLiteral("Notes")));
        QTRY_VERIFY(findText(built.value(QStringLiteral("note"))
                                 .toObject()
                                 .value(QStringLiteral("overview"))
                                 .toString()));
        QVERIFY(clickText(QStringLiteral("\u2190 All Mind Maps")));
        // The map screen fades out above the home screen; its title must be
        // gone before the card's title is the one under the pointer.
        QTRY_VERIFY(!findText(QStringLiteral("\u2190 All Mind Maps")));
        QTRY_VERIFY(findText(title));

        // The card's menu: Rename…
        QVERIFY(clickText(title, Qt::RightButton));
        QTRY_VERIFY(findText(QStringLiteral("Rename\u2026")));
        QVERIFY(clickText(QStringLiteral("Rename\u2026")));
        QTRY_VERIFY(findText(QStringLiteral("Rename Quillory")));
        press(QKeySequence::SelectAll);
        type(QStringLiteral("Garden plan"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(documentOnDisk().value(QStringLiteral("title")).toString(),
                     QStringLiteral("Garden plan"));
        QVERIFY(documentOnDisk().value(QStringLiteral("titleLocked")).toBool());
        // The dialog's field shows the new title too until the dialog has faded.
        QTRY_VERIFY(!findText(QStringLiteral("Rename Quillory")));
        QTRY_VERIFY(findText(QStringLiteral("Garden plan")));

        // … then Delete…
        QVERIFY(clickText(QStringLiteral("Garden plan"), Qt::RightButton));
        QTRY_VERIFY(findText(QStringLiteral("Delete\u2026")));
        QVERIFY(clickText(QStringLiteral("Delete\u2026")));
        QTRY_VERIFY(findText(QStringLiteral("Yes, Delete")));
        QVERIFY(clickText(QStringLiteral("Yes, Delete")));
        QTRY_VERIFY(documentOnDisk().contains(QStringLiteral("deletedAt")));
        QTRY_VERIFY(findText(QStringLiteral("Tap to record your first idea")));

        // Settings → Trash → Restore puts it back.
        press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QTRY_VERIFY(findText(QStringLiteral("Settings")));
        QVERIFY(clickText(QStringLiteral("Trash")));
        QTRY_VERIFY(findText(QStringLiteral("Restore")));
        reveal(QStringLiteral("Restore"));
        QVERIFY(clickText(QStringLiteral("Restore")));
        QTRY_VERIFY(!documentOnDisk().contains(QStringLiteral("deletedAt")));
        QVERIFY(clickText(QStringLiteral("\u2715")) || clickText(QStringLiteral("Close")));
        QTRY_VERIFY(findText(QStringLiteral("Garden plan")));

        // Quit.
        press(QKeySequence(Qt::CTRL | Qt::Key_Q));
        QTRY_VERIFY(m_quitAsked);
    }

    void cleanupTestCase() {
        m_quit.reset();
        m_engine.reset();
    }
};

// A real window: the X display that scripts/test starts, not offscreen.
int main(int argc, char *argv[]) {
    TestSandbox sandbox;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestJourney test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journey.moc"
