#include "TestMain.h"
#include "app/ContentViewModel.h"
#include "app/QuilloryApp.h"
#include "app/theme/ThemeColors.h"
#include "store/MindMapStore.h"

#include <QKeySequence>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The main window as the program loads it: its menu commands' shortcuts
// reach the root view, and its layers follow the root view's state.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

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

    // Whether the named layer of the root view is shown.
    bool shown(const QString &layer) const {
        QQuickItem *item = findIn(m_window->contentItem(), layer);
        return item && item->property("shown").toBool();
    }

    ContentViewModel *root() const {
        QQuickItem *view = findIn(m_window->contentItem(), QStringLiteral("contentView"));
        return view ? view->property("model").value<ContentViewModel *>() : nullptr;
    }

    void press(const QKeySequence &keys) { QTest::keySequence(m_window, keys); }

private slots:
    void initTestCase() {
        QuilloryApp::startUp();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->load(QUrl(QStringLiteral("qrc:/Quillory/app/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QVERIFY(root());
    }

    void shortcutsAreDisabledWhileBusy() {
        MindMapStore &store = MindMapStore::shared();
        store.setImportingFiles(1);
        QTRY_VERIFY(shown(QStringLiteral("processingOverlay")));
        press(QKeySequence(Qt::CTRL | Qt::Key_N));
        press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QVERIFY(!store.requestNewRecording());
        QVERIFY(!store.showSettings());
        QVERIFY(!root()->recording());
        store.setImportingFiles(0);
        QTRY_VERIFY(!shown(QStringLiteral("processingOverlay")));
    }

    void newRecordingAndSettingsFromTheKeyboard() {
        MindMapStore &store = MindMapStore::shared();
        press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QTRY_VERIFY(shown(QStringLiteral("settingsOverlay")));

        // New Recording while the settings panel shows: the recording screen
        // opens and the panel waits for it.
        press(QKeySequence(Qt::CTRL | Qt::Key_N));
        QTRY_VERIFY(shown(QStringLiteral("recordingLayer")));
        QVERIFY(!shown(QStringLiteral("settingsOverlay")));
        QVERIFY(store.showSettings());

        root()->finishRecording(QString());
        QTRY_VERIFY(shown(QStringLiteral("settingsOverlay")));
        QVERIFY(!shown(QStringLiteral("recordingLayer")));
        root()->closeSettings();
        QTRY_VERIFY(!shown(QStringLiteral("settingsOverlay")));
    }

    // The menu bar and its menus are drawn in the theme's paper and ink, and
    // each command shows its shortcut.
    void menuBarInTheThemeWithShortcuts_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::newRow("modern") << AppTheme::Modern;
        QTest::newRow("vintage") << AppTheme::Vintage;
    }
    void menuBarInTheThemeWithShortcuts() {
        QFETCH(AppTheme, theme);
        MindMapStore::shared().setAppTheme(theme);
        auto *bar = m_window->property("menuBar").value<QQuickItem *>();
        QVERIFY(bar);
        auto *background = bar->property("background").value<QQuickItem *>();
        QVERIFY(background);
        QTRY_COMPARE(background->property("color").value<QColor>(), ThemeColors::paper(theme));
        const QList<std::pair<const char *, const char *>> items = {
            {"newRecordingItem", "Ctrl+N"}, {"settingsItem", "Ctrl+,"}, {"quitItem", "Ctrl+Q"}};
        // The File menu opened.
        auto *first = m_window->findChild<QQuickItem *>(QStringLiteral("newRecordingItem"));
        QVERIFY(first);
        auto *menu = first->property("menu").value<QObject *>();
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        for (const auto &[name, keys] : items) {
            auto *item = m_window->findChild<QQuickItem *>(QLatin1String(name));
            QVERIFY2(item, name);
            auto *label = item->findChild<QQuickItem *>(QStringLiteral("shortcutLabel"));
            QVERIFY2(label, name);
            QCOMPARE(label->property("text").toString(), QLatin1String(keys));
            QVERIFY(label->property("visible").toBool());
            QCOMPARE(label->property("color").value<QColor>().rgba(),
                     ThemeColors::muted(theme).rgba());
            auto *back = item->property("background").value<QQuickItem *>();
            QVERIFY(back);
            QCOMPARE(back->property("color").value<QColor>().alpha(), 0); // paper shows
        }
        QMetaObject::invokeMethod(menu, "close");
        QTRY_VERIFY(!menu->property("visible").toBool());
        MindMapStore::shared().setAppTheme(AppTheme::Modern);
    }

    void cleanupTestCase() { m_engine.reset(); }
};

QUILLORY_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
