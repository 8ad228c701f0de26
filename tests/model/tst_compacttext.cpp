#include "TestMain.h"
#include "model/CompactText.h"
#include "model/DocumentCoding.h"
#include "model/Models.h"

// Transcripts are held in one byte a character where they can be: whatever
// their characters, they must read back, compare and save as they came.
class TestCompactText : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("We launch on Monday.\nThen review.");
        QTest::newRow("latin-1 accents") << QStringLiteral("Café crème, über naïve façade");
        QTest::newRow("last latin-1 letter") << QStringLiteral("ÿ");
        QTest::newRow("first letter beyond") << QStringLiteral("Ā");
        QTest::newRow("dash and quotes") << QStringLiteral("plan – “soon”");
        QTest::newRow("emoji") << QStringLiteral("ship it 🚀 now");
        QTest::newRow("cjk") << QStringLiteral("会議の要点");
    }
    void keepsEveryText() {
        QFETCH(QString, text);
        const CompactText compact(text);
        QCOMPARE(compact.toString(), text);
        QVERIFY(compact == text);
        QVERIFY(text == compact);
        QCOMPARE(compact.isEmpty(), text.isEmpty());
        QVERIFY(compact == CompactText(text));
        QCOMPARE(qHash(compact, 7), qHash(CompactText(text), 7));

        MindMapDocument d;
        Recording r;
        r.transcript = text;
        d.recordings.append(r);
        QString error;
        const auto read = DocumentCoding::decodeDocument(
            *DocumentCoding::encode(d, DocumentCoding::Layout::Compact), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->recordings.constFirst().transcript.toString(), text);
        QVERIFY(read->recordings.constFirst().transcript == r.transcript);
    }

    void differentTextsDiffer_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("letters") << QStringLiteral("a") << QStringLiteral("b");
        QTest::newRow("accent") << QStringLiteral("é") << QStringLiteral("e");
        QTest::newRow("beyond latin-1") << QStringLiteral("Ā") << QStringLiteral("A");
        QTest::newRow("empty and space") << QString() << QStringLiteral(" ");
        QTest::newRow("one form each") << QStringLiteral("e") << QStringLiteral("e–");
    }
    void differentTextsDiffer() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QVERIFY(CompactText(a) != CompactText(b));
        QVERIFY(CompactText(a) != b);
        QVERIFY(a != CompactText(b));
    }
};

QUILLORY_TEST_MAIN(TestCompactText)
#include "tst_compacttext.moc"
