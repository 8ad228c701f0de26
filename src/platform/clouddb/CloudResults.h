#pragma once

#include "platform/clouddb/CloudError.h"
#include "platform/clouddb/CloudRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the cloud database's requests answer.

enum class AccountStatus { Available, NoAccount };

struct AccountInfo {
    AccountStatus status = AccountStatus::NoAccount;
    // Which server and database the account reaches: the same text as long
    // as it is the same database. Empty without an account.
    QString serverIdentity;
};

// How a save treats a record that is already on the server.
enum class SavePolicy {
    // Only when the server's record has the change tag the saved one carries.
    IfServerRecordUnchanged = 0,
    // The given fields replace theirs; other fields stay.
    ChangedKeys = 1,
    // The saved record replaces the server's whatever its version.
    AllKeys = 2,
};

struct SaveResult {
    RecordID id;
    std::optional<CloudRecord> record; // as saved, with its new change tag
    std::optional<CloudError> error;
};

struct DeleteResult {
    RecordID id;
    std::optional<CloudError> error; // none: the record was deleted
};

struct ModifyResults {
    QList<SaveResult> saved;     // one per record to save, in request order
    QList<DeleteResult> deleted; // one per record to delete, in request order
};

struct RecordResult {
    RecordID id;
    std::optional<CloudRecord> record;
    std::optional<CloudError> error;
};

struct ZoneDeletion {
    RecordID id;
    QString type;
};

// One page of a zone's changes, oldest first.
struct ZoneChanges {
    QList<RecordResult> modifications;
    QList<ZoneDeletion> deletions;
    QByteArray token; // where the next page starts
    bool moreComing = false;
};
