#include "TestMain.h"

#include "views/map/canvas/NodeIdTable.h"

#include <QHash>
#include <QTest>

namespace {

MapNode nodeOf(const QString &id, const std::optional<QString> &parentId = std::nullopt) {
    return {id, parentId, QString()};
}

} // namespace

class TestNodeIdTable : public QObject {
    Q_OBJECT

private slots:
    // The table against a plain hash of the same ids: every node finds the
    // first node with its id and with its parent id, and parent ids no node
    // has are not found, also when many ids share slots and probes wrap
    // round the end of the table.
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
        const auto idOf = [distinct](int i) { return QStringLiteral("id-%1").arg(i % distinct); };
        QList<MapNode> nodes;
        for (int i = 0; i < count; ++i) {
            // Parent ids of every kind: none, an id some node has (possibly
            // one listed later), and ids no node has.
            std::optional<QString> parentId;
            if (i % 4 == 1)
                parentId = idOf(i * 7919 + 3);
            else if (i % 4 == 2)
                parentId = QStringLiteral("id-%1").arg(distinct + i);
            else if (i % 4 == 3)
                parentId = QString();
            nodes.append(nodeOf(idOf(i * 7919), parentId));
        }
        NodeIdTable table(count);
        for (const MapNode &node : nodes)
            table.append(node);
        QHash<QString, int> first;
        for (int i = 0; i < count; ++i) {
            const int expected = first.value(nodes.at(i).id, i);
            first.insert(nodes.at(i).id, expected);
            QCOMPARE(table.firstOrAdd(i), expected);
        }
        for (int i = 0; i < count; ++i) {
            const auto &parentId = nodes.at(i).parentId;
            QCOMPARE(table.parentOf(i), parentId ? first.value(*parentId, -1) : -1);
        }
    }

    // Equal hashes alone never match: a node is found only where the
    // strings agree, also for ids that are prefixes of each other.
    void hashesAloneDoNotMatch() {
        const size_t shared = NodeIdTable::hash(u"a");
        NodeIdTable table(5);
        table.append(nodeOf(QStringLiteral("a")), shared, 0);
        table.append(nodeOf(QStringLiteral("ab")), shared, 0);
        table.append(nodeOf(QStringLiteral("c"), QStringLiteral("ab")), shared, shared);
        table.append(nodeOf(QStringLiteral("d"), QStringLiteral("b")), shared, shared);
        table.append(nodeOf(QStringLiteral("e"), QStringLiteral("a")), shared, shared);
        QCOMPARE(table.firstOrAdd(0), 0);
        QCOMPARE(table.firstOrAdd(1), 1);
        QCOMPARE(table.firstOrAdd(2), 2);
        QCOMPARE(table.parentOf(2), 1);
        QCOMPARE(table.parentOf(3), -1);
        QCOMPARE(table.parentOf(4), 0);
    }
};

QUILLORY_TEST_MAIN(TestNodeIdTable)
#include "tst_nodeidtable.moc"
