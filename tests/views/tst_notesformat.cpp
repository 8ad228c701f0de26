/*
 * Checks the text helpers behind the notes view: splitting text into words at white space, writing
 * seconds as minutes and seconds, and putting a count before "word" or "words". Each helper is a
 * static function of its argument, so every row stands alone. The rows concentrate on the edges,
 * such as unusual Unicode spaces, joined characters, and numbers that are negative, not finite or
 * too large for a 64-bit integer.
 */
#include "TestMain.h"
#include "views/map/notes/NotesFormat.h"

#include <QTest>

#include <limits>

// Word splitting for counts and durations as minutes and seconds.
class TestNotesFormat : public QObject {
    Q_OBJECT
private slots:
    void splitWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("spaces only") << QStringLiteral("    ") << QStringList();
        // Runs of white space act as one separator and the ends add nothing, so no empty word may
        // appear and inflate a count.
        QTest::newRow("blank line, tab, spaces at both ends")
            << QStringLiteral("  one\n\ntwo\tthree  ")
            << QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
        QTest::newRow("hyphenated word is one")
            << QStringLiteral("well-known fact")
            << QStringList{QStringLiteral("well-known"), QStringLiteral("fact")};
        QTest::newRow("punctuation stays on its word")
            << QStringLiteral("Hello, world! (really)")
            << QStringList{QStringLiteral("Hello,"), QStringLiteral("world!"),
                           QStringLiteral("(really)")};
        QTest::newRow("no-break space separates")
            << QStringLiteral("a\u00A0b") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // The carriage return and line feed together make one break, and the other line and page
        // separators split just as a plain space does.
        QTest::newRow("CRLF, vertical tab, form feed, NEL, LS, PS")
            << QStringLiteral("a\r\nb\u000Bc\u000Cd\u0085e\u2028f\u2029g")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"),
                           QStringLiteral("g")};
        QTest::newRow("ideographic and em spaces")
            << QStringLiteral("東京\u3000大阪\u2003x")
            << QStringList{QStringLiteral("東京"), QStringLiteral("大阪"), QStringLiteral("x")};
        QTest::newRow("CJK without spaces is one word")
            << QStringLiteral("日本語のテキスト")
            << QStringList{QStringLiteral("日本語のテキスト")};
        // The zero-width joiners and the skin tone modifier are not white space, so each emoji
        // stays whole, and the exclamation mark stays attached to the second.
        QTest::newRow("emoji with joiners and skin tone")
            << QStringLiteral("hi 👩‍👩‍👧 👍🏽!")
            << QStringList{QStringLiteral("hi"), QStringLiteral("👩‍👩‍👧"),
                           QStringLiteral("👍🏽!")};
        // A space with a combining mark is one character that begins with
        // white space, so it still separates.
        QTest::newRow("space carrying a combining mark")
            << QStringLiteral("a \u0301b") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("combining mark stays with its letter")
            << QStringLiteral("cafe\u0301 ok")
            << QStringList{QStringLiteral("cafe\u0301"), QStringLiteral("ok")};
        // Despite its name, Unicode does not class U+200B as white space, so the text stays one
        // word.
        QTest::newRow("zero-width space is not white space")
            << QStringLiteral("a\u200Bb") << QStringList{QStringLiteral("a\u200Bb")};
        QTest::newRow("one word") << QStringLiteral("word") << QStringList{QStringLiteral("word")};
    }
    void splitWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(NotesFormat::splitWords(text), words);
    }

    void durationText_data() {
        // Seconds may be fractional, so the column is double and the row literals carry a decimal
        // point to match its type.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0:00");
        QTest::newRow("fraction dropped") << 5.9 << QStringLiteral("0:05");
        QTest::newRow("one minute") << 60.0 << QStringLiteral("1:00");
        QTest::newRow("12:34") << 754.0 << QStringLiteral("12:34");
        // Minutes run past 59: 3725 is 62 times 60 plus 5.
        QTest::newRow("hours not split off") << 3725.0 << QStringLiteral("62:05");
        // Truncated, not rounded, so the result is neither 1:00 nor 0:60.
        QTest::newRow("just under a minute") << 59.999 << QStringLiteral("0:59");
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0:00");
        QTest::newRow("negative") << -5.9 << QStringLiteral("0:00");
        QTest::newRow("minus infinity")
            << -std::numeric_limits<double>::infinity() << QStringLiteral("0:00");
        // The limit is the largest signed 64-bit integer, 9223372036854775807, which is
        // 153722867280912930 minutes and 7 seconds. Converting a larger double directly would be
        // undefined, so the bound must be applied before the conversion.
        QTest::newRow("infinity saturates")
            << std::numeric_limits<double>::infinity() << QStringLiteral("153722867280912930:07");
        QTest::newRow("beyond whole seconds saturates")
            << 1e300 << QStringLiteral("153722867280912930:07");
        // This is 2 to the 63rd less 1024, the nearest double below that power. It still fits, so
        // it must convert exactly and not saturate.
        QTest::newRow("largest below the limit")
            << 9223372036854774784.0 << QStringLiteral("153722867280912913:04");
    }
    void durationText() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(NotesFormat::durationText(seconds), text);
    }

    void wordCount_data() {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("text");
        // The explicit qsizetype matches the column's type, which a bare int literal need not do.
        QTest::newRow("none is plural") << qsizetype(0) << QStringLiteral("0 words");
        QTest::newRow("one is singular") << qsizetype(1) << QStringLiteral("1 word");
        QTest::newRow("many") << qsizetype(12) << QStringLiteral("12 words");
    }
    void wordCount() {
        QFETCH(qsizetype, count);
        QFETCH(QString, text);
        QCOMPARE(NotesFormat::wordCount(count), text);
    }
};

QUILLORY_TEST_MAIN(TestNotesFormat)
#include "tst_notesformat.moc"
