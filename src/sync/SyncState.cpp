/*
 * Turns the sync state into compact JSON and back. save encodes the whole state through toJson;
 * load reads the file, has fromJson check it, and starts from a fresh state when the file cannot
 * be read, does not parse or belongs to another environment. A wrong form in a required key
 * rejects the whole state, while a wrong form in the later optional keys costs only that key or
 * entry. The change token is checked when it is set or asked for, not while parsing.
 */
#include "sync/SyncState.h"

#include "platform/clouddb/ChangeToken.h"
#include "platform/files/DurableFile.h"
#include "platform/files/RegularFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

SyncState SyncState::fresh(const QString &environment) {
    SyncState state;
    state.environment = environment;
    return state;
}

// Bytes that ChangeToken cannot read count as no token, though tokenData keeps them and toJson
// still writes them.
std::optional<QByteArray> SyncState::token() const {
    if (tokenData && ChangeToken::fromBytes(*tokenData))
        return tokenData;
    return std::nullopt;
}

// An unreadable token clears the one held before instead of leaving it in place.
void SyncState::setToken(const std::optional<QByteArray> &token) {
    tokenData = token && ChangeToken::fromBytes(*token) ? token : std::nullopt;
}

QByteArray SyncState::toJson() const {
    QJsonObject o;
    if (environment)
        o.insert(QStringLiteral("environment"), *environment);
    o.insert(QStringLiteral("zonesCreated"), zonesCreated);
    // In order: an object keeps its keys sorted, and each key put in out of
    // order moves the ones after it, a third of the time a state of 10,000
    // documents took.
    std::vector<std::pair<QString, QString>> sorted;
    sorted.reserve(hashes.size());
    for (auto it = hashes.cbegin(); it != hashes.cend(); ++it)
        sorted.emplace_back(it.key(), it.value());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QJsonObject h;
    for (const auto &[key, hash] : sorted)
        h.insert(key, hash);
    o.insert(QStringLiteral("hashes"), h);
    // A QSet has no fixed order; sorting makes equal sets give the same text.
    QStringList names(audio.cbegin(), audio.cend());
    names.sort();
    o.insert(QStringLiteral("audio"), QJsonArray::fromStringList(names));
    QJsonObject d;
    for (auto it = deletions.cbegin(); it != deletions.cend(); ++it)
        d.insert(it.key(), QJsonArray::fromStringList(it.value()));
    o.insert(QStringLiteral("deletions"), d);
    if (tokenData)
        o.insert(QStringLiteral("tokenData"), QString::fromLatin1(tokenData->toBase64()));
    if (server)
        o.insert(QStringLiteral("server"), *server);
    // Written as text because a JSON number read as a double is exact only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992. fromJson accepts only the text form.
    if (acknowledged > 0)
        o.insert(QStringLiteral("acknowledged"), QString::number(acknowledged));
    if (!retry.isEmpty()) {
        QStringList r(retry.cbegin(), retry.cend());
        r.sort();
        o.insert(QStringLiteral("retry"), QJsonArray::fromStringList(r));
    }
    if (!tags.isEmpty()) {
        sorted.clear();
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            sorted.emplace_back(it.key(), it.value());
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        QJsonObject t;
        for (const auto &[key, tag] : sorted)
            t.insert(key, tag);
        o.insert(QStringLiteral("tags"), t);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

namespace {

// All or nothing: ["a", 1] gives none rather than ["a"], while [] gives an empty list, which
// callers must tell apart from none.
std::optional<QStringList> texts(const QJsonValue &value) {
    if (!value.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString())
            return std::nullopt;
        out.append(v.toString());
    }
    return out;
}

} // namespace

std::optional<SyncState> SyncState::fromJson(const QByteArray &json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    SyncState state;
    const QJsonValue environment = o.value(QStringLiteral("environment"));
    // A missing or null environment is accepted and left unset, which load treats as "Production";
    // a value of another type rejects the state.
    if (environment.isString())
        state.environment = environment.toString();
    else if (!environment.isUndefined() && !environment.isNull())
        return std::nullopt;

    const QJsonValue zones = o.value(QStringLiteral("zonesCreated"));
    const QJsonValue hashes = o.value(QStringLiteral("hashes"));
    const QJsonValue deletions = o.value(QStringLiteral("deletions"));
    const auto audio = texts(o.value(QStringLiteral("audio")));
    // These four keys are required: a missing one is undefined, fails its type check and rejects
    // the state.
    if (!zones.isBool() || !hashes.isObject() || !deletions.isObject() || !audio)
        return std::nullopt;
    state.zonesCreated = zones.toBool();
    const QJsonObject h = hashes.toObject();
    for (auto it = h.begin(); it != h.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        state.hashes.insert(it.key(), it.value().toString());
    }
    state.audio = QSet<QString>(audio->cbegin(), audio->cend());
    const QJsonObject d = deletions.toObject();
    for (auto it = d.begin(); it != d.end(); ++it) {
        const auto names = texts(it.value());
        if (!names)
            return std::nullopt;
        state.deletions.insert(it.key(), *names);
    }
    const QJsonValue token = o.value(QStringLiteral("tokenData"));
    if (token.isString()) {
        // Without the abort option Qt skips invalid characters, and a damaged token would decode
        // to different bytes instead of being rejected.
        const auto decoded = QByteArray::fromBase64Encoding(
            token.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        state.tokenData = *decoded;
    } else if (!token.isUndefined() && !token.isNull()) {
        return std::nullopt;
    }
    // Keys of our own, optional: an unexpected form is ignored, not fatal.
    const QJsonValue server = o.value(QStringLiteral("server"));
    if (server.isString())
        state.server = server.toString();
    const QJsonValue acknowledged = o.value(QStringLiteral("acknowledged"));
    // toLongLong gives 0 for text that is no number, and max lifts negatives, so both "abc" and
    // "-5" become 0.
    if (acknowledged.isString())
        state.acknowledged = std::max<qint64>(0, acknowledged.toString().toLongLong());
    if (const auto retry = texts(o.value(QStringLiteral("retry"))))
        state.retry = QSet<QString>(retry->cbegin(), retry->cend());
    // toObject gives an empty object for a missing or mistyped value, so the loop then adds
    // nothing; a tag that is not text is skipped alone.
    const QJsonObject t = o.value(QStringLiteral("tags")).toObject();
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it.value().isString())
            state.tags.insert(it.key(), it.value().toString());
    }
    return state;
}

SyncState SyncState::load(const QString &path, const QString &currentEnvironment) {
    // Read through its folder: a link in place of the folder or the file
    // reads as no state.
    const auto bytes = RegularFile::read(path);
    if (!bytes)
        return fresh(currentEnvironment);
    const auto state = fromJson(*bytes);
    // A state without an environment is kept when the current one is "Production" and replaced by
    // a fresh one otherwise.
    if (!state || state->environment.value_or(QStringLiteral("Production")) != currentEnvironment)
        return fresh(currentEnvironment);
    return *state;
}

// Each save encodes everything again, so its cost grows with the size of the state, not with what
// changed.
bool SyncState::save(const QString &path) const {
    return DurableFile::write(path, toJson());
}
