/*
 * Turns the feed's JSON into a checked UpdateFeed, back into JSON, and into the item shown to the
 * user. Parsing is all or nothing: one bad field rejects the whole feed, so what it returns has a
 * version, an https address, a length above zero and a decoded signature. The signature is only
 * decoded here, not compared with an archive.
 */
#include "platform/updates/UpdateFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    UpdateFeed feed;
    feed.version = o.value(QStringLiteral("version")).toString();
    // A missing field or one that is not a number becomes -1, which the range checks below turn
    // away.
    const double build = o.value(QStringLiteral("build")).toDouble(-1);
    const double length = o.value(QStringLiteral("length")).toDouble(-1);
    feed.archive = QUrl(o.value(QStringLiteral("archive")).toString(), QUrl::StrictMode);
    // With this option a single bad character gives an empty array instead of a partly decoded
    // signature, and the check for an empty one then rejects the feed.
    feed.signature =
        QByteArray::fromBase64(o.value(QStringLiteral("signature")).toString().toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors);
    // The round trip through quint64 refuses fractions: 42.5 becomes 42, which differs. A build of
    // 0 passes, a length of 0 does not.
    if (feed.version.isEmpty() || build < 0 || build != double(quint64(build)) || length <= 0 ||
        length != double(quint64(length)) || !feed.archive.isValid() ||
        feed.archive.scheme() != QLatin1String("https") || feed.signature.isEmpty())
        return std::nullopt;
    feed.build = quint64(build);
    feed.length = quint64(length);
    // The notes may be left out, but a null or a plain string in their place rejects the feed.
    const QJsonValue notes = o.value(QStringLiteral("notes"));
    if (!notes.isUndefined() && !notes.isArray())
        return std::nullopt;
    for (const QJsonValue &line : notes.toArray()) {
        if (!line.isString())
            return std::nullopt;
        feed.notes.append(line.toString());
    }
    return feed;
}

QByteArray UpdateFeed::toJson() const {
    QJsonArray lines;
    for (const QString &line : notes)
        lines.append(line);
    // Numbers go out as doubles, so build and length are exact up to 2^53.
    return QJsonDocument(
               QJsonObject{{QStringLiteral("version"), version},
                           {QStringLiteral("build"), double(build)},
                           {QStringLiteral("archive"), archive.toString()},
                           {QStringLiteral("length"), double(length)},
                           {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())},
                           {QStringLiteral("notes"), lines}})
        .toJson(QJsonDocument::Compact);
}

UpdateItem UpdateFeed::item() const {
    UpdateItem offered{version, build, std::nullopt};
    // Without notes the description stays unset rather than an empty list. Each line is escaped,
    // so "a < b" shows as text and cannot add markup.
    if (!notes.isEmpty()) {
        QString html = QStringLiteral("<ul>");
        for (const QString &line : notes)
            html += QStringLiteral("<li>") + line.toHtmlEscaped() + QStringLiteral("</li>");
        offered.itemDescription = html + QStringLiteral("</ul>");
    }
    return offered;
}
