#include "StoreRig.h"
#include "StoreSettle.h"
#include "TestMain.h"

#include "engines/Keychain.h"
#include "model/DocumentCoding.h"
#include "platform/settings/UserDefaults.h"
#include "views/settings/SettingsPanel.h"
#include "views/settings/SettingsViewModel.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

// The settings view's state and rules: the engine choice, the API key
// field with the keyring, the Trash actions on a store's files, and the
// panel's measures.
class TestSettingsViewModel : public QObject {
    Q_OBJECT

    const QString account = QString::fromLatin1(Keychain::claudeAccount);

    static MindMapDocument trashed(const QString &title, const QDateTime &deletedAt,
                                   int recordings) {
        MindMapDocument document;
        document.title = title;
        document.updatedAt = QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
        document.deletedAt = deletedAt;
        for (int i = 0; i < recordings; ++i) {
            Recording recording;
            recording.audioFileName = title + QString::number(i) + QStringLiteral(".m4a");
            document.recordings.append(recording);
        }
        return document;
    }

    static QJsonObject fileOf(const MindMapStore &store, const QUuid &id) {
        QFile file(store.documentPath(id));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void init() {
        UserDefaults::shared().clear();
        Keychain::save(account, QString());
    }
    void cleanupTestCase() { Keychain::save(account, QString()); }

    void engineFollowsTheSetting_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("engine");
        QTest::newRow("absent") << QVariant() << "apple";
        QTest::newRow("claude") << QVariant(QStringLiteral("claude")) << QStringLiteral("claude");
        QTest::newRow("other case")
            << QVariant(QStringLiteral("Claude")) << QStringLiteral("apple");
        QTest::newRow("unknown") << QVariant(QStringLiteral("gpt")) << QStringLiteral("apple");
    }
    void engineFollowsTheSetting() {
        QFETCH(QVariant, stored);
        QFETCH(QString, engine);
        if (stored.isValid())
            UserDefaults::shared().setValue(QStringLiteral("aiEngine"), stored);
        StoreRig rig;
        SettingsViewModel model(*rig.store);
        QCOMPARE(model.engineValue(), engine);
        QCOMPARE(model.showsKeySection(), engine == QLatin1String("claude"));
    }

    void choosingAnEngineWritesItAtOnce() {
        StoreRig rig;
        SettingsViewModel model(*rig.store);
        QSignalSpy changed(&model, &SettingsViewModel::engineChanged);
        model.chooseEngine(QStringLiteral("claude"));
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("aiEngine")),
                 QStringLiteral("claude"));
        QVERIFY(model.showsKeySection());
        QCOMPARE(changed.count(), 1);
        // Choosing it again writes again but changes nothing shown.
        UserDefaults::shared().remove(QStringLiteral("aiEngine"));
        QCOMPARE(model.engineValue(), QStringLiteral("apple"));
        model.chooseEngine(QStringLiteral("apple"));
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("aiEngine")),
                 QStringLiteral("apple"));
        model.chooseEngine(QStringLiteral("nonsense"));
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("aiEngine")),
                 QStringLiteral("apple"));
    }

    void saveKeyIsOfferedOnlyForAKeyThatWouldBeStored_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces and tabs") << " \t  " << false;
        QTest::newRow("line breaks only") << "\n\r\n" << false;
        QTest::newRow("key with spaces") << "  sk-ant-1 " << true;
    }
    void saveKeyIsOfferedOnlyForAKeyThatWouldBeStored() {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        StoreRig rig;
        SettingsViewModel model(*rig.store);
        model.setKey(text);
        QCOMPARE(model.canSaveKey(), enabled);
    }

    void savingAKeyStoresItTrimmedInTheKeyringOnly() {
        StoreRig rig;
        SettingsViewModel model(*rig.store);
        QVERIFY(!model.hasSavedKey());
        QVERIFY(!model.showsSaved());
        QCOMPARE(model.keyPlaceholder(), QStringLiteral("sk-ant-…"));

        const QString key = QStringLiteral("sk-ant-test-4f1c9e27d");
        model.setKey(QStringLiteral("\t ") + key + QStringLiteral("\n"));
        model.saveKey();
        // The keyring answers later; meanwhile the button says it is busy.
        QVERIFY(model.savingKey());
        QVERIFY(!model.canSaveKey());
        QCOMPARE(model.saveKeyTitle(), QStringLiteral("Saving…"));
        QTRY_VERIFY(!model.savingKey());
        QCOMPARE(model.saveKeyTitle(), QStringLiteral("Save Key"));
        QCOMPARE(Keychain::read(account), key);
        QVERIFY(model.key().isEmpty());
        QVERIFY(model.hasSavedKey());
        QVERIFY(model.saved());
        QVERIFY(model.showsSaved());
        QCOMPARE(model.keyPlaceholder(),
                 QStringLiteral("Key saved · type a new key to replace it"));

        // Nowhere in the data, config or cache folders.
        for (const QByteArray var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            QDirIterator it(QString::fromLocal8Bit(qgetenv(var)), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(key.toUtf8()), qPrintable(file.fileName()));
            }
        }

        // Typing hides "Saved"; an empty field shows it again.
        model.setKey(QStringLiteral("x"));
        QVERIFY(!model.saved());
        QVERIFY(!model.showsSaved());
        model.setKey(QString());
        QVERIFY(model.showsSaved());

        // A new key replaces the stored one; the next opening asks anew.
        model.setKey(QStringLiteral("sk-ant-second"));
        model.saveKey();
        QTRY_VERIFY(!model.savingKey());
        QCOMPARE(Keychain::read(account), QStringLiteral("sk-ant-second"));
        SettingsViewModel reopened(*rig.store);
        QTRY_VERIFY(reopened.hasSavedKey());
        QVERIFY(reopened.showsSaved());
        QVERIFY(!reopened.saved());
    }

    void restorePutsTheDocumentBackAsItWas() {
        StoreRig rig;
        const MindMapDocument older =
            trashed(QStringLiteral("Older"), QDateTime::currentDateTimeUtc().addDays(-2), 1);
        const MindMapDocument newer =
            trashed(QStringLiteral("Newer"), QDateTime::currentDateTimeUtc().addDays(-1), 0);
        rig.store->save(older);
        rig.store->save(newer);
        SettingsViewModel model(*rig.store);
        QSignalSpy trashChanged(&model, &SettingsViewModel::trashChanged);
        QCOMPARE(model.trashCount(), QStringLiteral("2"));
        rig.sync->setEnabled(true);
        const int syncRequests = rig.clock->requested;

        model.restore(older.id.toString(QUuid::WithoutBraces).toUpper());
        settle(*rig.store);
        QVERIFY(trashChanged.count() >= 1);
        QCOMPARE(model.trashCount(), QStringLiteral("1"));
        QVERIFY(rig.store->findMap(older.id));
        const QJsonObject file = fileOf(*rig.store, older.id);
        QVERIFY(!file.isEmpty());
        QVERIFY(!file.contains(QStringLiteral("deletedAt")));
        QCOMPARE(rig.store->findMap(older.id)->updatedAt, older.updatedAt);
        QVERIFY(rig.clock->requested > syncRequests);

        // An id that is not in the Trash changes nothing.
        model.restore(older.id.toString());
        model.restore(QStringLiteral("not an id"));
        settle(*rig.store);
        QCOMPARE(rig.store->trash().size(), 1);
    }

    // Restore pressed on row after row faster than the files are written:
    // every press is kept and applied in turn.
    void quickRestoresAreAllApplied() {
        StoreRig rig;
        QList<MindMapDocument> documents;
        for (int i = 0; i < 25; ++i) {
            documents.append(trashed(QStringLiteral("Doc %1").arg(i),
                                     QDateTime::currentDateTimeUtc().addDays(-i - 1), 1));
            rig.store->save(documents.last());
        }
        SettingsViewModel model(*rig.store);

        for (int i = 0; i < 20; ++i)
            model.restore(DocumentCoding::uuidText(documents.at(i).id));
        QVERIFY(rig.store->isStoringBatches());
        settle(*rig.store);

        QCOMPARE(model.trashCount(), QStringLiteral("5"));
        for (int i = 0; i < 25; ++i) {
            const auto now = rig.store->findDocument(documents.at(i).id);
            QVERIFY(now);
            QCOMPARE(bool(now->deletedAt), i >= 20);
            QCOMPARE(fileOf(*rig.store, now->id).contains(QStringLiteral("deletedAt")), i >= 20);
        }
    }

    void emptyTrashDeletesFilesAndQueuesTheRemoteDeletions() {
        StoreRig rig;
        const MindMapDocument document =
            trashed(QStringLiteral("Gone"), QDateTime::currentDateTimeUtc(), 1);
        QDir().mkpath(rig.store->audioDir());
        const QString audio =
            rig.store->audioDir() + QLatin1Char('/') + document.recordings.first().audioFileName;
        QFile(audio).open(QIODevice::WriteOnly);
        rig.store->save(document);
        MindMapDocument live;
        rig.store->save(live);

        SettingsViewModel model(*rig.store);
        model.setConfirmingEmpty(true);
        QCOMPARE(model.emptyTrashQuestion(), QStringLiteral("Permanently delete 1 mind map?"));
        model.emptyTrash();
        QVERIFY(!model.confirmingEmpty());
        settle(*rig.store);
        QVERIFY(model.trashIsEmpty());
        QCOMPARE(model.trashCount(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(rig.store->documentPath(document.id)));
        QVERIFY(!QFile::exists(audio));
        QVERIFY(QFile::exists(rig.store->documentPath(live.id)));
        QVERIFY(rig.sync->pendingDeletions().contains(
            document.id.toString(QUuid::WithoutBraces).toUpper()));
    }

    void fontChoiceGoesToTheActiveTheme() {
        StoreRig rig;
        SettingsViewModel model(*rig.store);
        rig.store->appearance()->setAppTheme(AppTheme::Modern);
        model.chooseFont(FontStyle::Genova);
        QCOMPARE(rig.store->appearance()->modernFont(), FontStyle::Genova);
        QCOMPARE(rig.store->appearance()->vintageFont(), FontStyle::Torino);
        rig.store->appearance()->setAppTheme(AppTheme::Vintage);
        QCOMPARE(rig.store->appearance()->currentFontStyle(), FontStyle::Torino);
        model.chooseFont(FontStyle::Capri);
        QCOMPARE(rig.store->appearance()->vintageFont(), FontStyle::Capri);
        QCOMPARE(rig.store->appearance()->modernFont(), FontStyle::Genova);
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("fontStyle")),
                 QStringLiteral("capri"));
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("fontStyleModern")),
                 QStringLiteral("genova"));
    }

    void trashTexts_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("recordings");
        QTest::newRow("none") << 0 << "Permanently delete 0 mind maps?"
                              << "0 recordings";
        QTest::newRow("one") << 1 << "Permanently delete 1 mind map?"
                             << "1 recording";
        QTest::newRow("two") << 2 << "Permanently delete 2 mind maps?"
                             << "2 recordings";
    }
    void trashTexts() {
        QFETCH(int, count);
        QFETCH(QString, question);
        QFETCH(QString, recordings);
        StoreRig rig;
        for (int i = 0; i < count; ++i)
            rig.store->save(trashed(QStringLiteral("T"), QDateTime::currentDateTimeUtc(), 0));
        SettingsViewModel model(*rig.store);
        QCOMPARE(model.emptyTrashQuestion(), question);
        QCOMPARE(SettingsViewModel::recordingCountText(count), recordings);
    }

    void deletedTextNamesTheDayAndTime() {
        StoreRig rig;
        SettingsViewModel model(*rig.store);
        QCOMPARE(model.deletedText(QVariant()), QString());
        const QDateTime date(QDate(2025, 11, 5), QTime(14, 7), Qt::UTC);
        const QString text = model.deletedText(date);
        QVERIFY2(text.startsWith(QStringLiteral("Deleted ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("07")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("2025")), qPrintable(text));
    }

    void scrollAreaIsCappedByTheWindow_data() {
        QTest::addColumn<qreal>("content");
        QTest::addColumn<qreal>("window");
        QTest::addColumn<qreal>("height");
        QTest::newRow("short content") << 200.0 << 800.0 << 200.0;
        QTest::newRow("600 high window") << 1000.0 << 600.0 << 460.0;
        QTest::newRow("at the floor") << 1000.0 << 440.0 << 300.0;
        QTest::newRow("below the floor") << 1000.0 << 300.0 << 300.0;
    }
    void scrollAreaIsCappedByTheWindow() {
        QFETCH(qreal, content);
        QFETCH(qreal, window);
        QFETCH(qreal, height);
        QCOMPARE(SettingsPanel::scrollHeight(content, window), height);
    }

    void panelMeasures() {
        QCOMPARE(SettingsPanel::cardWidth(1100), 520.0);
        QCOMPARE(SettingsPanel::cardWidth(500), 476.0);
        QCOMPARE(SettingsPanel::trashListHeight(200), 200.0);
        QCOMPARE(SettingsPanel::trashListHeight(300), 240.0);
        QCOMPARE(SettingsPanel::footerSizeIndex({300, 280, 260}, 290), 1);
        QCOMPARE(SettingsPanel::footerSizeIndex({300, 280, 260}, 100), 2);
        QCOMPARE(SettingsPanel::label(AppTheme::Vintage, QStringLiteral("Trash")),
                 QStringLiteral("TRASH"));
        QCOMPARE(SettingsPanel::label(AppTheme::Modern, QStringLiteral("Trash")),
                 QStringLiteral("Trash"));
        QCOMPARE(SettingsPanel::fontCellName(FontStyle::Trieste), QStringLiteral("Trieste"));
        QCOMPARE(SettingsPanel::fontCaption(AppTheme::Vintage),
                 QStringLiteral("Saved for the Vintage theme"));
        const SettingsLook vintage = SettingsPanel::look(AppTheme::Vintage);
        const SettingsLook modern = SettingsPanel::look(AppTheme::Modern);
        QCOMPARE(vintage.sectionRuleHeight, 3.0);
        QCOMPARE(vintage.keyRuleHeight, 2.0);
        QCOMPARE(modern.sectionRuleHeight, 1.0);
        QCOMPARE(modern.keyRuleHeight, 1.0);
        QCOMPARE(vintage.headingTracking, 1.5);
        QCOMPARE(modern.headingTracking, 0.0);
    }
};

QUILLORY_TEST_MAIN(TestSettingsViewModel)
#include "tst_settingsviewmodel.moc"
