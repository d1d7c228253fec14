// Checks a JSON value against a JSON schema, for the keywords that the
// command's schemas use: type, enum, required, properties,
// additionalProperties (false), items, minLength, maxItems, minimum, pattern.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace JsonSchema
{

// Walks a JSON value and its schema side by side, depth first, and gives the first mismatch as a
// text headed by its path, such as $.results[0].id. violation() settles type and enum first, then
// the keywords for the value's own kind, and calls itself for array items and known members with a
// longer path; a nested mismatch travels up unchanged. An absent keyword sets no limit, so an
// empty schema accepts everything.
inline bool hasType(const QJsonValue &value, const QString &type)
{
    // JSON has one kind of number, so an integer is one that survives the trip through qint64: 2.0
    // passes, 2.5 comes back as 2 and fails.
    if (type == QLatin1String("integer"))
        return value.isDouble() && value.toDouble() == double(qint64(value.toDouble()));
    static const QHash<QString, QJsonValue::Type> types{
        {QStringLiteral("object"), QJsonValue::Object}, {QStringLiteral("array"), QJsonValue::Array},
        {QStringLiteral("string"), QJsonValue::String}, {QStringLiteral("number"), QJsonValue::Double},
        {QStringLiteral("boolean"), QJsonValue::Bool},  {QStringLiteral("null"), QJsonValue::Null}};
    // A type name outside the table becomes Undefined, which no member of a parsed document has,
    // so a misspelt schema refuses the value.
    return types.value(type, QJsonValue::Undefined) == value.type();
}

// What is wrong with the value at `path`; empty when it matches.
inline QString violation(const QJsonValue &value, const QJsonObject &schema, const QString &path = QStringLiteral("$"))
{
    const QJsonValue type = schema.value(u"type");
    if (!type.isUndefined()) {
        // One name is wrapped in an array, so "string" and ["string","null"] take the same path.
        const QJsonArray types = type.isArray() ? type.toArray() : QJsonArray{type};
        if (std::none_of(types.begin(), types.end(), [&](const QJsonValue &t) { return hasType(value, t.toString()); }))
            return path + QStringLiteral(": not of the type ") + QString::fromUtf8(QJsonDocument(types).toJson(QJsonDocument::Compact));
    }
    if (schema.contains(u"enum") && !schema.value(u"enum").toArray().contains(value))
        return path + QStringLiteral(": not among the values allowed");
    if (value.isString()) {
        if (value.toString().size() < schema.value(u"minLength").toInt(0))
            return path + QStringLiteral(": too short");
        // The match is a search, so a pattern for the whole text needs its own ^ and $.
        if (schema.contains(u"pattern") && !QRegularExpression(schema.value(u"pattern").toString()).match(value.toString()).hasMatch())
            return path + QStringLiteral(": does not match its pattern");
    }
    if (value.isDouble() && schema.contains(u"minimum") && value.toDouble() < schema.value(u"minimum").toDouble())
        return path + QStringLiteral(": below the minimum");
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (schema.contains(u"maxItems") && array.size() > schema.value(u"maxItems").toInt())
            return path + QStringLiteral(": too many items");
        // Without items the sub-schema is empty and every element passes.
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (QString wrong = violation(array.at(i), schema.value(u"items").toObject(), path + QStringLiteral("[%1]").arg(i)); !wrong.isEmpty())
                return wrong;
        }
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QJsonObject properties = schema.value(u"properties").toObject();
        for (const QJsonValue &required : schema.value(u"required").toArray()) {
            if (!object.contains(required.toString()))
                return path + QStringLiteral(": lacks ") + required.toString();
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString at = path + u'.' + it.key();
            if (!properties.contains(it.key())) {
                // Only a literal false closes the object; otherwise an unlisted member is skipped
                // unchecked.
                if (schema.value(u"additionalProperties") == QJsonValue(false))
                    return at + QStringLiteral(": not allowed");
                continue;
            }
            if (QString wrong = violation(it.value(), properties.value(it.key()).toObject(), at); !wrong.isEmpty())
                return wrong;
        }
    }
    return QString();
}

} // namespace JsonSchema
