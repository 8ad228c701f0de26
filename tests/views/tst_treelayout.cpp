#include "TestMain.h"

#include "views/map/canvas/TreeLayout.h"

#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(QList<PlacedNode>)
Q_DECLARE_METATYPE(QList<Connector>)

namespace {

MapNode node(const QString &id, const QString &parent, const QString &label) {
    return {id, parent.isNull() ? std::nullopt : std::optional<QString>(parent), label};
}

MindMapDocument documentOf(const QList<MapNode> &nodes) {
    MindMapDocument document;
    document.nodes = nodes;
    return document;
}

PlacedNode placed(const QString &id, qint64 depth, qint64 branch, double x, double y, double w,
                  double h) {
    return {MapNode{id, std::nullopt, QString()}, depth, branch, QRectF(x, y, w, h)};
}

Connector line(std::initializer_list<QPointF> points, bool heavy) {
    return {ConnectorPoints(points), heavy};
}

bool near(double a, double b) {
    return std::abs(a - b) <= 1e-9;
}

// The children map as "parent:kid,kid" entries sorted by parent; empty lists
// are left out (they mean the same as no entry).
QString describe(const ChildrenMap &children) {
    QStringList entries;
    for (auto it = children.cbegin(); it != children.cend(); ++it) {
        if (it->isEmpty())
            continue;
        QStringList kids;
        for (const MapNode &kid : *it)
            kids.append(kid.id);
        entries.append(it.key() + QLatin1Char(':') + kids.join(QLatin1Char(',')));
    }
    entries.sort();
    return entries.join(QLatin1Char(';'));
}

QStringList placedIds(const LayoutResult &result) {
    QStringList ids;
    for (const PlacedNode &placedNode : result.nodes)
        ids.append(placedNode.node.id);
    return ids;
}

} // namespace

class TreeLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void measure_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("depth");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("height");
        QTest::newRow("root, 5 characters") << "Hello" << 0 << 220.0 << 1 << 49.4;
        QTest::newRow("root, 40 characters")
            << QString(40, QLatin1Char('x')) << 0 << 220.0 << 3 << 96.2;
        QTest::newRow("depth 2, 200 characters capped")
            << QString(200, QLatin1Char('x')) << 2 << 180.0 << 5 << 110.5;
        QTest::newRow("empty label") << QString() << 0 << 220.0 << 1 << 49.4;
        QTest::newRow("depth 1") << "Idea" << 1 << 200.0 << 1 << 45.5;
        QTest::newRow("deeper than 2 measures as 2") << "x" << 7 << 180.0 << 1 << 42.9;
        // A narrow box still fits 8 characters a line.
        QTest::newRow("at least 8 per line")
            << QString(9, QLatin1Char('x')) << 2 << 30.0 << 2 << 59.8;
        // Combining marks and joined emoji are one character each.
        QTest::newRow("grapheme clusters")
            << QString::fromUtf8("e\u0301").repeated(7) +
                   QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467")
            << 0 << 46.0 << 1 << 49.4;
    }
    void measure() {
        QFETCH(QString, label);
        QFETCH(int, depth);
        QFETCH(double, width);
        QFETCH(int, lines);
        QFETCH(double, height);
        const auto measured = TreeLayout::measureNode(label, depth, width);
        QCOMPARE(measured.lines, lines);
        QVERIFY2(near(measured.height, height), qPrintable(QString::number(measured.height)));
    }

    void characters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("ascii") << "Hello" << qsizetype(5);
        QTest::newRow("CR LF is one") << "a\r\nb" << qsizetype(3);
        QTest::newRow("latin-1") << QString::fromUtf8("Café über") << qsizetype(9);
        QTest::newRow("combining accent") << QString::fromUtf8("Cafe\u0301") << qsizetype(4);
        QTest::newRow("surrogate pair") << QString::fromUtf8("\U0001F600!") << qsizetype(2);
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1E9\U0001F1EA") << qsizetype(1);
    }
    void characters() {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        QCOMPARE(TreeLayout::characterCount(text), count);
    }

    void columns() {
        const QList<double> expected{60, 352, 624, 876, 1128, 1380};
        for (qsizetype depth = 0; depth < expected.size(); ++depth)
            QCOMPARE(TreeLayout::columnX(depth), expected.at(depth));
    }

    void layouts_data() {
        QTest::addColumn<QList<MapNode>>("nodes");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<PlacedNode>>("placed");
        QTest::addColumn<QList<Connector>>("connectors");
        QTest::addColumn<QSizeF>("size");

        const MapNode root = node(QStringLiteral("r"), QString(), QStringLiteral("Hello"));
        QTest::newRow("horizontal root alone")
            << QList<MapNode>{root} << "horizontal" << 1200.0
            << QList<PlacedNode>{placed(QStringLiteral("r"), 0, -1, 60, 60, 220, 49.4)}
            << QList<Connector>{} << QSizeF(340, 169.4);

        const QList<MapNode> two{
            root, node(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("First")),
            node(QStringLiteral("b"), QStringLiteral("r"), QStringLiteral("Next"))};
        QTest::newRow("horizontal two leaves")
            << two << "horizontal" << 1200.0
            << QList<PlacedNode>{placed(QStringLiteral("a"), 1, 0, 352, 60, 200, 45.5),
                                 placed(QStringLiteral("b"), 1, 1, 352, 123.5, 200, 45.5),
                                 placed(QStringLiteral("r"), 0, -1, 60, 89.8, 220, 49.4)}
            << QList<Connector>{line({{280, 114.5}, {316, 114.5}, {316, 82.75}, {352, 82.75}},
                                     true),
                                line({{280, 114.5}, {316, 114.5}, {316, 146.25}, {352, 146.25}},
                                     true)}
            << QSizeF(612, 229);

        QTest::newRow("horizontal with a grandchild")
            << (two +
                QList<MapNode>{node(QStringLiteral("g"), QStringLiteral("a"), QStringLiteral("x"))})
            << QStringLiteral("horizontal") << 1200.0
            << QList<PlacedNode>{placed(QStringLiteral("g"), 2, 0, 624, 60, 180, 42.9),
                                 placed(QStringLiteral("a"), 1, 0, 352, 58.7, 200, 45.5),
                                 placed(QStringLiteral("b"), 1, 1, 352, 140.2, 200, 45.5),
                                 placed(QStringLiteral("r"), 0, -1, 60, 97.5, 220, 49.4)}
            << QList<Connector>{line({{552, 81.45}, {588, 81.45}, {588, 81.45}, {624, 81.45}},
                                     false),
                                line({{280, 122.2}, {316, 122.2}, {316, 81.45}, {352, 81.45}},
                                     true),
                                line({{280, 122.2}, {316, 122.2}, {316, 162.95}, {352, 162.95}},
                                     true)}
            << QSizeF(864, 245.7);

        QList<MapNode> six{node(QStringLiteral("r"), QString(), QStringLiteral("Root"))};
        for (const char *id : {"A", "B", "C", "D", "E", "F"})
            six.append(node(QLatin1String(id), QStringLiteral("r"), QLatin1String(id)));
        const QList<PlacedNode> sixPlaced{placed(QStringLiteral("r"), 0, -1, 362, 60, 420, 49.4),
                                          placed(QStringLiteral("A"), 1, 0, 84, 179.4, 220, 45.5),
                                          placed(QStringLiteral("B"), 1, 1, 336, 179.4, 220, 45.5),
                                          placed(QStringLiteral("C"), 1, 2, 588, 179.4, 220, 45.5),
                                          placed(QStringLiteral("D"), 1, 3, 840, 179.4, 220, 45.5),
                                          placed(QStringLiteral("E"), 1, 4, 84, 322.9, 220, 45.5),
                                          placed(QStringLiteral("F"), 1, 5, 336, 322.9, 220, 45.5)};
        const QList<Connector> sixConnectors{line({{184, 151.4}, {184, 179.4}}, true),
                                             line({{436, 151.4}, {436, 179.4}}, true),
                                             line({{688, 151.4}, {688, 179.4}}, true),
                                             line({{940, 151.4}, {940, 179.4}}, true),
                                             line({{572, 109.4}, {572, 151.4}}, true),
                                             line({{184, 151.4}, {940, 151.4}}, true),
                                             line({{184, 151.4}, {60, 151.4}}, true),
                                             line({{184, 294.9}, {184, 322.9}}, true),
                                             line({{436, 294.9}, {436, 322.9}}, true),
                                             line({{60, 151.4}, {60, 294.9}, {436, 294.9}}, true)};
        QTest::newRow("vertical, six children in two rows")
            << six << "vertical" << 1200.0 << sixPlaced << sixConnectors << QSizeF(1120, 428.4);
        // No measured width yet: laid out as at 1200.
        QTest::newRow("vertical, no viewport width yet")
            << six << "vertical" << 0.0 << sixPlaced << sixConnectors << QSizeF(1120, 428.4);

        QTest::newRow("vertical, one child")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("Root")),
                              node(QStringLiteral("A"), QStringLiteral("r"), QStringLiteral("A"))}
            << QStringLiteral("vertical") << 1200.0
            << QList<PlacedNode>{placed(QStringLiteral("r"), 0, -1, 84, 60, 260, 49.4),
                                 placed(QStringLiteral("A"), 1, 0, 84, 179.4, 220, 45.5)}
            << QList<Connector>{line({{184, 151.4}, {184, 179.4}}, true),
                                line({{214, 109.4}, {214, 151.4}}, true),
                                line({{184, 151.4}, {214, 151.4}}, true)}
            << QSizeF(404, 284.9);

        // A column outline: each node 10 below the one before, indented 26
        // per depth down to 130 wide; the size is not widened for it.
        QList<MapNode> chain{node(QStringLiteral("r"), QString(), QStringLiteral("Root"))};
        QString parent = QStringLiteral("r");
        for (int depth = 1; depth <= 6; ++depth) {
            const QString id = QString::number(depth);
            chain.append(node(id, parent, QStringLiteral("x")));
            parent = id;
        }
        QList<PlacedNode> chainPlaced{placed(QStringLiteral("r"), 0, -1, 84, 60, 260, 49.4),
                                      placed(QStringLiteral("1"), 1, 0, 84, 179.4, 220, 45.5)};
        QList<Connector> chainConnectors;
        double y = 179.4 + 45.5 + 10;
        QRectF parentFrame(84, 179.4, 220, 45.5);
        for (int depth = 2; depth <= 6; ++depth) {
            const double indent = (depth - 1) * 26;
            const double w = std::max(220 - indent, 130.0);
            const QRectF frame(84 + indent, y, w, 42.9);
            chainPlaced.append(placed(QString::number(depth), depth, 0, frame.x(), frame.y(),
                                      frame.width(), frame.height()));
            chainConnectors.append(line({{parentFrame.left() + 12, parentFrame.bottom()},
                                         {parentFrame.left() + 12, frame.center().y()},
                                         {frame.left(), frame.center().y()}},
                                        false));
            parentFrame = frame;
            y += 42.9 + 10;
        }
        chainConnectors += QList<Connector>{line({{184, 151.4}, {184, 179.4}}, true),
                                            line({{214, 109.4}, {214, 151.4}}, true),
                                            line({{184, 151.4}, {214, 151.4}}, true)};
        QTest::newRow("vertical, a deep column")
            << chain << "vertical" << 1200.0 << chainPlaced << chainConnectors
            << QSizeF(404, parentFrame.bottom() + 60);

        QTest::newRow("no parentless node")
            << QList<MapNode>{node(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A")),
                              node(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B"))}
            << QStringLiteral("horizontal") << 1200.0 << QList<PlacedNode>{} << QList<Connector>{}
            << QSizeF(0, 0);
        QTest::newRow("vertical root alone")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("Root"))}
            << QStringLiteral("vertical") << 1200.0
            << QList<PlacedNode>{placed(QStringLiteral("r"), 0, -1, 84, 60, 260, 49.4)}
            << QList<Connector>{} << QSizeF(404, 169.4);
    }
    void layouts() {
        QFETCH(QList<MapNode>, nodes);
        QFETCH(QString, orientation);
        QFETCH(double, width);
        QFETCH(QList<PlacedNode>, placed);
        QFETCH(QList<Connector>, connectors);
        QFETCH(QSizeF, size);

        const LayoutResult result = TreeLayout::layoutDocument(
            documentOf(nodes), *TreeOrientations::fromRawValue(orientation), width);
        QCOMPARE(result.nodes.size(), placed.size());
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const PlacedNode &got = result.nodes.at(i);
            const PlacedNode &want = placed.at(i);
            const QString where = QStringLiteral("node %1 (%2)").arg(i).arg(got.node.id);
            QCOMPARE(got.node.id, want.node.id);
            QCOMPARE(got.depth, want.depth);
            QCOMPARE(got.branch, want.branch);
            QVERIFY2(near(got.frame.x(), want.frame.x()) && near(got.frame.y(), want.frame.y()) &&
                         near(got.frame.width(), want.frame.width()) &&
                         near(got.frame.height(), want.frame.height()),
                     qPrintable(where + QStringLiteral(": %1 %2 %3 %4")
                                            .arg(got.frame.x())
                                            .arg(got.frame.y())
                                            .arg(got.frame.width())
                                            .arg(got.frame.height())));
        }
        QCOMPARE(result.connectors.size(), connectors.size());
        for (qsizetype i = 0; i < connectors.size(); ++i) {
            const Connector &got = result.connectors.at(i);
            const Connector &want = connectors.at(i);
            QCOMPARE(got.heavy, want.heavy);
            QCOMPARE(got.points.size(), want.points.size());
            for (qsizetype j = 0; j < want.points.size(); ++j) {
                QVERIFY2(near(got.points.at(j).x(), want.points.at(j).x()) &&
                             near(got.points.at(j).y(), want.points.at(j).y()),
                         qPrintable(QStringLiteral("connector %1 point %2: %3, %4")
                                        .arg(i)
                                        .arg(j)
                                        .arg(got.points.at(j).x())
                                        .arg(got.points.at(j).y())));
            }
        }
        QVERIFY2(near(result.size.width(), size.width()) &&
                     near(result.size.height(), size.height()),
                 qPrintable(
                     QStringLiteral("%1 x %2").arg(result.size.width()).arg(result.size.height())));
    }

    // Which nodes the walk reaches, and under which parent.
    void walk_data() {
        QTest::addColumn<QList<MapNode>>("nodes");
        QTest::addColumn<QString>("children");
        QTest::addColumn<QStringList>("placed");

        QTest::newRow("orphan and its subtree left out")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("A")),
                              node(QStringLiteral("o"), QStringLiteral("missing"),
                                   QStringLiteral("O")),
                              node(QStringLiteral("p"), QStringLiteral("o"), QStringLiteral("P"))}
            << QStringLiteral("r:a") << QStringList{QStringLiteral("a"), QStringLiteral("r")};
        QTest::newRow("second parentless node is not a root")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("s"), QString(), QStringLiteral("S")),
                              node(QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("A")),
                              node(QStringLiteral("b"), QStringLiteral("r"), QStringLiteral("B"))}
            << QStringLiteral("r:b") << QStringList{QStringLiteral("b"), QStringLiteral("r")};
        QTest::newRow("cycle away from the root")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A")),
                              node(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B"))}
            << QStringLiteral("") << QStringList{QStringLiteral("r")};
        QTest::newRow("repeated sibling id: first wins, children pooled")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("x"), QStringLiteral("r"), QStringLiteral("X1")),
                              node(QStringLiteral("x"), QStringLiteral("r"), QStringLiteral("X2")),
                              node(QStringLiteral("k"), QStringLiteral("x"), QStringLiteral("K"))}
            << QStringLiteral("r:x;x:k")
            << QStringList{QStringLiteral("k"), QStringLiteral("x"), QStringLiteral("r")};
        QTest::newRow("a node repeating the root's id")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("r"), QStringLiteral("r"),
                                   QStringLiteral("again")),
                              node(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("A"))}
            << QStringLiteral("r:a") << QStringList{QStringLiteral("a"), QStringLiteral("r")};
        QTest::newRow("a deeper repeat of a reached id is dropped")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("A")),
                              node(QStringLiteral("b"), QStringLiteral("r"), QStringLiteral("B")),
                              node(QStringLiteral("a"), QStringLiteral("b"),
                                   QStringLiteral("A again")),
                              node(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("C"))}
            << QStringLiteral("a:c;r:a,b")
            << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"),
                           QStringLiteral("r")};
        QTest::newRow("children listed before their parent")
            << QList<MapNode>{node(QStringLiteral("k"), QStringLiteral("x"), QStringLiteral("K")),
                              node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("j"), QStringLiteral("x"), QStringLiteral("J")),
                              node(QStringLiteral("x"), QStringLiteral("r"), QStringLiteral("X"))}
            << QStringLiteral("r:x;x:k,j")
            << QStringList{QStringLiteral("k"), QStringLiteral("j"), QStringLiteral("x"),
                           QStringLiteral("r")};
        QTest::newRow("breadth first: the shallower copy wins")
            << QList<MapNode>{node(QStringLiteral("r"), QString(), QStringLiteral("R")),
                              node(QStringLiteral("p"), QStringLiteral("r"), QStringLiteral("P")),
                              node(QStringLiteral("d"), QStringLiteral("p"),
                                   QStringLiteral("deep")),
                              node(QStringLiteral("d"), QStringLiteral("r"),
                                   QStringLiteral("shallow"))}
            << QStringLiteral("r:p,d")
            << QStringList{QStringLiteral("p"), QStringLiteral("d"), QStringLiteral("r")};
    }
    void walk() {
        QFETCH(QList<MapNode>, nodes);
        QFETCH(QString, children);
        QFETCH(QStringList, placed);
        const MindMapDocument document = documentOf(nodes);
        QCOMPARE(describe(TreeLayout::childrenByParent(document, *document.rootNode())), children);
        const LayoutResult result =
            TreeLayout::layoutDocument(document, TreeOrientation::Horizontal, 1200);
        QCOMPARE(placedIds(result), placed);
        // A label is drawn from the first node with its id.
        for (const PlacedNode &placedNode : result.nodes)
            QVERIFY(placedNode.node.label != QLatin1String("again"));
    }

    // Neither a very deep chain nor a very wide fan can exhaust the stack,
    // and the walk keeps the recursive orders.
    void extremeTrees_data() {
        QTest::addColumn<bool>("chain");
        QTest::addColumn<QString>("orientation");
        QTest::newRow("chain, horizontal") << true << "horizontal";
        QTest::newRow("chain, vertical") << true << "vertical";
        QTest::newRow("fan, horizontal") << false << "horizontal";
        QTest::newRow("fan, vertical") << false << "vertical";
    }
    void extremeTrees() {
        QFETCH(bool, chain);
        QFETCH(QString, orientation);
        const int count = 100000;
        QList<MapNode> nodes{node(QStringLiteral("0"), QString(), QStringLiteral("root"))};
        for (int i = 1; i < count; ++i)
            nodes.append(node(QString::number(i),
                              chain ? QString::number(i - 1) : QStringLiteral("0"),
                              QStringLiteral("n")));
        const auto vertical = orientation == QLatin1String("vertical");
        const LayoutResult result = TreeLayout::layoutDocument(
            documentOf(nodes), vertical ? TreeOrientation::Vertical : TreeOrientation::Horizontal,
            1200);
        QCOMPARE(result.nodes.size(), count);
        if (chain) {
            // Post-order horizontally (deepest first), pre-order vertically.
            const PlacedNode &first = result.nodes.first();
            QCOMPARE(first.node.id, vertical ? QStringLiteral("0") : QString::number(count - 1));
            const PlacedNode &deepest = vertical ? result.nodes.last() : result.nodes.first();
            QCOMPARE(deepest.depth, count - 1);
            QCOMPARE(deepest.branch, 0);
            if (!vertical)
                QCOMPARE(deepest.frame.x(), TreeLayout::columnX(count - 1));
            else
                QCOMPARE(deepest.frame.width(), 130.0);
        } else {
            QCOMPARE(result.nodes.last().branch, vertical ? count - 2 : -1);
        }
        QVERIFY(result.size.width() > 0 && result.size.height() > 0);
    }
};

QUILLORY_TEST_MAIN(TreeLayoutTest)
#include "tst_treelayout.moc"
