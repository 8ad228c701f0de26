/*
 * Checks the list model that gives the map canvas rows for just the boxes touching a given area.
 * The tests feed it a fixed row of ten boxes, change the area or the layout, and compare the ids
 * of its rows with the boxes that should be in view. Nodes and area may be set in either order.
 * Qt's model tester is attached before the first change, so wrong insert or remove signals fail
 * the test too.
 */
#include "TestMain.h"

#include "views/map/canvas/PlacedNodeModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Ten boxes in a row, 100 apart: box i covers x from 100 i to 100 i + 50.
QList<PlacedNode> row(const QString &prefix = QStringLiteral("n")) {
    // The boxes are 50 wide with gaps of 50, and 40 high from y = 0. A different prefix gives the
    // same places but other ids, which the model takes as other nodes.
    QList<PlacedNode> nodes;
    for (int i = 0; i < 10; ++i)
        nodes.append({MapNode{prefix + QString::number(i), std::nullopt, QString::number(i)}, 1, i,
                      QRectF(100 * i, 0, 50, 40)});
    return nodes;
}

// Reads the ids through the model's public role, row by row, so the order is checked as well as
// the content.
QStringList shownIds(const PlacedNodeModel &model) {
    QStringList ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids.append(model.data(model.index(r), PlacedNodeModel::NodeIdRole).toString());
    return ids;
}

// Boxes i to j.
QStringList ids(int from, int to, const QString &prefix = QStringLiteral("n")) {
    // Both ends are included, so ids(0, 0) is one box.
    QStringList result;
    for (int i = from; i <= to; ++i)
        result.append(prefix + QString::number(i));
    return result;
}

} // namespace

class PlacedNodeModelTest : public QObject {
    Q_OBJECT

private slots:
    // Only the boxes in the realized area exist, in drawing order, whatever
    // way the area moves (the tester checks every insertion and removal).
    void realizedArea_data() {
        QTest::addColumn<QList<QRectF>>("areas");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing before an area") << QList<QRectF>{} << QStringList{};
        // The area runs from x = 120 to 420. It touches box 1 (100 to 150) and box 4 (400 to 450)
        // in part, and a partly covered box counts.
        QTest::newRow("a window") << QList<QRectF>{QRectF(120, 0, 300, 10)} << ids(1, 4);
        QTest::newRow("moved right")
            << QList<QRectF>{QRectF(120, 0, 300, 10), QRectF(320, 0, 300, 10)} << ids(3, 6);
        // The two areas share no box: 5 to 8 leave, and just box 0 ends before x = 60.
        QTest::newRow("moved left past the start")
            << QList<QRectF>{QRectF(520, 0, 300, 10), QRectF(-500, 0, 560, 10)} << ids(0, 0);
        // Boxes 4 and 5 are there first, so rows must be added both before and after them.
        QTest::newRow("grown around")
            << QList<QRectF>{QRectF(420, 0, 100, 10), QRectF(0, 0, 1000, 10)} << ids(0, 9);
        QTest::newRow("shrunk to both ends")
            << QList<QRectF>{QRectF(0, 0, 1000, 10), QRectF(930, 0, 10, 10)} << ids(9, 9);
        // The area ends at y = -50, above the boxes, so height matters as well as x.
        QTest::newRow("above the row") << QList<QRectF>{QRectF(0, -100, 1000, 50)} << QStringList{};
    }
    void realizedArea() {
        QFETCH(QList<QRectF>, areas);
        QFETCH(QStringList, shown);
        PlacedNodeModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setNodes(row());
        for (const QRectF &area : areas)
            model.setRealizedArea(area);
        QCOMPARE(shownIds(model), shown);
    }

    // A new layout of the same nodes moves the rows in place; other nodes
    // replace them.
    void newLayouts() {
        PlacedNodeModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set before there are nodes, unlike in the test above; the area is kept and applied when
        // they arrive. It reaches x = 260, so boxes 0 to 2 show.
        model.setRealizedArea(QRectF(0, 0, 260, 10));
        model.setNodes(row());
        QCOMPARE(shownIds(model), ids(0, 2));

        QList<PlacedNode> moved = row();
        for (PlacedNode &node : moved)
            node.frame.translate(-100, 0);
        // The spies start after the first layout, so they count what follows and not the initial
        // filling.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // Moved left by 100, box 0 leaves the area and box 3, now at 200, enters. Boxes 1 and 2
        // keep their rows and report new positions through dataChanged, with no reset.
        model.setNodes(moved);
        QCOMPARE(resets.size(), 0);
        QVERIFY(changes.size() > 0);
        QCOMPARE(shownIds(model), ids(1, 3));
        QCOMPARE(model.data(model.index(0), PlacedNodeModel::FrameXRole).toDouble(), 0.0);

        // The ids are new, so there is nothing to move and the model resets once. These boxes are
        // at the original places, so 0 to 2 show again.
        model.setNodes(row(QStringLiteral("m")));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(shownIds(model), ids(0, 2, QStringLiteral("m")));
    }
};

QUILLORY_TEST_MAIN(PlacedNodeModelTest)
#include "tst_placednodemodel.moc"
