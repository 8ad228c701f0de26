#include "TestMain.h"

#include "views/map/canvas/NodeIdTable.h"

#include <QHash>
#include <QTest>

class TestNodeIdTable : public QObject {
    Q_OBJECT

private slots:
    // The table against a plain hash of the same ids: every node finds the
    // first node with its id, and ids no node has are not found, also when
    // many ids share slots and probes wrap round the end of the table.
    void agreesWithAPlainHash_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");
        QTest::newRow("one node") << 1 << 1;
        QTest::newRow("all ids distinct") << 5000 << 5000;
        QTest::newRow("every id three times") << 3000 << 1000;
        QTest::newRow("one id for all") << 200 << 1;
    }
    void agreesWithAPlainHash() {
        QFETCH(int, count);
        QFETCH(int, distinct);
        QList<MapNode> nodes;
        for (int i = 0; i < count; ++i)
            nodes.append(
                {QStringLiteral("id-%1").arg((i * 7919) % distinct), std::nullopt, QString()});
        NodeIdTable table(nodes);
        QHash<QString, int> first;
        for (int i = 0; i < count; ++i) {
            const int expected = first.value(nodes.at(i).id, i);
            first.insert(nodes.at(i).id, expected);
            QCOMPARE(table.firstOrAdd(i, NodeIdTable::hash(nodes.at(i).id)), expected);
        }
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QCOMPARE(table.find(it.key(), NodeIdTable::hash(it.key())), it.value());
        for (const QString &absent : {QStringLiteral("id-"), QStringLiteral("id--1"),
                                      QStringLiteral("id-%1").arg(distinct), QString()})
            QCOMPARE(table.find(absent, NodeIdTable::hash(absent)), -1);
    }

    // Equal hashes alone never match: an id is found only where the strings
    // agree.
    void hashesAloneDoNotMatch() {
        const QList<MapNode> nodes{{QStringLiteral("a"), std::nullopt, QString()},
                                   {QStringLiteral("b"), std::nullopt, QString()}};
        NodeIdTable table(nodes);
        const size_t shared = NodeIdTable::hash(u"a");
        QCOMPARE(table.firstOrAdd(0, shared), 0);
        QCOMPARE(table.firstOrAdd(1, shared), 1);
        QCOMPARE(table.find(u"b", shared), 1);
        QCOMPARE(table.find(u"c", shared), -1);
    }
};

QUILLORY_TEST_MAIN(TestNodeIdTable)
#include "tst_nodeidtable.moc"
