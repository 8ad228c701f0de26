#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// A read-only JSON tree over the bytes of one text, held as one flat list of
// values; a string stays in the bytes until it is asked for. Qt's parser
// builds a container for every object and array and a copy of every string
// before anything reads them, which was half the time of reading a document
// and the larger part of a big library's start-up.
//
// It takes strict JSON whose every value it reads exactly as Qt's parser
// does, and declines the rest (no tree): a key with escapes or given twice, a
// number too large, too small or too fine for a normal double, nesting deeper
// than documents go. Its users then read the text with Qt, so a declined text
// is read, or refused, as before.
//
// Values mirror QJsonValue's accessors, so one reader serves both.
class FlatJson {
    enum class Type : quint8 { Null, False, True, Integer, Double, String, Array, Object };
    struct Item {
        Type type;
        bool escaped; // a string with a backslash in it
        bool ascii;   // a string of ASCII only
        quint32 start = 0;
        quint32 length = 0;
        quint32 next = 0; // the index after this value and everything in it
    };

public:
    class Object;
    class Array;

    class Value {
    public:
        bool isNull() const { return item().type == Type::Null; }
        bool isBool() const { return item().type == Type::False || item().type == Type::True; }
        bool isDouble() const {
            return item().type == Type::Integer || item().type == Type::Double;
        }
        bool isString() const { return item().type == Type::String; }
        bool isArray() const { return item().type == Type::Array; }
        bool isObject() const { return item().type == Type::Object; }

        bool toBool() const { return item().type == Type::True; }
        double toDouble() const;
        // As QJsonValue: the number when it is a whole number a qint64 holds.
        qint64 toInteger(qint64 defaultValue = 0) const;
        QString toString() const;
        // A string's characters as they stand in the bytes, when it is ASCII
        // without escapes; nothing otherwise. Valid while the tree is.
        std::optional<QByteArrayView> plainAscii() const;
        Object toObject() const;
        Array toArray() const;

    private:
        friend class FlatJson;
        Value(const FlatJson *json, quint32 index) : m_json(json), m_index(index) {}
        const Item &item() const { return m_json->m_items[m_index]; }
        const FlatJson *m_json;
        quint32 m_index;
    };

    class Object {
    public:
        // The member named key; nothing when there is none (or this is not
        // an object).
        std::optional<Value> member(const QString &key) const;

    private:
        friend class Value;
        friend class FlatJson;
        Object(const FlatJson *json, quint32 index) : m_json(json), m_index(index) {}
        const FlatJson *m_json;
        quint32 m_index;
    };

    class Array {
    public:
        class const_iterator {
        public:
            Value operator*() const { return Value(m_json, m_index); }
            const_iterator &operator++() {
                m_index = m_json->m_items[m_index].next;
                return *this;
            }
            bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

        private:
            friend class Array;
            const_iterator(const FlatJson *json, quint32 index) : m_json(json), m_index(index) {}
            const FlatJson *m_json;
            quint32 m_index;
        };
        const_iterator begin() const;
        const_iterator end() const;
        // Counted by walking the array.
        qsizetype size() const;

    private:
        friend class Value;
        Array(const FlatJson *json, quint32 index) : m_json(json), m_index(index) {}
        const FlatJson *m_json;
        quint32 m_index;
    };

    // The tree of a JSON object; nothing where it is not strict JSON, or is
    // JSON this reader leaves to Qt's.
    static std::optional<FlatJson> parseObject(const QByteArray &json);

    Object root() const { return Object(this, 0); }

private:
    class Parser;
    const char *at(const Item &item) const { return m_bytes.constData() + item.start; }

    QByteArray m_bytes;
    std::vector<Item> m_items;
};
