#pragma once

#include <QList>
#include <QString>

#include <memory>

// The shape of a record that a request asks the model to generate: the
// type's name and its properties in order, each with a name, a type and an
// optional description for the model. Being data, one layer serves any
// record type.
struct GenerationSchema {
    enum class Type { Text, TextList, Record, RecordList };

    struct Property {
        QString name;
        Type type = Type::Text;
        QString description;                            // empty: none given
        std::shared_ptr<const GenerationSchema> record; // for Record and RecordList
    };

    QString typeName;
    QList<Property> properties;

    // The schema as JSON Schema text, for a prompt that includes it.
    QString promptText() const;
};
