#include "StoreRig.h"
#include "TestMain.h"
#include "views/StoreConnection.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A model in miniature: counts the store's list changes through a member
// handler and a callable, and passes the store change on.
class CountingModel : public QObject {
    Q_OBJECT

public:
    CountingModel() {
        m_store.listen(&MindMapStore::mapsChanged, &CountingModel::memberHeard);
        m_store.listen(&MindMapStore::mapsChanged, [this] { ++lambdaHeard; });
        connect(&m_store, &StoreConnection::storeChanged, this, &CountingModel::storeChanged);
    }

    StoreConnection &store() { return m_store; }
    void memberHeard() { ++memberCount; }

    int memberCount = 0;
    int lambdaHeard = 0;

signals:
    void storeChanged();

private:
    StoreConnection m_store{this};
};

void touch(MindMapStore &store) {
    store.save(MindMapDocument());
}

} // namespace

// A view model's link to the store: its handlers hear the store that is set
// now and no other.
class TestStoreConnection : public QObject {
    Q_OBJECT

private slots:
    void swapping_data() {
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("storeChanges");
        QTest::addColumn<bool>("firstHeard");
        QTest::addColumn<bool>("secondHeard");
        QTest::newRow("to another store") << QStringLiteral("second") << 1 << false << true;
        QTest::newRow("to none") << QStringLiteral("none") << 1 << false << false;
        QTest::newRow("to the same store") << QStringLiteral("first") << 0 << true << false;
        QTest::newRow("away and back") << QStringLiteral("second,first") << 2 << true << false;
    }
    void swapping() {
        QFETCH(QString, next);
        QFETCH(int, storeChanges);
        QFETCH(bool, firstHeard);
        QFETCH(bool, secondHeard);
        StoreRig first;
        StoreRig second;
        CountingModel model;
        QVERIFY(!model.store());
        model.store().set(first.store.get());
        touch(*first.store);
        QCOMPARE(model.memberCount, 1);
        QCOMPARE(model.lambdaHeard, 1);

        QSignalSpy changed(&model, &CountingModel::storeChanged);
        MindMapStore *last = first.store.get();
        for (const QString &step : next.split(QLatin1Char(','))) {
            last = step == QLatin1String("first")    ? first.store.get()
                   : step == QLatin1String("second") ? second.store.get()
                                                     : nullptr;
            model.store().set(last);
        }
        QCOMPARE(changed.count(), storeChanges);
        QCOMPARE(model.store().get(), last);

        model.memberCount = model.lambdaHeard = 0;
        touch(*first.store);
        touch(*second.store);
        // Each handler hears each store at most once: a store set again is
        // not listened to twice.
        const int heard = int(firstHeard) + int(secondHeard);
        QCOMPARE(model.memberCount, heard);
        QCOMPARE(model.lambdaHeard, heard);
    }

    // A store that goes away leaves the model on none.
    void storeDestroyed() {
        CountingModel model;
        auto rig = std::make_unique<StoreRig>();
        model.store().set(rig->store.get());
        rig.reset();
        QVERIFY(!model.store());
    }

    // A handler added while a store is set hears it at once; one whose
    // context went first is heard no more, also after a swap.
    void listenersAddedAndGone() {
        StoreRig first;
        StoreRig second;
        CountingModel model;
        model.store().set(first.store.get());
        int heard = 0;
        auto part = std::make_unique<QObject>();
        model.store().listen(part.get(), &MindMapStore::mapsChanged, [&heard] { ++heard; });
        touch(*first.store);
        QCOMPARE(heard, 1);
        part.reset();
        touch(*first.store);
        model.store().set(second.store.get());
        touch(*second.store);
        QCOMPARE(heard, 1);
        QCOMPARE(model.memberCount, 3);
    }

    // The models that default to the shared store take it on first use,
    // unless one was set.
    void sharedOnFirstUse() {
        StoreRig rig;
        CountingModel own;
        own.store().set(rig.store.get());
        QCOMPARE(&own.store().orShared(), rig.store.get());

        CountingModel model;
        QSignalSpy changed(&model, &CountingModel::storeChanged);
        QCOMPARE(&model.store().orShared(), &MindMapStore::shared());
        QCOMPARE(model.store().get(), &MindMapStore::shared());
        QCOMPARE(changed.count(), 1);
        model.store().orShared();
        QCOMPARE(changed.count(), 1);
    }
};

QUILLORY_TEST_MAIN(TestStoreConnection)
#include "tst_storeconnection.moc"
