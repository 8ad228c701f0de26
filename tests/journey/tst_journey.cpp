#include "MediaFixtures.h"
#include "SessionRow.h"
#include "TestMain.h"
#include "app/QuilloryApp.h"
#include "app/QuitController.h"
#include "capture/RecordingJournal.h"
#include "platform/audio/CafWriter.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"
#include "views/home/HomeViewModel.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QProcess>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <optional>
#include <vector>

// The whole application on a real window, driven by keys and clicks the way
// a person drives it, from an empty data folder: a typed note becomes a
// document, is opened, renamed, deleted, restored from the Trash; recordings
// are made into it and into a new document; and the application quits. Each
// step is checked on screen and on disk.
class TestJourney : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QuitController> m_quit;
    QQuickWindow *m_window = nullptr;
    bool m_quitAsked = false;
    QTemporaryDir m_speech;
    QProcess m_player;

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

    static QQuickItem *findNamed(QQuickItem *item, const QString &name) {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findNamed(child, name))
                return found;
        return nullptr;
    }

    static void collectNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collectNamed(child, name, found);
    }

    // The topmost item with the name that can be seen.
    QQuickItem *shownNamed(const QString &name) const {
        QList<QQuickItem *> found;
        collectNamed(m_window->contentItem(), name, found);
        for (qsizetype i = found.size() - 1; i >= 0; --i)
            if (shown(found[i]))
                return found[i];
        return nullptr;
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

    // Real X input through the window system, as a person gives it: Qt's
    // synthetic events skip the path where a shortcut's fault can hide.
    static bool xdotool(const QStringList &arguments) {
        QProcess run;
        run.start(QStringLiteral("xdotool"), arguments);
        return run.waitForFinished(10000) && run.exitStatus() == QProcess::NormalExit &&
               run.exitCode() == 0;
    }

    bool xkey(const QString &keys) {
        return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    }

    // Not for QTRY_VERIFY (see clickText).
    bool xclickText(const QString &text) {
        const std::optional<QPoint> at = screenCentreOf(text);
        return at &&
               xdotool({QStringLiteral("mousemove"), QString::number(at->x()),
                        QString::number(at->y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Where on the screen the middle of the shown text is, once the window
    // has laid itself out.
    std::optional<QPoint> screenCentreOf(const QString &text) {
        QQuickTest::qWaitForPolish(m_window);
        QQuickItem *item = findText(text);
        if (!item)
            return std::nullopt;
        return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QString focusName() const {
        QQuickItem *focus = m_window->activeFocusItem();
        return focus ? focus->objectName() : QString();
    }

    // Presses Tab until the focus is on a control the test names, at most
    // `presses` times.
    bool tabTo(const std::function<bool(const QString &)> &wanted, int presses = 30) {
        for (int i = 0; i < presses; ++i) {
            if (!xkey(QStringLiteral("Tab")))
                return false;
            QTest::qWait(60);
            if (wanted(focusName()))
                return true;
        }
        qWarning("Tab never reached the control; the focus is on '%s'", qPrintable(focusName()));
        return false;
    }

    // Moves from the card with the focus to the card with the id, with the
    // arrow keys along the grid's order.
    bool arrowToCard(const QStringList &ids, const QString &id) {
        const QString prefix = QStringLiteral("cell:");
        const qsizetype from = ids.indexOf(focusName().mid(prefix.size()));
        const qsizetype to = ids.indexOf(id);
        if (from < 0 || to < 0)
            return false;
        const QString key = to > from ? QStringLiteral("Right") : QStringLiteral("Left");
        for (qsizetype i = 0; i < qAbs(to - from); ++i)
            if (!xkey(key))
                return false;
        return QTest::qWaitFor([&] { return focusName() == prefix + id; });
    }

    // The recording screen's title as the model words it; empty while no
    // recording screen shows.
    QString recordingTitle() const {
        QQuickItem *layer = findNamed(m_window->contentItem(), QStringLiteral("recordingLayer"));
        if (!layer || !layer->property("shown").toBool())
            return QString();
        auto *screen = layer->property("item").value<QObject *>();
        auto *model = screen ? screen->property("model").value<QObject *>() : nullptr;
        return model ? model->property("titleText").toString() : QString();
    }

    // What a saved recording starts (filing, transcription, the map) is
    // done, and the processing panel has gone.
    void waitUntilIdle() {
        QTest::qWait(200);
        QTRY_VERIFY_WITH_TIMEOUT(!MindMapStore::shared().processing()->isBusy(), 120000);
        QQuickItem *panel = findNamed(m_window->contentItem(), QStringLiteral("processingOverlay"));
        QVERIFY(panel);
        QTRY_VERIFY(!panel->isVisible());
    }

    // The id of the shown window with the title; 0 when none shows. It
    // returns at once: the application must go on running for a window of
    // its to show (QTRY_VERIFY).
    static WId shownWindowNamed(const QString &title) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), title});
        if (!search.waitForFinished(10000))
            return 0;
        return search.readAllStandardOutput().split('\n').value(0).trimmed().toULongLong();
    }

    // The window the window manager keeps the window above.
    static WId transientFor(WId window) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                              QStringLiteral("WM_TRANSIENT_FOR")});
        if (!xprop.waitForFinished(10000))
            return 0;
        // "WM_TRANSIENT_FOR(WINDOW): window id # 0x20000c"
        return xprop.readAllStandardOutput().split('#').value(1).trimmed().toULongLong(nullptr, 16);
    }

    // Moves the pointer over the text.
    bool xhoverText(const QString &text) {
        const std::optional<QPoint> at = screenCentreOf(text);
        return at && xdotool({QStringLiteral("mousemove"), QString::number(at->x()),
                              QString::number(at->y())});
    }

    // Speech into the virtual microphone that scripts/test sets up.
    void speakIntoMicrophone() {
        if (m_player.state() != QProcess::NotRunning)
            m_player.waitForFinished(30000);
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--device=micfeed"),
                                                  m_speech.filePath(QStringLiteral("speech.wav"))});
        QVERIFY(m_player.waitForStarted());
    }

    static QString mapsFolder() { return DataFolder::path() + QStringLiteral("/Maps"); }

    // Every document file of the data folder.
    static QList<QJsonObject> documentsOnDisk() {
        QList<QJsonObject> documents;
        const QDir folder(mapsFolder());
        for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                documents << QJsonDocument::fromJson(file.readAll()).object();
        }
        return documents;
    }

    static double longestRecordingOf(const QString &title) {
        double longest = 0;
        for (const QJsonObject &document : documentsOnDisk())
            if (document.value(QStringLiteral("title")).toString() == title)
                for (const QJsonValue &recording :
                     document.value(QStringLiteral("recordings")).toArray())
                    longest = qMax(
                        longest, recording.toObject().value(QStringLiteral("duration")).toDouble());
        return longest;
    }

    static qsizetype recordingsOf(const QString &title) {
        for (const QJsonObject &document : documentsOnDisk())
            if (document.value(QStringLiteral("title")).toString() == title)
                return document.value(QStringLiteral("recordings")).toArray().size();
        return -1;
    }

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
        auto *processing = m_window->findChild<QQuickItem *>(QStringLiteral("processingOverlay"));
        QVERIFY(processing);
        QSignalSpy processingShown(processing, SIGNAL(shownChanged()));
        press(QKeySequence(Qt::CTRL | Qt::Key_Return));

        // Processing covers the window, then the new document's map shows. A
        // typed note can be done between two looks, so the panel's coming is
        // counted rather than looked for.
        QTRY_VERIFY(!processingShown.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!processing->property("shown").toBool() &&
                                     !findText(QStringLiteral("Processing")),
                                 60000);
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
    }

    // A recording goes where the user asked, with real key presses: Add New
    // Recording on a map files into that document, New Recording on the
    // home screen makes a new one.
    void recordingsGoWhereAsked() {
        QString error;
        QVERIFY2(MediaFixtures::speak(
                     QStringLiteral("The fence needs new posts and the gate a better lock."),
                     m_speech.filePath(QStringLiteral("speech.wav")), &error),
                 qPrintable(error));
        // The settings panel of the last journey has faded out.
        QQuickItem *settings =
            findNamed(m_window->contentItem(), QStringLiteral("settingsOverlay"));
        QVERIFY(settings);
        QTRY_VERIFY(!settings->isVisible());
        QTRY_VERIFY(findText(QStringLiteral("Garden plan")));
        const qsizetype documents = documentsOnDisk().size();
        const qsizetype recordings = recordingsOf(QStringLiteral("Garden plan"));
        QVERIFY(recordings >= 0);

        QVERIFY(xclickText(QStringLiteral("Garden plan")));
        QTRY_VERIFY(findText(QStringLiteral("\u2190 All Mind Maps")));
        QVERIFY(xkey(QStringLiteral("ctrl+r")));
        QTRY_COMPARE(recordingTitle(), QStringLiteral("Add New Recording \u00b7 Garden plan"));
        speakIntoMicrophone();
        QTRY_VERIFY_WITH_TIMEOUT(findText(QStringLiteral("00:04")), 20000);
        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(recordingsOf(QStringLiteral("Garden plan")), recordings + 1,
                                  30000);
        QCOMPARE(documentsOnDisk().size(), documents);
        waitUntilIdle();

        QVERIFY(xkey(QStringLiteral("ctrl+bracketleft")));
        QTRY_VERIFY(!findText(QStringLiteral("\u2190 All Mind Maps")));
        QVERIFY(xkey(QStringLiteral("ctrl+n")));
        QTRY_COMPARE(recordingTitle(), QStringLiteral("New Recording"));
        speakIntoMicrophone();
        QTRY_VERIFY_WITH_TIMEOUT(findText(QStringLiteral("00:04")), 20000);
        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(documentsOnDisk().size(), documents + 1, 30000);
        QCOMPARE(recordingsOf(QStringLiteral("Garden plan")), recordings + 1);
        waitUntilIdle();
    }

    // A card under a cover shows no hover: not under the recording screen,
    // not under the rename dialog, with the pointer on it all along.
    void noHoverUnderACover() {
        QVERIFY(xkey(QStringLiteral("ctrl+bracketleft")));
        QTRY_VERIFY(!findText(QStringLiteral("\u2190 All Mind Maps")));
        QQuickItem *homeLayer = findNamed(m_window->contentItem(), QStringLiteral("homeLayer"));
        QVERIFY(homeLayer);
        QTRY_VERIFY(homeLayer->property("item").value<QObject *>());
        auto *home = homeLayer->property("item")
                         .value<QObject *>()
                         ->property("viewModel")
                         .value<HomeViewModel *>();
        QVERIFY(home);
        QTRY_VERIFY(findText(QStringLiteral("Garden plan")));
        QVERIFY(xhoverText(QStringLiteral("Garden plan")));
        QTRY_VERIFY(!home->hoveredCard().isEmpty());

        QVERIFY(xkey(QStringLiteral("ctrl+n")));
        QTRY_COMPARE(recordingTitle(), QStringLiteral("New Recording"));
        QTRY_VERIFY(home->hoveredCard().isEmpty());
        QVERIFY(xkey(QStringLiteral("Escape")));
        QTRY_COMPARE(recordingTitle(), QString());

        QVERIFY(xhoverText(QStringLiteral("Garden plan")));
        QTRY_VERIFY(!home->hoveredCard().isEmpty());
        const QString card = home->hoveredCard();
        home->openMenuAtPoint(card, {}, {10, 10});
        home->dismissMenu();
        home->startRename();
        QTRY_VERIFY(findText(QStringLiteral("Rename Quillory")));
        QTRY_VERIFY(home->hoveredCard().isEmpty());
        QVERIFY(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                         QStringLiteral("3"), QStringLiteral("3")}));
        QTest::qWait(100);
        QVERIFY(home->hoveredCard().isEmpty());
        QVERIFY(xkey(QStringLiteral("Escape")));
        QTRY_VERIFY(!findText(QStringLiteral("Rename Quillory")));
    }

    // Two sessions left unfinished in the journal; Resume on the second
    // continues that one: its document, its elapsed time, and the first
    // stays in the journal.
    void resumeContinuesTheChosenSession() {
        MindMapStore &store = MindMapStore::shared();
        const QString folder = store.recordings()->journalDir();
        QVERIFY(QDir().mkpath(folder));
        QUuid garden;
        for (const MindMapDocument &document : store.maps())
            if (document.title == QLatin1String("Garden plan"))
                garden = document.id;
        QVERIFY(!garden.isNull());
        QList<RecordingSession> sessions;
        for (const auto &[mapId, seconds] :
             {std::pair<std::optional<QUuid>, double>{std::nullopt, 4.0}, {garden, 7.0}}) {
            RecordingSession session;
            session.mapId = mapId;
            session.startedAt = QDateTime::currentDateTimeUtc().addSecs(-600 + sessions.size());
            const QString segment =
                session.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-part1.caf");
            CafWriter writer;
            QVERIFY(writer.open(QDir(folder).filePath(segment)));
            const std::vector<int16_t> silence(size_t(seconds * 16000), 0);
            writer.write(silence.data(), int64_t(silence.size()));
            writer.close();
            session.segmentFiles = {segment};
            RecordingJournal::saveSession(session, folder);
            sessions << session;
        }
        const qsizetype documents = documentsOnDisk().size();
        const qsizetype recordings = recordingsOf(QStringLiteral("Garden plan"));
        store.recordings()->setUnfinishedRecordings(RecordingJournal::loadAll(folder));
        QTRY_COMPARE(store.recordings()->unfinishedRecordings().size(), 2);

        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = sessionRow(m_window->contentItem(), sessions[1].id)) != nullptr);
        QQuickItem *resume = findNamed(row, QStringLiteral("resumeButton"));
        QVERIFY(resume);
        QQuickItem *prompt = findNamed(m_window->contentItem(), QStringLiteral("recoveryOverlay"));
        QTRY_COMPARE(prompt->opacity(), 1.0);
        const QPoint at =
            resume->mapToGlobal(QPointF(resume->width() / 2, resume->height() / 2)).toPoint();
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                         QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_COMPARE(recordingTitle(), QStringLiteral("Add New Recording \u00b7 Garden plan"));
        QTRY_VERIFY(findText(QStringLiteral("00:07")));
        QCOMPARE(store.recordings()->unfinishedRecordings().size(), 1);
        QCOMPARE(store.recordings()->unfinishedRecordings().constFirst().id, sessions[0].id);

        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(recordingsOf(QStringLiteral("Garden plan")), recordings + 1,
                                  30000);
        QCOMPARE(documentsOnDisk().size(), documents);
        // The filed recording holds the session's 7 s from before.
        QVERIFY(longestRecordingOf(QStringLiteral("Garden plan")) >= 7.0);
        waitUntilIdle();
        // The other session is offered again; Escape puts it off.
        QTRY_COMPARE(prompt->property("shown").toBool(), true);
        QVERIFY(xkey(QStringLiteral("Escape")));
        QTRY_COMPARE(prompt->property("shown").toBool(), false);
        QVERIFY(store.recordings()->recoveryPostponed());
    }

    // Import where the desktop has no file dialog portal: GTK's file chooser
    // opens over the window, and the file chosen in it becomes a document.
    void importsThroughTheFileDialog() {
        // A name with a space, as many have.
        const QString file = m_speech.filePath(QStringLiteral("Spoken import.wav"));
        QString error;
        QVERIFY2(
            MediaFixtures::speak(QStringLiteral("Plant the beans along the fence."), file, &error),
            qPrintable(error));
        QVERIFY(xkey(QStringLiteral("ctrl+bracketleft")));
        QTRY_VERIFY(!findText(QStringLiteral("\u2190 All Mind Maps")));
        const qsizetype documents = documentsOnDisk().size();
        QVERIFY(xkey(QStringLiteral("ctrl+i")));
        WId dialog = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = shownWindowNamed(QStringLiteral("Import Audio or Movies"))) != 0, 10000);
        QCOMPARE(transientFor(dialog), m_window->winId());
        // GTK lays the dialog out and reads the folder once it shows; no
        // window manager gives it the keyboard here.
        QTest::qWait(1000);
        QVERIFY(xdotool(
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(dialog)}));
        QTest::qWait(300);
        QVERIFY(xkey(QStringLiteral("ctrl+l")));
        QTest::qWait(500);
        QVERIFY(xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), file}));
        QTest::qWait(500);
        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(documentsOnDisk().size(), documents + 1, 10000);
        QTRY_COMPARE(recordingsOf(QStringLiteral("Spoken import")), 1);
        QTRY_COMPARE(shownWindowNamed(QStringLiteral("Import Audio or Movies")), WId(0));
        waitUntilIdle();
        // What a window manager does when the dialog goes: the keyboard back
        // to the window.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    // The whole way with the keyboard alone, real key presses and no
    // pointer: Tab to the second document, open it, zoom and fit, the Notes
    // tab and back, the card menu, rename, delete, restore from Settings,
    // and a recording started and saved with keys.
    void keyboardOnly() {
        QVERIFY(xkey(QStringLiteral("ctrl+bracketleft")));
        QTRY_VERIFY(!findText(QStringLiteral("\u2190 All Mind Maps")));
        // Looked up each time: the home screen is made again when it
        // comes back.
        const auto homeModel = [this]() -> HomeViewModel * {
            QQuickItem *layer = findNamed(m_window->contentItem(), QStringLiteral("homeLayer"));
            auto *screen = layer ? layer->property("item").value<QObject *>() : nullptr;
            return screen ? screen->property("viewModel").value<HomeViewModel *>() : nullptr;
        };
        QTRY_VERIFY(homeModel());
        QStringList ids;
        QVERIFY(QMetaObject::invokeMethod(homeModel()->property("maps").value<QObject *>(), "ids",
                                          Q_RETURN_ARG(QStringList, ids)));
        QVERIFY(ids.size() >= 2);
        const QString second = ids[1];
        QString secondTitle;
        for (const MindMapDocument &document : MindMapStore::shared().maps())
            if (document.id.toString(QUuid::WithoutBraces).compare(second, Qt::CaseInsensitive) ==
                0)
                secondTitle = document.title;
        QVERIFY(!secondTitle.isEmpty());

        // Tab from the header to the documents, which the keyboard enters
        // on the card it was last on, then the arrows to the second.
        QVERIFY(tabTo([](const QString &name) { return name.startsWith(QLatin1String("cell:")); }));
        QVERIFY(arrowToCard(ids, second));

        // Return opens it.
        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_VERIFY(findText(QStringLiteral("\u2190 All Mind Maps")));
        QTRY_VERIFY(findText(secondTitle));
        // Looked up each time: a map screen still fading out has one too.
        const auto shownPercent = [this] {
            QQuickItem *percent = shownNamed(QStringLiteral("percentButton"));
            return percent ? percent->property("label").toString().chopped(1).toInt() : -1;
        };
        QTRY_VERIFY(shownPercent() > 0);
        // Zoom with the main keys and the keypad's, back to 100 %, then Fit.
        QVERIFY(xkey(QStringLiteral("ctrl+0")));
        QTRY_COMPARE(shownPercent(), 100);
        QVERIFY(xkey(QStringLiteral("ctrl+plus")));
        QTRY_VERIFY(shownPercent() > 100);
        const int once = shownPercent();
        QVERIFY(xkey(QStringLiteral("ctrl+KP_Add")));
        QTRY_VERIFY(shownPercent() > once);
        const int twice = shownPercent();
        QVERIFY(xkey(QStringLiteral("ctrl+minus")));
        QTRY_VERIFY(shownPercent() < twice);
        const int zoomed = shownPercent();
        QVERIFY(tabTo([](const QString &name) { return name == QLatin1String("fitButton"); }));
        QVERIFY(xkey(QStringLiteral("space")));
        QTRY_VERIFY(shownPercent() != zoomed);

        // The Notes tab and back to the map.
        QVERIFY(tabTo([](const QString &name) { return name == QLatin1String("tabNotes"); }));
        QVERIFY(xkey(QStringLiteral("space")));
        QTRY_VERIFY(!shownNamed(QStringLiteral("fitButton")));
        QVERIFY(xkey(QStringLiteral("shift+Tab")));
        QTRY_COMPARE(focusName(), QStringLiteral("tabMap"));
        QVERIFY(xkey(QStringLiteral("space")));
        QTRY_VERIFY(shownNamed(QStringLiteral("fitButton")));

        // Home, the card menu from the Menu key, Rename… with the arrows.
        QVERIFY(xkey(QStringLiteral("ctrl+bracketleft")));
        QTRY_VERIFY(!findText(QStringLiteral("\u2190 All Mind Maps")));
        QVERIFY(tabTo([](const QString &name) { return name.startsWith(QLatin1String("cell:")); }));
        QVERIFY(QMetaObject::invokeMethod(homeModel()->property("maps").value<QObject *>(), "ids",
                                          Q_RETURN_ARG(QStringList, ids)));
        QVERIFY(arrowToCard(ids, second));
        QVERIFY(xkey(QStringLiteral("Menu")));
        QTRY_VERIFY(homeModel() && homeModel()->menuOpen());
        QCOMPARE(homeModel()->menuMapId(), second);
        // Tab stays in the menu.
        for (int i = 0; i < 5; ++i)
            QVERIFY(xkey(QStringLiteral("Tab")));
        QTRY_COMPARE(focusName(), QStringLiteral("menuRow"));
        QVERIFY(xkey(QStringLiteral("Home")));
        QVERIFY(xkey(QStringLiteral("Down")));
        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_VERIFY(findText(QStringLiteral("Rename Quillory")));
        QVERIFY(xkey(QStringLiteral("ctrl+a")));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                         QStringLiteral("Keyed plan")}));
        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_VERIFY(findText(QStringLiteral("Keyed plan")));
        QTRY_COMPARE(recordingsOf(QStringLiteral("Keyed plan")) >= 0, true);
        // The focus came back to the card.
        QTRY_COMPARE(focusName(), QStringLiteral("cell:") + second);

        // Delete… from Shift+F10: Tab to "Yes, Delete" and press it.
        QVERIFY(xkey(QStringLiteral("shift+F10")));
        QTRY_VERIFY(homeModel() && homeModel()->menuOpen());
        QTRY_COMPARE(focusName(), QStringLiteral("menuRow"));
        QVERIFY(xkey(QStringLiteral("End")));
        QVERIFY(xkey(QStringLiteral("Return")));
        QTRY_VERIFY(findText(QStringLiteral("Yes, Delete")));
        QTRY_COMPARE(focusName(), QStringLiteral("cancelButton"));
        QVERIFY(xkey(QStringLiteral("Tab")));
        QTRY_COMPARE(focusName(), QStringLiteral("deleteButton"));
        QVERIFY(xkey(QStringLiteral("space")));
        const auto keyedDeleted = [this] {
            for (const QJsonObject &document : documentsOnDisk())
                if (document.value(QStringLiteral("title")).toString() ==
                    QLatin1String("Keyed plan"))
                    return document.contains(QStringLiteral("deletedAt"));
            return false;
        };
        QTRY_VERIFY(keyedDeleted());
        // Gone from the documents the home screen lists (a cell it keeps for
        // reuse may still hold the title, undrawn).
        const auto listed = [&] {
            QStringList now;
            HomeViewModel *model = homeModel();
            if (model)
                QMetaObject::invokeMethod(model->property("maps").value<QObject *>(), "ids",
                                          Q_RETURN_ARG(QStringList, now));
            return now.contains(second);
        };
        QTRY_VERIFY(!listed());

        // Settings: Tab to the Trash's Restore, press it, Escape.
        QVERIFY(xkey(QStringLiteral("ctrl+comma")));
        QTRY_VERIFY(findText(QStringLiteral("Settings")));
        QVERIFY(
            tabTo([](const QString &name) { return name == QLatin1String("restoreButton"); }, 60));
        QVERIFY(xkey(QStringLiteral("space")));
        QTRY_VERIFY(!keyedDeleted());
        QVERIFY(xkey(QStringLiteral("Escape")));
        QTRY_VERIFY(listed());
        QTRY_VERIFY(findText(QStringLiteral("Keyed plan")));

        // A recording with keys: Ctrl+N, Tab reaches its controls, Return
        // saves once no control holds the keys.
        const qsizetype documents = documentsOnDisk().size();
        QVERIFY(xkey(QStringLiteral("ctrl+n")));
        QTRY_COMPARE(recordingTitle(), QStringLiteral("New Recording"));
        speakIntoMicrophone();
        QVERIFY(
            tabTo([](const QString &name) { return name == QLatin1String("languageMenuButton"); }));
        QVERIFY(tabTo([](const QString &name) { return name == QLatin1String("stopButton"); }));
        QTRY_VERIFY_WITH_TIMEOUT(findText(QStringLiteral("00:04")), 20000);
        QVERIFY(xkey(QStringLiteral("space")));
        QTRY_COMPARE_WITH_TIMEOUT(documentsOnDisk().size(), documents + 1, 30000);
        waitUntilIdle();
    }

    // A menu opened with a click and closed with Escape leaves its title
    // unlit, and one click on the other title opens that menu.
    void menuClosedWithEscapeLetsGo() {
        QList<QQuickItem *> titles;
        for (QQuickItem *label : m_window->findChildren<QQuickItem *>(QStringLiteral("menuTitle")))
            titles << label->parentItem();
        QCOMPARE(titles.size(), 2);
        const auto menuOf = [](QQuickItem *title) {
            return title->property("menu").value<QObject *>();
        };
        const auto clickOn = [](QQuickItem *item) {
            const QPoint at =
                item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            return xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        };
        QVERIFY(clickOn(titles[0]));
        QTRY_VERIFY(menuOf(titles[0])->property("visible").toBool());
        QVERIFY(xkey(QStringLiteral("Escape")));
        QTRY_VERIFY(!menuOf(titles[0])->property("visible").toBool());
        // The pointer off the bar, so that only a stuck highlight lights it.
        const QPoint middle =
            m_window->mapToGlobal(QPoint(m_window->width() / 2, m_window->height() / 2));
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(middle.x()),
                         QString::number(middle.y())}));
        QTRY_VERIFY(!titles[0]->property("lit").toBool());
        QVERIFY(!titles[0]->property("activeFocus").toBool());
        QVERIFY(clickOn(titles[1]));
        QTRY_VERIFY(menuOf(titles[1])->property("visible").toBool());
        QVERIFY(!menuOf(titles[0])->property("visible").toBool());
        QVERIFY(xkey(QStringLiteral("Escape")));
        QTRY_VERIFY(!menuOf(titles[1])->property("visible").toBool());
    }

    // Last, after the other journeys.
    void quits() {
        press(QKeySequence(Qt::CTRL | Qt::Key_Q));
        QTRY_VERIFY(m_quitAsked);
    }

    void cleanupTestCase() {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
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
