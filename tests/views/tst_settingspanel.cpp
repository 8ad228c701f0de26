#include "ManualClock.h"
#include "StoreSettle.h"
#include "TestMain.h"

#include "engines/Keychain.h"
#include "platform/files/DataFolder.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>

// The settings panel as the user meets it: the real QML on the shared store
// of a fixture data folder, driven by clicks and keys, with its effects
// checked in the user defaults, the keyring and the files on disk.
class TestSettingsPanel : public QObject {
    Q_OBJECT

    QQmlEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    QQuickItem *popup = nullptr;
    MindMapDocument olderTrashed, newerTrashed, live;
    const QString account = QString::fromLatin1(Keychain::claudeAccount);

    // Every item under root with that name, through the visual tree (items
    // a Repeater makes are not QObject children of the view).
    static void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &found) {
        for (QQuickItem *child : root->childItems()) {
            if (child->objectName() == name)
                found.append(child);
            collect(child, name, found);
        }
    }
    QList<QQuickItem *> items(const QString &name) {
        QList<QQuickItem *> found;
        collect(popup, name, found);
        return found;
    }
    QQuickItem *item(const QString &name) {
        const QList<QQuickItem *> found = items(name);
        if (found.isEmpty())
            qWarning("no item %s", qPrintable(name));
        return found.value(0);
    }
    // Clicks where the target is shown: a layout still waiting for its
    // polish would put the click where the target was before (the
    // confirmation's buttons under the Trash list they push down).
    bool click(QQuickItem *target) {
        if (!target || !target->isVisible() || !QQuickTest::qWaitForPolish(window))
            return false;
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        return true;
    }
    bool click(const QString &name) { return click(item(name)); }

    static QJsonObject fileOf(const QUuid &id) {
        QFile file(MindMapStore::shared().documentPath(id));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QQuickItem *rowButtonFor(const QUuid &id) {
        const QString text = id.toString(QUuid::WithoutBraces).toUpper();
        for (QQuickItem *button : items(QStringLiteral("restoreButton")))
            if (button->parentItem() &&
                button->parentItem()->property("documentId").toString() == text)
                return button;
        return nullptr;
    }

private slots:
    void initTestCase() {
        Keychain::save(account, QString());
        // The fixture documents, written before the shared store first loads.
        {
            ManualClock clock;
            CloudSync sync(clock.factory(), false);
            MindMapStore writer(DataFolder::path());
            sync.setStore(&writer);
            olderTrashed.title = QStringLiteral("Older trashed");
            olderTrashed.deletedAt = QDateTime::currentDateTimeUtc().addDays(-3);
            olderTrashed.updatedAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC);
            newerTrashed.title = QStringLiteral("Newer trashed");
            newerTrashed.deletedAt = QDateTime::currentDateTimeUtc().addDays(-1);
            newerTrashed.recordings.append(Recording{});
            live.title = QStringLiteral("Live");
            QVERIFY(writer.save(olderTrashed));
            QVERIFY(writer.save(newerTrashed));
            QVERIFY(writer.save(live));
        }
        QCOMPARE(MindMapStore::shared().trash().size(), 2);

        engine = new QQmlEngine(this);
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine);
        component.setData("import Quillory\nSettingsPopup { width: 800; height: 1600 }", QUrl());
        QObject *made = component.create();
        QVERIFY2(made, qPrintable(component.errorString()));
        popup = qobject_cast<QQuickItem *>(made);
        window = new QQuickWindow;
        window->resize(800, 1600);
        popup->setParentItem(window->contentItem());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanupTestCase() {
        delete popup;
        delete window;
        Keychain::save(account, QString());
    }

    void switchingTheEngineWritesItAndShowsTheKeySection() {
        QQuickItem *keyBlock = item(QStringLiteral("apiKeyBlock"));
        QVERIFY(keyBlock);
        QVERIFY(!keyBlock->isVisible());
        QVERIFY(click(QStringLiteral("engineOption_claude")));
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("aiEngine")),
                 QStringLiteral("claude"));
        QTRY_VERIFY(keyBlock->isVisible() && keyBlock->height() > 100);
        QVERIFY(click(QStringLiteral("engineOption_apple")));
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("aiEngine")),
                 QStringLiteral("apple"));
        QTRY_VERIFY(!keyBlock->isVisible());
        QVERIFY(click(QStringLiteral("engineOption_claude")));
        QTRY_VERIFY(keyBlock->height() >= keyBlock->childrenRect().height() - 1);
    }

    void aSavedKeyGoesToTheKeyringOnlyAndShowsMasked() {
        QQuickItem *field = item(QStringLiteral("keyField"));
        QVERIFY(field && field->isVisible());
        QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("sk-ant-…"));
        QQuickItem *save = item(QStringLiteral("saveKeyButton"));
        QVERIFY(!save->isEnabled());
        field->forceActiveFocus();
        const QString key = QStringLiteral("sk-ant-panel-3a9b7c");
        for (const QChar c : QStringLiteral("  ") + key + QStringLiteral(" "))
            QTest::keyClick(window, c.toLatin1());
        QCOMPARE(field->property("text").toString().trimmed(), key);
        QVERIFY(field->property("displayText").toString() != field->property("text").toString());
        QVERIFY(save->isEnabled());
        // Return in the field does not save.
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(!Keychain::hasClaudeKey());

        QVERIFY(click(save));
        QCOMPARE(field->property("text").toString(), QString());
        QTRY_VERIFY(item(QStringLiteral("savedLabel"))->isVisible());
        QCOMPARE(Keychain::read(account), key);
        QCOMPARE(field->property("placeholderText").toString(),
                 QStringLiteral("Key saved · type a new key to replace it"));
        for (const QByteArray var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            QDirIterator it(QString::fromLocal8Bit(qgetenv(var)), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(key.toUtf8()), qPrintable(file.fileName()));
            }
        }
    }

    void theThemeSwitchRedrawsThePanel() {
        QQuickItem *heading = item(QStringLiteral("themeHeading"));
        QQuickItem *caption = item(QStringLiteral("fontCaption"));
        QCOMPARE(heading->property("text").toString(), QStringLiteral("THEME"));
        QVERIFY(click(QStringLiteral("themeOption1")));
        QCOMPARE(MindMapStore::shared().appearance()->appTheme(), AppTheme::Modern);
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("appTheme")),
                 QStringLiteral("modern"));
        QCOMPARE(heading->property("text").toString(), QStringLiteral("Theme"));
        QCOMPARE(caption->property("text").toString(),
                 QStringLiteral("Saved for the Modern theme"));
        QVERIFY(item(QStringLiteral("fontOption7"))->property("selected").toBool()); // Parma
    }

    void aFontChoiceBelongsToItsTheme() {
        QVERIFY(click(QStringLiteral("fontOption14"))); // Genova, in the modern theme
        QCOMPARE(MindMapStore::shared().appearance()->modernFont(), FontStyle::Genova);
        QCOMPARE(MindMapStore::shared().appearance()->vintageFont(), FontStyle::Torino);
        QVERIFY(item(QStringLiteral("fontOption14"))->property("selected").toBool());
        QVERIFY(click(QStringLiteral("themeOption0")));
        QCOMPARE(item(QStringLiteral("fontCaption"))->property("text").toString(),
                 QStringLiteral("Saved for the Vintage theme"));
        QVERIFY(item(QStringLiteral("fontOption1"))->property("selected").toBool()); // Torino
        QVERIFY(!item(QStringLiteral("fontOption14"))->property("selected").toBool());
    }

    void restoreAndEmptyActOnTheFiles() {
        QCOMPARE(item(QStringLiteral("trashCount"))->property("text").toString(),
                 QStringLiteral("2"));
        QVERIFY(click(rowButtonFor(olderTrashed.id)));
        settle(MindMapStore::shared());
        const QJsonObject restored = fileOf(olderTrashed.id);
        QVERIFY(!restored.isEmpty());
        QVERIFY(!restored.contains(QStringLiteral("deletedAt")));
        QCOMPARE(MindMapStore::shared().findMap(olderTrashed.id)->updatedAt,
                 olderTrashed.updatedAt);
        QCOMPARE(item(QStringLiteral("trashCount"))->property("text").toString(),
                 QStringLiteral("1"));

        // Escape closes the confirmation and deletes nothing.
        QSignalSpy closed(popup, SIGNAL(close()));
        QVERIFY(click(QStringLiteral("emptyTrashButton")));
        QQuickItem *box = item(QStringLiteral("emptyTrashConfirmation"));
        QVERIFY(box->isVisible());
        QCOMPARE(item(QStringLiteral("emptyTrashQuestion"))->property("text").toString(),
                 QStringLiteral("Permanently delete 1 mind map?"));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCOMPARE(closed.count(), 0);
        QVERIFY(QFile::exists(MindMapStore::shared().documentPath(newerTrashed.id)));

        QVERIFY(click(QStringLiteral("emptyTrashButton")));
        QVERIFY(click(QStringLiteral("confirmEmptyButton")));
        settle(MindMapStore::shared());
        QVERIFY(!QFile::exists(MindMapStore::shared().documentPath(newerTrashed.id)));
        QVERIFY(QFile::exists(MindMapStore::shared().documentPath(olderTrashed.id)));
        QVERIFY(QFile::exists(MindMapStore::shared().documentPath(live.id)));
        QVERIFY(!item(QStringLiteral("emptyTrashButton"))->isVisible());
        QCOMPARE(item(QStringLiteral("trashCount"))->property("text").toString(),
                 QStringLiteral("0"));
    }

    void onlyTheBackdropCloseAndEscapeClose() {
        QSignalSpy closed(popup, SIGNAL(close()));
        QVERIFY(click(QStringLiteral("settingsCard")));
        QCOMPARE(closed.count(), 0);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(closed.count(), 1);
        QVERIFY(click(QStringLiteral("closeButton")));
        QCOMPARE(closed.count(), 2);
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(closed.count(), 3);
    }
};

QUILLORY_TEST_MAIN(TestSettingsPanel)
#include "tst_settingspanel.moc"
