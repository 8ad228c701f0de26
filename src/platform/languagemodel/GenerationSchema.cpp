/*
 * Turns a record description into compact JSON Schema text, descending into nested records by
 * recursion. The nesting must therefore be finite: a record that contained itself would never end.
 */
#include "platform/languagemodel/GenerationSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject schemaObject(const GenerationSchema &schema) {
    QJsonObject properties;
    // QJsonObject keeps its keys sorted, so the declared order would be lost; this array carries
    // it. Properties named "b" then "a" are stored as a, b but listed here as b, a.
    QJsonArray order;
    QJsonArray required;
    for (const GenerationSchema::Property &p : schema.properties) {
        QJsonObject property;
        switch (p.type) {
        case GenerationSchema::Type::Text:
            property[QStringLiteral("type")] = QStringLiteral("string");
            break;
        case GenerationSchema::Type::TextList:
            property[QStringLiteral("type")] = QStringLiteral("array");
            property[QStringLiteral("items")] =
                QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}};
            break;
        case GenerationSchema::Type::Record:
            // A missing record gives an empty object, which in JSON Schema accepts any value.
            property = p.record ? schemaObject(*p.record) : QJsonObject{};
            break;
        case GenerationSchema::Type::RecordList:
            property[QStringLiteral("type")] = QStringLiteral("array");
            property[QStringLiteral("items")] = p.record ? schemaObject(*p.record) : QJsonObject{};
            break;
        }
        // Added after the switch, because the Record case replaces the whole object and would
        // discard a description set earlier.
        if (!p.description.isEmpty())
            property[QStringLiteral("description")] = p.description;
        properties[p.name] = property;
        order.append(p.name);
        required.append(p.name);
    }
    return {{QStringLiteral("title"), schema.typeName},
            {QStringLiteral("type"), QStringLiteral("object")},
            {QStringLiteral("properties"), properties},
            {QStringLiteral("x-order"), order},
            {QStringLiteral("required"), required}};
}

} // namespace

QString GenerationSchema::promptText() const {
    return QString::fromUtf8(QJsonDocument(schemaObject(*this)).toJson(QJsonDocument::Compact));
}
