/*
 * Puts texts of many kinds through CompactText and checks that they come back unchanged. Each is
 * compared directly, by hash, by way of fromAscii when it is pure ASCII, and as a recording's
 * transcript after a trip through a document's compact JSON. A second table pairs texts that
 * differ slightly and expects them unequal, with CompactText on either side. Long texts come from
 * two generators, one repeating a few words and one without a pattern.
 */
#include "TestMain.h"
#include "model/CompactText.h"
#include "model/DocumentCoding.h"
#include "model/Models.h"

#include <algorithm>

// Transcripts are held compressed, or in one byte a character, where they can
// be: whatever their characters and length, they must read back, compare and
// save as they came.
class TestCompactText : public QObject {
    Q_OBJECT

    // A transcript's worth of words, each sentence ending in the separator.
    static QString spoken(const QString &separator, int sentences) {
        static const QStringList words = {QStringLiteral("we"),     QStringLiteral("launch"),
                                          QStringLiteral("review"), QStringLiteral("the"),
                                          QStringLiteral("budget"), QStringLiteral("plan")};
        QString text;
        for (int i = 0; i < sentences; ++i) {
            // The index shifts by one word per sentence and alternates between two: sentence 0
            // takes words 0, 3, 0, 3, 0 ("we the we the we"), sentence 1 takes 1, 4, 1, 4, 1.
            for (int w = 0; w < 5; ++w)
                text += words.at((i * 7 + w * 3) % words.size()) + QLatin1Char(' ');
            text += QStringLiteral("then%1").arg(i) + separator;
        }
        return text;
    }
    // Characters up to highest in an order with nothing to compress.
    static QString unrepeated(int length, char16_t highest) {
        QString text;
        // The seed is fixed, so a failing text is the same on the next run.
        quint32 state = 12345;
        for (int i = 0; i < length; ++i) {
            // The product is meant to wrap at 32 bits, which is defined for an unsigned type. The
            // low bits of such a generator repeat quickly, so the next line uses the upper 16.
            state = state * 1103515245 + 12345;
            // Gives characters from 0x20 to highest inclusive: for 0x7e the remainder is taken by
            // 95, giving 0x20 to 0x7e. The largest highest used, 0x3000, lies below the
            // surrogates, so no half pair can arise.
            text += QChar(char16_t(0x20 + (state >> 16) % (highest - 0x20 + 1)));
        }
        return text;
    }

private slots:
    void keepsEveryText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("We launch on Monday.\nThen review.");
        QTest::newRow("latin-1 accents") << QStringLiteral("Café crème, über naïve façade");
        // U+00FF is the last character that fits in one byte and U+0100, in the next row, the
        // first that does not.
        QTest::newRow("last latin-1 letter") << QStringLiteral("ÿ");
        QTest::newRow("first letter beyond") << QStringLiteral("Ā");
        QTest::newRow("dash and quotes") << QStringLiteral("plan – “soon”");
        QTest::newRow("emoji") << QStringLiteral("ship it 🚀 now");
        QTest::newRow("cjk") << QStringLiteral("会議の要点");
        // Long texts are held compressed, when that saves enough.
        QTest::newRow("one short of long") << QString(255, QLatin1Char('a'));
        QTest::newRow("just long") << QString(256, QLatin1Char('a'));
        QTest::newRow("long ascii") << spoken(QStringLiteral("\n"), 200);
        // Nothing to escape in a document's file: read from the file's bytes.
        QTest::newRow("long ascii, one line") << spoken(QStringLiteral(" "), 200);
        QTest::newRow("long latin-1") << spoken(QStringLiteral(" – café "), 200);
        QTest::newRow("long beyond latin-1") << spoken(QStringLiteral(" 会議 🚀 "), 200);
        QTest::newRow("long, no repeats") << unrepeated(4000, 0x7e);
        QTest::newRow("long latin-1, no repeats") << unrepeated(4000, 0xff);
        QTest::newRow("long wide, no repeats") << unrepeated(4000, 0x3000);
        // U+FEFF is a character of the text here, so a conversion that took it for an encoding
        // mark and dropped it would fail this row.
        QTest::newRow("long, byte order mark first")
            << QChar(0xfeff) + spoken(QStringLiteral("\n"), 100);
    }
    void keepsEveryText() {
        QFETCH(QString, text);
        const CompactText compact(text);
        QCOMPARE(compact.toString(), text);
        QVERIFY(compact == text);
        QVERIFY(text == compact);
        QCOMPARE(compact.isEmpty(), text.isEmpty());
        QVERIFY(compact == CompactText(text));
        // Both hashes need the same seed, and equal texts must hash alike for the type to work as
        // a key.
        QCOMPARE(qHash(compact, 7), qHash(CompactText(text), 7));
        // Made from ASCII bytes, as a document's file gives them, it is the
        // same text in the same form.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            QVERIFY(CompactText::fromAscii(text.toLatin1()) == compact);

        MindMapDocument d;
        Recording r;
        r.transcript = text;
        d.recordings.append(r);
        QString error;
        const auto read = DocumentCoding::decodeDocument(
            *DocumentCoding::encode(d, DocumentCoding::Layout::Compact), &error);
        QVERIFY2(read, qPrintable(error));
        // The first check looks at the characters. The second compares two compact values, one
        // made while decoding and one from a QString, which must still count as equal.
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
        // The lengths are the same; only the character ending each sentence differs.
        QTest::newRow("long, last letter")
            << spoken(QStringLiteral("."), 100) << spoken(QStringLiteral("!"), 100);
        QTest::newRow("long and a letter more")
            << spoken({}, 100) << spoken({}, 100) + QLatin1Char(' ');
        // Conversion to an 8-bit encoding often puts a question mark for what it cannot hold, and
        // that must not make these two equal.
        QTest::newRow("long, lone surrogate and question mark")
            << spoken({}, 100) + QChar(0xdfff) << spoken({}, 100) + QLatin1Char('?');
        QTest::newRow("long and plain") << spoken({}, 100) << spoken({}, 100) + QStringLiteral("–");
    }
    void differentTextsDiffer() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        // The texts are read back first, so the inequalities below cannot come from a text that
        // was damaged when stored.
        QCOMPARE(CompactText(a).toString(), a);
        QCOMPARE(CompactText(b).toString(), b);
        QVERIFY(CompactText(a) != CompactText(b));
        QVERIFY(CompactText(a) != b);
        QVERIFY(a != CompactText(b));
    }
};

QUILLORY_TEST_MAIN(TestCompactText)
#include "tst_compacttext.moc"
