/*
 * Parses the same bytes with FlatJson and with QJsonDocument and walks the two results side by
 * side. Each row says whether FlatJson takes the text; if it does, Qt has to accept it too, and
 * the values must agree in type and content. If it does not, the row ends there, which says
 * nothing about validity, as an array at the top is good JSON but not taken. sameAsQt does the
 * comparing, calling itself for objects and arrays, and leaves the first difference found as text
 * for the failure message. A last test asks for missing members and wrong types.
 */
#include "TestMain.h"
#include "model/FlatJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Whether the flat value holds what Qt's parser made of the same text.
bool sameAsQt(const FlatJson::Value &flat, const QJsonValue &qt, QString *why);

// Members are compared as the reader finds them, by looking a name up: Qt
// lists a key that opens with a byte order mark without it, but finds it
// only with it.
bool sameAsQt(const FlatJson::Object &flat, const QJsonObject &qt, QString *why) {
    for (const QString &key : qt.keys()) {
        const auto member = flat.member(key);
        if (!member) {
            *why = QStringLiteral("no member ") + key;
            return false;
        }
        if (!sameAsQt(*member, qt.value(key), why))
            return false;
    }
    return true;
}

bool sameAsQt(const FlatJson::Value &flat, const QJsonValue &qt, QString *why) {
    if (flat.isNull() != qt.isNull() || flat.isBool() != qt.isBool() ||
        flat.isDouble() != qt.isDouble() || flat.isString() != qt.isString() ||
        flat.isArray() != qt.isArray() || flat.isObject() != qt.isObject()) {
        *why = QStringLiteral("types differ");
        return false;
    }
    if (qt.isObject())
        return sameAsQt(flat.toObject(), qt.toObject(), why);
    if (qt.isArray()) {
        const QJsonArray array = qt.toArray();
        // With equal lengths established, the index into Qt's array below stays in range.
        if (flat.toArray().size() != array.size()) {
            *why = QStringLiteral("lengths differ");
            return false;
        }
        qsizetype i = 0;
        for (const FlatJson::Value &element : flat.toArray()) {
            if (!sameAsQt(element, array.at(i++), why))
                return false;
        }
        return true;
    }
    // Comes back from toInteger when a number is not a whole qint64. For 2.5 both sides must
    // return it, so the two have to agree on what counts as whole.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    // The conversions are compared whatever the type is, so the defaults have to match as well.
    // The sign bit tells -0.0 from 0.0, which == treats as equal, and NaN needs its own test
    // because it does not equal itself.
    const bool same = flat.toBool() == qt.toBool() && flat.toString() == qt.toString() &&
                      std::signbit(flat.toDouble()) == std::signbit(qt.toDouble()) &&
                      (flat.toDouble() == qt.toDouble() ||
                       (std::isnan(flat.toDouble()) && std::isnan(qt.toDouble()))) &&
                      flat.toInteger(sentinel) == qt.toInteger(sentinel);
    // A string's bytes, where they are given, are its very characters.
    const auto ascii = flat.plainAscii();
    // Having no bytes to give is acceptable for any value. Where they are given, the value must be
    // a string with the same characters, and c > 0 rules out an embedded NUL.
    const bool sameBytes =
        !ascii || (qt.isString() && QLatin1StringView(*ascii) == qt.toString() &&
                   std::all_of(ascii->cbegin(), ascii->cend(), [](char c) { return c > 0; }));
    // QJsonDocument can only write an array or an object, so a single value is wrapped in an array
    // for the message.
    if (!same || !sameBytes)
        *why = QStringLiteral("values differ: ") +
               QString::fromUtf8(QJsonDocument(QJsonArray{qt}).toJson(QJsonDocument::Compact));
    return same && sameBytes;
}

// Makes the value the only member of an object, since the reader takes nothing else at the top:
// member("01") gives {"v": 01}.
QByteArray member(const QByteArray &value) {
    return "{\"v\": " + value + "}";
}

} // namespace

// The flat reader stands in for Qt's parser when the library is read: what
// it takes it must read exactly as Qt does, and what Qt refuses it must
// leave to Qt.
class TestFlatJson : public QObject {
    Q_OBJECT
private slots:
    void readsWhatItTakesAsQtDoes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("taken");
        QFile golden(QStringLiteral(QUILLORY_FIXTURES "/golden-document.json"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QTest::newRow("a document") << golden.readAll() << true;
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("space around")
            << QByteArray(" \t\r\n{ \"a\" : [ 1 , { } , [ ] ] }\n ") << true;
        QTest::newRow("literals") << QByteArray("{\"t\":true,\"f\":false,\"n\":null}") << true;
        QTest::newRow("escapes") << member("\"q\\\" b\\\\ s\\/ \\b\\f\\n\\r\\t\"") << true;
        QTest::newRow("escaped letters") << member("\"caf\\u00e9 \\u0041\\u0000z\"") << true;
        // The two escapes are the halves of one character, U+1F600.
        QTest::newRow("escaped pair") << member("\"\\ud83d\\ude00\"") << true;
        QTest::newRow("escaped lone half") << member("\"a\\ud800b\"") << true;
        QTest::newRow("utf-8") << member("\"caf\xc3\xa9 \xe4\xbc\x9a \xf0\x9f\x9a\x80\"") << true;
        QTest::newRow("utf-8 and escape") << member("\"\xc3\xa9\\n\xe2\x80\x94\"") << true;
        QTest::newRow("noncharacter") << member("\"\xef\xbf\xbe\"") << true;
        // Qt keeps a byte order mark inside a string with escapes, drops one
        // that opens a string without, and keeps it in a key.
        QTest::newRow("byte order mark after an escape") << member("\"\\n\xef\xbb\xbf"
                                                                   "a\"")
                                                         << true;
        // The literal is split because a hex escape takes in all hex digits that follow, so the
        // letter a would otherwise become part of \xbf.
        QTest::newRow("byte order mark before an escape") << member("\"\xef\xbb\xbf"
                                                                    "a\\n\"")
                                                          << true;
        QTest::newRow("byte order mark opening a string") << member("\"\xef\xbb\xbf"
                                                                    "a\"")
                                                          << true;
        // The two keys differ by the mark, so this is not a repeated key and the text is taken.
        QTest::newRow("byte order mark opening a key") << QByteArray("{\"\xef\xbb\xbf"
                                                                     "k\": 1, \"k\": 2}")
                                                       << true;
        QTest::newRow("delete") << member("\"\x7f\"") << true;
        // The last number is the largest qint64. A double cannot hold it exactly, so it has to be
        // kept as an integer.
        QTest::newRow("integers") << member("[0, -0, 300, -12, 9223372036854775807]") << true;
        // Each number is one past an end of the qint64 range.
        QTest::newRow("beyond qint64")
            << member("[9223372036854775808, -9223372036854775809]") << true;
        QTest::newRow("fractions") << member("[61.25, 0.1, -0.0, 1.0, 312.75, 2.5e-3]") << true;
        // The last number is the largest finite double; 1e400 further down is beyond it and is not
        // taken.
        QTest::newRow("exponents") << member("[1e3, 1E+2, -4e-2, 1.7976931348623157e308]") << true;
        QTest::newRow("non-ascii key") << QByteArray("{\"\xc3\xa9\": 1, \"e\": 2}") << true;

        QTest::newRow("repeated key") << QByteArray("{\"a\":1,\"a\":2}") << false;
        QTest::newRow("escaped key") << QByteArray("{\"\\u0061\":1}") << false;
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{}") << false;
        QTest::newRow("array at top") << QByteArray("[]") << false;
        QTest::newRow("text at top") << QByteArray("\"x\"") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("garbage after") << QByteArray("{} x") << false;
        QTest::newRow("second object") << QByteArray("{}{}") << false;
        QTest::newRow("cut") << QByteArray("{\"a\":[1,2") << false;
        QTest::newRow("cut in text") << QByteArray("{\"a\":\"b") << false;
        QTest::newRow("cut in escape") << QByteArray("{\"a\":\"\\u00") << false;
        QTest::newRow("trailing comma") << QByteArray("{\"a\":[1,],}") << false;
        QTest::newRow("missing comma") << QByteArray("{\"a\":1 \"b\":2}") << false;
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}") << false;
        QTest::newRow("bare key") << QByteArray("{a:1}") << false;
        QTest::newRow("control in text") << member("\"a\tb\"") << false;
        QTest::newRow("unknown escape") << member("\"\\x41\"") << false;
        QTest::newRow("short escape") << member("\"\\u12\"") << false;
        // The UTF-8 rows cover a continuation byte without a lead, a slash spelt in two bytes
        // instead of one, the surrogate U+D800, U+110000, which is one past the last code point,
        // and a three-byte sequence that lacks its third byte.
        QTest::newRow("lone continuation") << member("\"\x80\"") << false;
        QTest::newRow("overlong") << member("\"\xc0\xaf\"") << false;
        QTest::newRow("encoded surrogate") << member("\"\xed\xa0\x80\"") << false;
        QTest::newRow("beyond unicode") << member("\"\xf4\x90\x80\x80\"") << false;
        QTest::newRow("cut sequence") << member("\"\xe2\x80\"") << false;
        QTest::newRow("leading zero") << member("01") << false;
        QTest::newRow("bare point") << member("1.") << false;
        QTest::newRow("no integer part") << member(".5") << false;
        QTest::newRow("plus sign") << member("+1") << false;
        QTest::newRow("minus alone") << member("-") << false;
        QTest::newRow("empty exponent") << member("1e") << false;
        QTest::newRow("overflow") << member("1e400") << false;
        QTest::newRow("underflow") << member("1e-400") << false;
        // The smallest number above zero that a double can hold. It is not out of range, yet it is
        // not taken either.
        QTest::newRow("subnormal") << member("5e-324") << false;
        QTest::newRow("not a number") << member("NaN") << false;
        QTest::newRow("misspelt literal") << member("tru") << false;
        // The brackets match, so only the depth can be the reason for refusal: 65 arrays inside
        // the object that member() adds.
        QByteArray deep(65, '[');
        deep += QByteArray(65, ']');
        QTest::newRow("too deep") << member(deep) << false;
    }
    void readsWhatItTakesAsQtDoes() {
        QFETCH(QByteArray, json);
        QFETCH(bool, taken);
        const auto flat = FlatJson::parseObject(json);
        QCOMPARE(flat.has_value(), taken);
        if (!flat)
            return;
        QJsonParseError error;
        const QJsonDocument qt = QJsonDocument::fromJson(json, &error);
        // If Qt refuses a text that the flat reader took, the row fails here, before anything is
        // compared.
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QString why;
        QVERIFY2(sameAsQt(flat->root(), qt.object(), &why), qPrintable(why));
    }

    // A member that is not there, and a value asked for as what it is not,
    // answer as Qt's values do.
    void answersAsQtForWhatIsNotThere() {
        const auto flat =
            FlatJson::parseObject("{\"s\":\"x\",\"n\":2.5,\"o\":{\"k\":1},\"a\":[1]}");
        QVERIFY(flat);
        const FlatJson::Object root = flat->root();
        QVERIFY(!root.member(QStringLiteral("missing")));
        QVERIFY(!root.member(QStringLiteral("k"))); // only the object's own members
        // A key is the key only with all its characters.
        const auto marked = FlatJson::parseObject("{\"\xef\xbb\xbf"
                                                  "k\": 1}");
        QVERIFY(marked);
        QVERIFY(!marked->root().member(QStringLiteral("k")));
        QVERIFY(marked->root().member(QStringLiteral("\ufeffk")));
        const auto s = *root.member(QStringLiteral("s"));
        // Asked for as another type, the string gives 0, the caller's own default, an object
        // without members and an array without elements.
        QCOMPARE(s.toDouble(), 0.0);
        QCOMPARE(s.toInteger(-1), -1);
        QVERIFY(!s.toObject().member(QStringLiteral("x")));
        QCOMPARE(s.toArray().size(), 0);
        const auto n = *root.member(QStringLiteral("n"));
        QCOMPARE(n.toInteger(-1), -1); // not whole
        QCOMPARE(n.toString(), QString());
        QCOMPARE(root.member(QStringLiteral("o"))->toArray().size(), 0);
        // An array asked for as an object is empty, and its positions do not turn into keys such
        // as "0".
        QVERIFY(!root.member(QStringLiteral("a"))->toObject().member(QStringLiteral("0")));
    }
};

QUILLORY_TEST_MAIN(TestFlatJson)
#include "tst_flatjson.moc"
