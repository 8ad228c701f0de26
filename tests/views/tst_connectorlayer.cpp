/*
 * Checks that ConnectorLayer::strokeQuads() turns a connector's points into the right bands for
 * both stroke weights and at two render zooms. The data function gives points, weight, zoom and
 * the expected rectangles; the test builds one connector from them and compares the bounding box
 * of each quad with the band at the same index, so the order of the bands counts too.
 */
#include "TestMain.h"

#include "views/map/canvas/ConnectorLayer.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<QRectF>)

class ConnectorLayerTest : public QObject {
    Q_OBJECT

private slots:
    // Each straight piece becomes a band of the stroke's width, lengthened by
    // half of it at both ends (square caps, closed right-angled corners), all
    // at the render zoom; a piece of no length draws nothing.
    void strokes_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<bool>("heavy");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QList<QRectF>>("bands");
        QTest::newRow("heavy across at 1") << QList<QPointF>{{10, 20}, {50, 20}} << true << 1.0
                                           << QList<QRectF>{QRectF(8.5, 18.5, 43, 3)};
        QTest::newRow("light down at 1") << QList<QPointF>{{10, 20}, {10, 60}} << false << 1.0
                                         << QList<QRectF>{QRectF(9, 19, 2, 42)};
        // Zoom scales the points before the half width is added: 10 to 50 becomes 20 to 100, and
        // half of 6 at either end gives 17 to 103, which is 86 long.
        QTest::newRow("heavy at 2: 6 wide") << QList<QPointF>{{10, 20}, {50, 20}} << true << 2.0
                                            << QList<QRectF>{QRectF(17, 37, 86, 6)};
        QTest::newRow("light at 2: 4 wide") << QList<QPointF>{{10, 20}, {10, 60}} << false << 2.0
                                            << QList<QRectF>{QRectF(18, 38, 4, 84)};
        // Four points make three pieces but two bands: the empty middle one is dropped, and its
        // neighbours overlap from 315 to 317.
        QTest::newRow("elbow with an empty piece")
            << QList<QPointF>{{280, 114.5}, {316, 114.5}, {316, 114.5}, {352, 114.5}} << false
            << 1.0 << QList<QRectF>{QRectF(279, 113.5, 38, 2), QRectF(315, 113.5, 38, 2)};
        QTest::newRow("right angle")
            << QList<QPointF>{{0, 0}, {10, 0}, {10, 10}} << true << 1.0
            << QList<QRectF>{QRectF(-1.5, -1.5, 13, 3), QRectF(8.5, -1.5, 3, 13)};
    }
    void strokes() {
        QFETCH(QList<QPointF>, points);
        QFETCH(bool, heavy);
        QFETCH(double, zoom);
        QFETCH(QList<QRectF>, bands);
        Connector connector;
        for (const QPointF &p : points)
            connector.points.append(p);
        connector.heavy = heavy;
        const QList<QPolygonF> quads = ConnectorLayer::strokeQuads({connector}, zoom);
        // QCOMPARE leaves the function when it fails, so the loop below cannot index past a
        // shorter list of quads.
        QCOMPARE(quads.size(), bands.size());
        for (qsizetype i = 0; i < bands.size(); ++i) {
            QCOMPARE(quads.at(i).size(), 4);
            QCOMPARE(quads.at(i).boundingRect(), bands.at(i));
        }
    }
};

QUILLORY_TEST_MAIN(ConnectorLayerTest)
#include "tst_connectorlayer.moc"
