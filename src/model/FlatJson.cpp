#include "model/FlatJson.h"

#include <QAnyStringView>
#include <QString>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Deeper than any document's members go; deeper texts are Qt's to read.
constexpr int depthLimit = 64;
// Objects with more members are left to Qt, so that finding a member given
// twice stays cheap.
constexpr int memberLimit = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII that stands for itself inside a string.
constexpr auto plainTextBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

bool isPlainTextByte(unsigned char c) {
    return plainTextBytes[c];
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What a one-letter escape stands for; '"', '\\' and '/' stand for
// themselves.
char16_t escapedCharacter(char letter) {
    switch (letter) {
    case 'b':
        return u'\b';
    case 'f':
        return u'\f';
    case 'n':
        return u'\n';
    case 'r':
        return u'\r';
    case 't':
        return u'\t';
    default:
        return char16_t(letter);
    }
}

// The length of the well-formed UTF-8 sequence at p (before end) that
// starts with a byte of 0x80 or more, or 0. Overlong forms, surrogates and
// code points beyond U+10FFFF are not well formed, as for Qt's parser.
int utf8SequenceLength(const unsigned char *p, const unsigned char *end) {
    const unsigned char b = p[0];
    int length = 0;
    unsigned char low = 0x80, high = 0xbf; // the second byte's range
    if (b >= 0xc2 && b <= 0xdf) {
        length = 2;
    } else if (b >= 0xe0 && b <= 0xef) {
        length = 3;
        if (b == 0xe0)
            low = 0xa0;
        else if (b == 0xed)
            high = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
        length = 4;
        if (b == 0xf0)
            low = 0x90;
        else if (b == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xbf)
            return 0;
    }
    return length;
}

} // namespace

class FlatJson::Parser {
public:
    Parser(FlatJson &json)
        : m_json(json), m_begin(json.m_bytes.constData()), m_p(m_begin),
          m_end(m_begin + json.m_bytes.size()) {}

    bool parseTopObject() {
        skipSpace();
        if (m_p == m_end || *m_p != '{' || !parseValue(0))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    void skipSpace() {
        while (m_p != m_end && isSpace(*m_p))
            ++m_p;
    }

    quint32 offset() const { return quint32(m_p - m_begin); }

    quint32 add(Type type) {
        m_json.m_items.push_back(Item{type, false, false, offset(), 0, 0});
        return quint32(m_json.m_items.size() - 1);
    }

    bool literal(const char *word, Type type) {
        const size_t n = std::strlen(word);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return false;
        const quint32 index = add(type);
        m_p += n;
        m_json.m_items[index].next = index + 1;
        return true;
    }

    bool parseValue(int depth) {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"':
            return parseString();
        case 't':
            return literal("true", Type::True);
        case 'f':
            return literal("false", Type::False);
        case 'n':
            return literal("null", Type::Null);
        default:
            return parseNumber();
        }
    }

    // An object or an array: its items between the brackets, each read by
    // item(index of the container), separated by commas.
    template <typename ReadItem>
    bool parseContainer(Type type, char close, int depth, ReadItem item) {
        if (depth > depthLimit)
            return false;
        const quint32 index = add(type);
        ++m_p;
        skipSpace();
        if (m_p != m_end && *m_p == close) {
            ++m_p;
        } else {
            for (;;) {
                skipSpace();
                if (!item(index))
                    return false;
                skipSpace();
                if (m_p == m_end)
                    return false;
                if (*m_p == close) {
                    ++m_p;
                    break;
                }
                if (*m_p++ != ',')
                    return false;
            }
        }
        m_json.m_items[index].next = quint32(m_json.m_items.size());
        return true;
    }

    bool parseArray(int depth) {
        return parseContainer(Type::Array, ']', depth, [&](quint32) { return parseValue(depth); });
    }

    bool parseObject(int depth) {
        int members = 0;
        return parseContainer(Type::Object, '}', depth, [&](quint32 object) {
            if (m_p == m_end || *m_p != '"')
                return false;
            const quint32 key = quint32(m_json.m_items.size());
            if (!parseString() || m_json.m_items[key].escaped || ++members > memberLimit ||
                isRepeatedKey(object, key))
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            return parseValue(depth);
        });
    }

    // Whether the key at index keyIndex was given before in the object.
    bool isRepeatedKey(quint32 object, quint32 keyIndex) const {
        const auto &items = m_json.m_items;
        const Item &key = items[keyIndex];
        for (quint32 i = object + 1; i < keyIndex; i = items[i + 1].next) {
            if (items[i].length == key.length &&
                std::memcmp(m_json.at(items[i]), m_json.at(key), key.length) == 0)
                return true;
        }
        return false;
    }

    // The item holds the characters between the quotes, still escaped.
    bool parseString() {
        ++m_p;
        const quint32 index = add(Type::String);
        bool escaped = false;
        bool ascii = true;
        for (;;) {
            // Most of a document is letters, spaces and punctuation.
            while (m_p != m_end && isPlainTextByte(static_cast<unsigned char>(*m_p)))
                ++m_p;
            if (m_p == m_end)
                return false;
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                break;
            } else if (c == '\\') {
                escaped = true;
                if (m_end - m_p < 2)
                    return false;
                switch (m_p[1]) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    m_p += 2;
                    break;
                case 'u':
                    if (m_end - m_p < 6)
                        return false;
                    for (int i = 2; i < 6; ++i) {
                        if (hexValue(m_p[i]) < 0)
                            return false;
                    }
                    m_p += 6;
                    break;
                default:
                    return false;
                }
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++m_p;
            } else {
                const int n = utf8SequenceLength(reinterpret_cast<const unsigned char *>(m_p),
                                                 reinterpret_cast<const unsigned char *>(m_end));
                if (n == 0)
                    return false;
                ascii = false;
                m_p += n;
            }
        }
        Item &item = m_json.m_items[index];
        item.escaped = escaped;
        item.ascii = ascii;
        item.length = offset() - item.start;
        item.next = index + 1;
        ++m_p; // the closing quote
        return true;
    }

    bool parseNumber() {
        const char *start = m_p;
        bool integer = true;
        bool nonZeroDigit = false;
        if (m_p != m_end && *m_p == '-')
            ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            return false;
        if (*m_p == '0') {
            ++m_p;
        } else {
            nonZeroDigit = true;
            while (m_p != m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p != m_end && *m_p == '.') {
            integer = false;
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p != m_end && isDigit(*m_p))
                nonZeroDigit |= *m_p++ != '0';
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            integer = false;
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p != m_end && isDigit(*m_p))
                ++m_p;
        }
        const quint32 index = add(Type::Integer);
        Item &item = m_json.m_items[index];
        item.start = quint32(start - m_begin);
        item.length = quint32(m_p - start);
        item.next = index + 1;
        if (integer) {
            qint64 value;
            const auto [end, error] = std::from_chars(start, m_p, value);
            if (error == std::errc() && end == m_p)
                return true;
            // Beyond a qint64: Qt holds it as a double, and so does this.
        }
        item.type = Type::Double;
        double value;
        const auto [end, error] = std::from_chars(start, m_p, value);
        // Whether Qt takes a number that rounds to infinity, to zero or
        // below the normal range is left to Qt.
        return error == std::errc() && end == m_p &&
               (std::isnormal(value) || (value == 0 && !nonZeroDigit));
    }

    FlatJson &m_json;
    const char *const m_begin;
    const char *m_p;
    const char *const m_end;
};

std::optional<FlatJson> FlatJson::parseObject(const QByteArray &json) {
    // Offsets are 32-bit.
    if (json.size() >= std::numeric_limits<qint32>::max())
        return std::nullopt;
    FlatJson flat;
    flat.m_bytes = json;
    // About one value in every twenty bytes of a document.
    flat.m_items.reserve(size_t(json.size() / 20 + 8));
    if (!Parser(flat).parseTopObject())
        return std::nullopt;
    return flat;
}

double FlatJson::Value::toDouble() const {
    const Item &i = item();
    const char *text = m_json->at(i);
    if (i.type == Type::Integer) {
        qint64 value = 0;
        std::from_chars(text, text + i.length, value);
        return double(value);
    }
    if (i.type != Type::Double)
        return 0;
    double value = 0;
    std::from_chars(text, text + i.length, value);
    // Qt's parser holds a whole number as an integer, so -0.0 reads as 0.
    return value == 0 ? 0.0 : value;
}

qint64 FlatJson::Value::toInteger(qint64 defaultValue) const {
    const Item &i = item();
    if (i.type == Type::Integer) {
        qint64 value = 0;
        std::from_chars(m_json->at(i), m_json->at(i) + i.length, value);
        return value;
    }
    if (i.type != Type::Double)
        return defaultValue;
    // Whole and within a qint64's range: -2^63 <= d < 2^63.
    const double d = toDouble();
    constexpr double limit = 9223372036854775808.0;
    if (d >= -limit && d < limit && std::trunc(d) == d)
        return qint64(d);
    return defaultValue;
}

std::optional<QByteArrayView> FlatJson::Value::plainAscii() const {
    const Item &i = item();
    if (i.type != Type::String || i.escaped || !i.ascii)
        return std::nullopt;
    return QByteArrayView(m_json->at(i), i.length);
}

QString FlatJson::Value::toString() const {
    const Item &i = item();
    if (i.type != Type::String)
        return {};
    const char *p = m_json->at(i);
    const char *const end = p + i.length;
    // Qt reads a string without escapes as UTF-8 text, which drops a byte
    // order mark at its start, and a string with escapes a character at a
    // time, which keeps every one: so do these.
    if (!i.escaped)
        return i.ascii ? QString::fromLatin1(p, i.length) : QString::fromUtf8(p, i.length);
    // As Qt's parser: every \u escape is one UTF-16 unit, so two escaped
    // halves of a surrogate pair make one character.
    QString text;
    text.reserve(i.length);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    while (p != end) {
        const char *run = p;
        while (p != end && *p != '\\')
            ++p;
        if (p != run)
            text.append(i.ascii ? QString::fromLatin1(run, p - run)
                                : QString(utf8(QByteArrayView(run, p - run))));
        if (p == end)
            break;
        const char escape = p[1];
        p += 2;
        if (escape == 'u') {
            char16_t unit = 0;
            for (int k = 0; k < 4; ++k)
                unit = char16_t(unit * 16 + hexValue(p[k]));
            text.append(QChar(unit));
            p += 4;
        } else {
            text.append(QChar(escapedCharacter(escape)));
        }
    }
    return text;
}

FlatJson::Object FlatJson::Value::toObject() const {
    return Object(m_json, m_index);
}

FlatJson::Array FlatJson::Value::toArray() const {
    return Array(m_json, m_index);
}

std::optional<FlatJson::Value> FlatJson::Object::member(const QString &key) const {
    const auto &items = m_json->m_items;
    const Item &object = items[m_index];
    if (object.type != Type::Object)
        return std::nullopt;
    for (quint32 i = m_index + 1; i < object.next; i = items[i + 1].next) {
        const Item &name = items[i];
        // Compared character by character: a key that starts with a byte
        // order mark is not the key without it.
        const bool same =
            name.ascii
                ? QLatin1String(m_json->at(name), name.length) == key
                : QAnyStringView::compare(QUtf8StringView(m_json->at(name), name.length), key) == 0;
        if (same)
            return Value(m_json, i + 1);
    }
    return std::nullopt;
}

FlatJson::Array::const_iterator FlatJson::Array::begin() const {
    const Item &array = m_json->m_items[m_index];
    return const_iterator(m_json, array.type == Type::Array ? m_index + 1 : array.next);
}

FlatJson::Array::const_iterator FlatJson::Array::end() const {
    return const_iterator(m_json, m_json->m_items[m_index].next);
}

qsizetype FlatJson::Array::size() const {
    qsizetype count = 0;
    for (auto it = begin(); it != end(); ++it)
        ++count;
    return count;
}
