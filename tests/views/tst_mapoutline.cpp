#include "TestMain.h"
#include "views/map/canvas/MapOutline.h"
#include "views/map/canvas/MapOutlineModel.h"
#include "views/map/canvas/NodeFocus.h"
#include "views/map/canvas/TreeLayout.h"

Q_DECLARE_METATYPE(TreeOrientation)

namespace {

MapNode node(const QString &id, const QString &parent, const QString &label) {
    return {id, parent.isEmpty() ? std::nullopt : std::optional<QString>(parent), label};
}

// A small map whose node list is not in reading order: children come before
// grandchildren, and a's second child comes last.
MindMapDocument sample(bool masked) {
    MindMapDocument document;
    document.title = QStringLiteral("Garden");
    document.masked = masked ? std::optional<bool>(true) : std::nullopt;
    document.nodes = {
        node(QStringLiteral("root"), QStringLiteral(""), QStringLiteral("Garden")),
        node(QStringLiteral("a"), QStringLiteral("root"), QStringLiteral("Beds")),
        node(QStringLiteral("b"), QStringLiteral("root"), QStringLiteral("Paths")),
        node(QStringLiteral("a1"), QStringLiteral("a"), QStringLiteral("Tomatoes")),
        node(QStringLiteral("b1"), QStringLiteral("b"), QStringLiteral("Gravel")),
        node(QStringLiteral("a2"), QStringLiteral("a"), QStringLiteral("Beans")),
        node(QStringLiteral("stray"), QStringLiteral("gone"), QStringLiteral("Stray"))};
    return document;
}

QStringList names(const QList<MapOutline::Entry> &entries) {
    QStringList result;
    for (const MapOutline::Entry &entry : entries)
        result.append(entry.name);
    return result;
}

QList<qint64> depths(const QList<MapOutline::Entry> &entries) {
    QList<qint64> result;
    for (const MapOutline::Entry &entry : entries)
        result.append(entry.depth);
    return result;
}

} // namespace

// What a screen reader walks in place of the drawn map.
class TestMapOutline : public QObject {
    Q_OBJECT

private slots:
    // Every placed node once, each followed by its subtree, siblings in the
    // document's order, whatever the layout's drawing order; a masked
    // document's root reads like its masked card, never by its title.
    void readingOrder_data() {
        QTest::addColumn<TreeOrientation>("orientation");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QStringList>("expected");
        const QStringList plain = {QStringLiteral("Garden"),   QStringLiteral("Beds"),
                                   QStringLiteral("Tomatoes"), QStringLiteral("Beans"),
                                   QStringLiteral("Paths"),    QStringLiteral("Gravel")};
        QStringList hidden = plain;
        hidden[0] = QStringLiteral("Masked mind map");
        QTest::newRow("horizontal") << TreeOrientation::Horizontal << false << plain;
        QTest::newRow("vertical") << TreeOrientation::Vertical << false << plain;
        QTest::newRow("masked") << TreeOrientation::Horizontal << true << hidden;
    }

    void readingOrder() {
        QFETCH(TreeOrientation, orientation);
        QFETCH(bool, masked);
        QFETCH(QStringList, expected);
        const MindMapDocument document = sample(masked);
        const LayoutResult layout = TreeLayout::layoutDocument(document, orientation, 900);
        const QList<MapOutline::Entry> entries = MapOutline::entries(layout.nodes, masked);
        QCOMPARE(names(entries), expected);
        QCOMPARE(depths(entries), (QList<qint64>{0, 1, 2, 2, 1, 2}));
        // Each entry lies where its box is drawn.
        for (const MapOutline::Entry &entry : entries)
            QVERIFY(!entry.frame.isEmpty());
    }

    // A map deeper than any call stack is read to its end.
    void deepChain() {
        QList<PlacedNode> chain;
        const int count = 200000;
        for (int i = 0; i < count; ++i) {
            PlacedNode placed;
            placed.node = node(QString::number(i), i ? QString::number(i - 1) : QString(),
                               QStringLiteral("n%1").arg(i));
            placed.depth = i;
            chain.append(placed);
        }
        const QList<MapOutline::Entry> entries = MapOutline::entries(chain, false);
        QCOMPARE(entries.size(), count);
        QCOMPARE(entries.constLast().depth, count - 1);
        QCOMPARE(entries.constLast().name, QStringLiteral("n%1").arg(count - 1));
    }

    void levelText() {
        QCOMPARE(MapOutline::levelText(0), QStringLiteral("Level 1"));
        QCOMPARE(MapOutline::levelText(4), QStringLiteral("Level 5"));
    }

    // The keys walk the nodes in reading order and stop at the ends; other
    // keys are not the walk's.
    void keysWalkTheNodes_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("taken");
        QTest::newRow("first") << QList<int>{} << "Garden"
                               << "Level 1" << true;
        QTest::newRow("down into the first branch")
            << QList<int>{Qt::Key_Down, Qt::Key_Down} << "Tomatoes"
            << "Level 3" << true;
        QTest::newRow("right as down")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "Beans"
            << "Level 3" << true;
        QTest::newRow("up and left back")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left} << "Garden"
            << "Level 1" << true;
        QTest::newRow("stops at the start") << QList<int>{Qt::Key_Up} << "Garden"
                                            << "Level 1" << true;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << "Gravel"
                             << "Level 3" << true;
        QTest::newRow("stops at the end") << QList<int>{Qt::Key_End, Qt::Key_Down} << "Gravel"
                                          << "Level 3" << true;
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << "Garden"
                              << "Level 1" << true;
        QTest::newRow("tab is not the walk's") << QList<int>{Qt::Key_Tab} << "Garden"
                                               << "Level 1" << false;
    }
    void keysWalkTheNodes() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, name);
        QFETCH(QString, level);
        QFETCH(bool, taken);
        NodeFocus focus;
        const LayoutResult layout =
            TreeLayout::layoutDocument(sample(false), TreeOrientation::Horizontal, 900);
        focus.setNodes(layout.nodes, false);
        QCOMPARE(focus.count(), 6);
        bool allTaken = true;
        for (int key : keys)
            allTaken = focus.moveByKey(key) && allTaken;
        QCOMPARE(allTaken, taken);
        QCOMPARE(focus.name(), name);
        QCOMPARE(focus.levelText(), level);
        // The mark goes where the node's box is.
        bool found = false;
        for (const PlacedNode &placed : layout.nodes)
            found = found || (placed.node.label == name && placed.frame == focus.frame());
        QVERIFY(found);
    }

    // A new layout keeps the node the keyboard is on and moves its mark; a
    // map without it starts again at its first node, an empty one has none.
    void focusFollowsTheLayout() {
        NodeFocus focus;
        QCOMPARE(focus.current(), -1);
        QVERIFY(focus.frame().isEmpty());
        const MindMapDocument document = sample(false);
        focus.setNodes(TreeLayout::layoutDocument(document, TreeOrientation::Horizontal, 900).nodes,
                       false);
        QVERIFY(focus.moveByKey(Qt::Key_End));
        const QRectF before = focus.frame();
        const LayoutResult vertical =
            TreeLayout::layoutDocument(document, TreeOrientation::Vertical, 900);
        focus.setNodes(vertical.nodes, false);
        QCOMPARE(focus.name(), QStringLiteral("Gravel"));
        QVERIFY(focus.frame() != before);

        MindMapDocument other = document;
        other.nodes.removeLast();
        other.nodes.removeAt(4); // Gravel
        focus.setNodes(TreeLayout::layoutDocument(other, TreeOrientation::Vertical, 900).nodes,
                       false);
        QCOMPARE(focus.current(), 0);
        QCOMPARE(focus.name(), QStringLiteral("Garden"));

        focus.setNodes({}, false);
        QCOMPARE(focus.current(), -1);
        QVERIFY(!focus.moveByKey(Qt::Key_Tab));
        QVERIFY(focus.name().isEmpty());
    }

    // A masked document's root is named as its card, never by its title.
    void maskedRootIsNotNamed() {
        NodeFocus focus;
        focus.setNodes(
            TreeLayout::layoutDocument(sample(true), TreeOrientation::Horizontal, 900).nodes, true);
        QCOMPARE(focus.name(), QStringLiteral("Masked mind map"));
    }

    // Without an accessibility client the model has no rows, so a large map
    // costs no items for nobody.
    void emptyWhileNoClient() {
        QVERIFY(!QAccessible::isActive());
        MapOutlineModel model;
        const MindMapDocument document = sample(false);
        model.setNodes(TreeLayout::layoutDocument(document, TreeOrientation::Horizontal, 900).nodes,
                       false);
        QCOMPARE(model.rowCount(), 0);
    }
};

QUILLORY_TEST_MAIN(TestMapOutline)
#include "tst_mapoutline.moc"
