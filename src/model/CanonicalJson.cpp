/*
 * Turns a QJsonValue into bytes by walking it recursively and appending to one buffer. write makes
 * a Writer for a single value and starts it at depth 0; arrays and objects call back into value
 * one level deeper, and the depth serves the indentation alone. A failure starts at a number and
 * travels up as false through the enclosing calls, after which write drops the part already
 * written.
 */
#include "model/CanonicalJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Works on UTF-8 bytes, not characters: each byte of a multi-byte sequence is 0x80 or more, so
// none can be taken for a quote, backslash, slash or control character, and such text goes out
// unescaped.
void writeString(QByteArray &out, const QString &text) {
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    // Nearly every byte goes out as it is: the runs between the few that
    // are escaped are appended whole.
    const char *run = utf8.constData();
    const char *const end = run + utf8.size();
    for (const char *at = run; at != end; ++at) {
        const char c = *at;
        // The cast matters where char is signed: without it a byte such as 0xc3 would be negative,
        // fall below 0x20 and be escaped as a control character.
        if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\' && c != '/')
            continue;
        out.append(run, at - run);
        run = at + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '/':
            out.append("\\/");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            out.append("\\u00");
            out.append(hex[(c >> 4) & 0xf]);
            out.append(hex[c & 0xf]);
        }
    }
    out.append(run, end - run);
    out.append('"');
}

class Writer {
public:
    explicit Writer(CanonicalJson::Layout layout)
        : m_pretty(layout == CanonicalJson::Layout::Pretty) {}

    bool value(const QJsonValue &v, int depth) {
        switch (v.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_out.append("null");
            return true;
        case QJsonValue::Bool:
            m_out.append(v.toBool() ? "true" : "false");
            return true;
        case QJsonValue::Double:
            return number(v);
        case QJsonValue::String:
            writeString(m_out, v.toString());
            return true;
        case QJsonValue::Array:
            return array(v.toArray(), depth);
        case QJsonValue::Object:
            return object(v.toObject(), depth);
        }
        return false;
    }

    QByteArray take() { return std::move(m_out); }

private:
    bool number(const QJsonValue &v) {
        // Integers keep every digit, even beyond a double's precision.
        const qint64 integer = v.toInteger(std::numeric_limits<qint64>::min());
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        // Getting the default back means the value has no exact qint64 form, so 0.5 is written as
        // a double while 3.0 comes out as 3. The smallest qint64 equals that default and takes the
        // double branch too.
        if (integer != std::numeric_limits<qint64>::min() && double(integer) == d)
            m_out.append(QByteArray::number(integer));
        else
            m_out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
        return true;
    }

    void newline(int depth) {
        if (!m_pretty)
            return;
        m_out.append('\n');
        m_out.append(QByteArray(depth * 2, ' '));
    }

    bool array(const QJsonArray &a, int depth) {
        m_out.append('[');
        bool first = true;
        for (const QJsonValue &element : a) {
            if (!first)
                m_out.append(',');
            first = false;
            newline(depth + 1);
            if (!value(element, depth + 1))
                return false;
        }
        // An empty array stays [] in both layouts; otherwise the closing bracket goes back to the
        // indentation of the line that opened it.
        if (!a.isEmpty())
            newline(depth);
        m_out.append(']');
        return true;
    }

    bool object(const QJsonObject &o, int depth) {
        QStringList keys = o.keys();
        // QString compares UTF-16 code units without regard to locale, so Z sorts before a on any
        // machine.
        std::sort(keys.begin(), keys.end());
        m_out.append('{');
        bool first = true;
        for (const QString &key : keys) {
            if (!first)
                m_out.append(',');
            first = false;
            newline(depth + 1);
            writeString(m_out, key);
            m_out.append(m_pretty ? " : " : ":");
            if (!value(o.value(key), depth + 1))
                return false;
        }
        if (!o.isEmpty())
            newline(depth);
        m_out.append('}');
        return true;
    }

    bool m_pretty;
    QByteArray m_out;
};

} // namespace

namespace CanonicalJson {

std::optional<QByteArray> write(const QJsonValue &value, Layout layout) {
    Writer writer(layout);
    if (!writer.value(value, 0))
        return std::nullopt;
    return writer.take();
}

} // namespace CanonicalJson
