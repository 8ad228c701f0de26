#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/files/DataFolder.h"
#include "store/DocumentLoading.h"
#include "store/MindMapStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The order in which the folder's files are read: by name, as a folder
// listing sorted by name gives it. Documents with equal dates keep it in the
// lists, so it must not change with how the folder is listed.
class TestDocumentLoading : public QObject {
    Q_OBJECT
private slots:
    void filesAreReadInTheFoldersOrderByName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("capitals before small letters")
            << QStringList{QStringLiteral("b.json"), QStringLiteral("B.json"),
                           QStringLiteral("a.json"), QStringLiteral("A.json")};
        QTest::newRow("digits and hyphens") << QStringList{
            QStringLiteral("10.json"), QStringLiteral("9.json"), QStringLiteral("1-a.json"),
            QStringLiteral("1.json"), QStringLiteral("1a.json")};
        QTest::newRow("hidden and accented") << QStringList{
            QStringLiteral("z.json"), QStringLiteral("\u00E9.json"), QStringLiteral(".x.json"),
            QStringLiteral("e.json"), QStringLiteral("_u.json")};
        QStringList ids;
        for (int i = 0; i < 12; ++i)
            ids.append(DocumentCoding::uuidText(QUuid::createUuid()) + QStringLiteral(".json"));
        QTest::newRow("document ids") << ids;
    }
    void filesAreReadInTheFoldersOrderByName() {
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        QHash<QUuid, QString> fileOf;
        const QDateTime sameDate = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        for (const QString &name : std::as_const(names)) {
            MindMapDocument d;
            d.createdAt = d.updatedAt = sameDate;
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
            fileOf.insert(d.id, name);
        }
        QStringList read;
        for (const MindMapDocument &d : DocumentLoading::readLibrary(dir.path()).live)
            read.append(fileOf.value(d.id));
        const QStringList listed =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        QCOMPARE(read, listed);
    }

    // Both lists are sorted latest first and keep the reading's order among
    // equal dates: the live list by updatedAt, the Trash by deletedAt, where
    // an absent date (-1 here) counts as the earliest.
    void sortsLatestFirstKeepingTies_data() {
        QTest::addColumn<QList<int>>("dates");
        QTest::addColumn<QList<int>>("liveOrder");
        QTest::addColumn<QList<int>>("trashOrder");
        QTest::newRow("empty") << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("one") << QList<int>{5} << QList<int>{0} << QList<int>{0};
        QTest::newRow("already in order")
            << QList<int>{3, 2, 1} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
        QTest::newRow("reversed") << QList<int>{1, 2, 3} << QList<int>{2, 1, 0}
                                  << QList<int>{2, 1, 0};
        QTest::newRow("ties") << QList<int>{1, 2, 2, 1, 2} << QList<int>{1, 2, 4, 0, 3}
                              << QList<int>{1, 2, 4, 0, 3};
        QTest::newRow("absent trash dates")
            << QList<int>{-1, 3, -1, 5, 3} << QList<int>{3, 1, 4, 0, 2}
            << QList<int>{3, 1, 4, 0, 2};
    }
    void sortsLatestFirstKeepingTies() {
        QFETCH(QList<int>, dates);
        QFETCH(QList<int>, liveOrder);
        QFETCH(QList<int>, trashOrder);
        const QDateTime origin = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        QList<MindMapDocument> live, trash;
        for (int date : std::as_const(dates)) {
            MindMapDocument d;
            // -1: no deletedAt, and an updatedAt earlier than the others.
            d.updatedAt = origin.addSecs(date);
            if (date >= 0)
                d.deletedAt = d.updatedAt;
            live.append(d);
            trash.append(d);
        }
        const auto positions = [&](const QList<MindMapDocument> &sorted) {
            QList<int> order;
            for (const MindMapDocument &d : sorted)
                order.append(
                    int(std::find_if(live.cbegin(), live.cend(),
                                     [&](const MindMapDocument &e) { return e.id == d.id; }) -
                        live.cbegin()));
            return order;
        };
        QList<MindMapDocument> sortedLive = live;
        DocumentLoading::sortLive(sortedLive);
        QCOMPARE(positions(sortedLive), liveOrder);
        QList<MindMapDocument> sortedTrash = trash;
        DocumentLoading::sortTrashAtLoading(sortedTrash);
        QCOMPARE(positions(sortedTrash), trashOrder);
        // Nothing but the order changes.
        std::sort(sortedLive.begin(), sortedLive.end(),
                  [](const MindMapDocument &a, const MindMapDocument &b) { return a.id < b.id; });
        std::sort(live.begin(), live.end(),
                  [](const MindMapDocument &a, const MindMapDocument &b) { return a.id < b.id; });
        QCOMPARE(sortedLive, live);
    }

    // A reading is waited for when it goes, whether its documents were
    // taken or not (a store handed a reading of another folder reads its
    // own): no worker reads on after it.
    void aReadingEndsWithItsOwner_data() {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("never taken") << false;
    }
    void aReadingEndsWithItsOwner() {
        QFETCH(bool, taken);
        QTemporaryDir dir;
        for (int i = 0; i < 200; ++i)
            writeDocument(dir.filePath(QStringLiteral("%1.json").arg(i)), MindMapDocument{});
        {
            DocumentLoading::FolderReading reading(dir.path());
            if (taken)
                QCOMPARE(reading.takeLibrary().live.size(), 200);
        }
    }

    // The shared store takes up the documents read since before the
    // application started: the live ones and the Trash, as a store reading
    // its folder itself finds them. Last: the shared store stays.
    void zSharedStoreTakesUpTheEarlyReading() {
        const QString maps = DataFolder::path() + QStringLiteral("/Maps");
        QVERIFY(QDir().mkpath(maps));
        MindMapDocument live;
        live.title = QStringLiteral("Live");
        MindMapDocument trashed;
        trashed.deletedAt = QDateTime::currentDateTimeUtc();
        for (const MindMapDocument &d : {live, trashed})
            writeDocument(maps + QLatin1Char('/') + DocumentCoding::uuidText(d.id) +
                              QStringLiteral(".json"),
                          d);
        MindMapStore::startReadingShared();
        const MindMapStore &shared = MindMapStore::shared();
        const MindMapStore own(DataFolder::path());
        QCOMPARE(shared.maps().size(), 1);
        QCOMPARE(shared.maps().constFirst().id, live.id);
        QCOMPARE(shared.trash().size(), 1);
        QCOMPARE(shared.maps(), own.maps());
        QCOMPARE(shared.trash(), own.trash());
    }

private:
    static void writeDocument(const QString &path, const MindMapDocument &d) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Compact));
    }
};

QUILLORY_TEST_MAIN(TestDocumentLoading)
#include "tst_documentloading.moc"
