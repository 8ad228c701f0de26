#include "TestMain.h"

#include "views/map/notes/TextPieces.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using Span = TextPieces::Span;
Q_DECLARE_METATYPE(QList<Span>)

namespace {

// Lines of a hundred characters, as many as make that many pieces.
QString longText(int pieces) {
    QString text;
    const QString line = QString(99, QLatin1Char('w')) + QLatin1Char('\n');
    while (text.size() < pieces * TextPieces::pieceLength)
        text += line;
    return text;
}

QList<bool> shown(const TextPieces &pieces) {
    QList<bool> list;
    for (int row = 0; row < pieces.rowCount(); ++row)
        list.append(pieces.isShown(row));
    return list;
}

} // namespace

// A long text cut into pieces of whole lines, of which only those near the
// visible part show.
class TestTextPieces : public QObject {
    Q_OBJECT
private slots:
    // Pieces of length 10: cut at the first line feed past the length,
    // else at the last one before it, a long line after a blank, a line
    // without one at twice the length, never between a character's halves.
    void cut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Span>>("spans");
        QTest::newRow("empty") << QString() << QList<Span>{{0, 0}};
        QTest::newRow("one piece") << QStringLiteral("short\ntext") << QList<Span>{{0, 10}};
        QTest::newRow("at the line feed past the length")
            << QStringLiteral("aaaaaaaaaaaa\nbbb\ncccccccccccccc\nd")
            << QList<Span>{{0, 12}, {13, 18}, {32, 1}};
        QTest::newRow("at the line feed before it")
            << QStringLiteral("aaa\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")
            << QList<Span>{{0, 3}, {4, 20}, {24, 10}};
        QTest::newRow("a long line after a blank")
            << QStringLiteral("aaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb ccc")
            << QList<Span>{{0, 13}, {13, 20}, {33, 3}};
        QTest::newRow("a character kept whole")
            << QString(19, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600") +
                   QStringLiteral("yyyyy")
            << QList<Span>{{0, 19}, {19, 7}};
    }
    void cut() {
        QFETCH(QString, text);
        QFETCH(QList<Span>, spans);
        QCOMPARE(TextPieces::cut(text, 10), spans);
    }

    // The pieces near the visible part show, the far ones do not; as the
    // view moves down the first ones go and the last ones come.
    void showsOnlyNearTheView() {
        TextPieces pieces;
        QAbstractItemModelTester tester(&pieces);
        pieces.setWidth(600);
        pieces.setText(longText(8));
        QCOMPARE(pieces.rowCount(), 8);
        pieces.setViewHeight(500);
        QVERIFY(pieces.isShown(0));
        QVERIFY(!pieces.isShown(7));
        const QModelIndex last = pieces.index(7);
        QCOMPARE(pieces.data(last, TextPieces::ShownRole).toBool(), false);
        QVERIFY(pieces.data(last, TextPieces::TextRole).toString().startsWith(QLatin1Char('w')));

        qreal total = 0;
        for (int row = 0; row < 8; ++row)
            total += pieces.heightAt(row);
        QSignalSpy changed(&pieces, &QAbstractItemModel::dataChanged);
        pieces.setViewTop(total - 500);
        QVERIFY(!pieces.isShown(0));
        QVERIFY(pieces.isShown(7));
        QVERIFY(!changed.isEmpty());
        QVERIFY(shown(pieces).count(true) < 8);
    }

    // A measured height replaces the estimate; a piece above the view that
    // changes height moves what shows by as much, one below it does not.
    void measuredHeights() {
        TextPieces pieces;
        pieces.setWidth(600);
        pieces.setText(longText(4));
        const qreal estimated = pieces.heightAt(1);
        QVERIFY(estimated > 0);
        QSignalSpy shifted(&pieces, &TextPieces::shifted);
        pieces.setViewTop(pieces.heightAt(0) + estimated + 100);
        pieces.setViewHeight(300);
        pieces.setMeasuredHeight(1, estimated + 40);
        QCOMPARE(pieces.heightAt(1), estimated + 40);
        QCOMPARE(shifted.size(), 1);
        QCOMPARE(shifted.first().first().toReal(), 40.0);
        pieces.setMeasuredHeight(3, pieces.heightAt(3) + 10);
        QCOMPARE(shifted.size(), 1);
        // A new width forgets what was measured.
        pieces.setWidth(300);
        QVERIFY(pieces.heightAt(1) > estimated);
    }
};

QUILLORY_TEST_MAIN(TestTextPieces)
#include "tst_textpieces.moc"
