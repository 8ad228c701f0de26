#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What the sync engine remembers between passes and launches: whether the
// zones exist, the version of each document known to be the same here and
// in the cloud, the audio files the cloud holds, the remote deletions still
// to send and where the last pull stopped. Kept in "Sync/state.json" of the
// data folder.
struct SyncState {
    std::optional<QString> environment;
    bool zonesCreated = false;
    // Document id text -> content hash of the version both sides hold.
    QHash<QString, QString> hashes;
    // Names of audio files known to be in the "Audio" zone.
    QSet<QString> audio;
    // Document id text -> audio names of its recordings, to delete remotely.
    QMap<QString, QStringList> deletions;
    // The change token of the "Maps" zone where the last pull stopped.
    std::optional<QByteArray> tokenData;
    // The server and database this state was made against (its identity as
    // the database reports it); a state of another server is another
    // environment's.
    std::optional<QString> server;
    // The highest change number the server has shown or confirmed to this
    // state (0: none yet). A server whose latest change is lower has lost
    // what it confirmed.
    qint64 acknowledged = 0;
    // Documents that arrived but could not be applied: fetched again by
    // name at the next pass, since the change token has moved past them.
    QSet<QString> retry;
    // Document id text -> the change tag of its record as this device last
    // saved or received it: the server must hold that version or a later
    // one, or it lost it.
    QHash<QString, QString> tags;

    static SyncState fresh(const QString &environment);

    // The change token, when tokenData holds one.
    std::optional<QByteArray> token() const;
    void setToken(const std::optional<QByteArray> &token);

    // Compact JSON with the keys "environment", "zonesCreated", "hashes",
    // "audio", "deletions", "tokenData" (Base64), and "server",
    // "acknowledged" (decimal text), "retry" and "tags" when set.
    QByteArray toJson() const;
    // Nothing when a required key is missing or of the wrong type.
    static std::optional<SyncState> fromJson(const QByteArray &json);

    // The state in the file, or a fresh one when the file is unreadable,
    // not a state, or of another environment ("Production" when it names
    // none).
    static SyncState load(const QString &path, const QString &currentEnvironment);
    // Writes durably; false on failure.
    bool save(const QString &path) const;

    friend bool operator==(const SyncState &, const SyncState &) = default;
};
