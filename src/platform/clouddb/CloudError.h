#pragma once

#include "platform/async/Failure.h"
#include "platform/clouddb/RecordID.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

// An error of the cloud database. Its codes are those the sync engine was
// designed against (the numbers matter: the engine picks its messages by
// them). A request that fails as a whole throws one; a batch answers per
// item with one per failed item.
class CloudError : public Failure {
public:
    static constexpr QLatin1String Domain{"CloudDatabase"};

    enum Code {
        InternalError = 1,
        PartialFailure = 2,
        NetworkUnavailable = 3,
        NetworkFailure = 4,
        ServiceUnavailable = 6,
        RequestRateLimited = 7,
        NotAuthenticated = 9,
        UnknownItem = 11,
        InvalidArguments = 12,
        ServerRecordChanged = 14,
        AssetFileNotFound = 16,
        ChangeTokenExpired = 21,
        BatchRequestFailed = 22,
        ZoneBusy = 23,
        QuotaExceeded = 25,
        ZoneNotFound = 26,
        UserDeletedZone = 28,
    };

    explicit CloudError(Code code, const QString &detail = QString());

    Code cloudCode() const { return static_cast<Code>(code()); }
    // Seconds to wait before trying again, for a rate-limited request.
    std::optional<int> retryAfter() const { return m_retryAfter; }
    void setRetryAfter(int seconds) { m_retryAfter = seconds; }

    // The setting of the connection service that a failure to connect
    // points at, when one does: where the server is (host and port), the
    // database's name, or what the secure connection asks for.
    enum class Setting { None, Address, Database, TlsMode };
    Setting setting() const { return m_setting; }
    // The setting's value as the connection used it ("db.example.org" and
    // "5432", "quillory", "verify-full"); two values for Address.
    const QStringList &settingValues() const { return m_settingValues; }
    void setSetting(Setting setting, QStringList values) {
        m_setting = setting;
        m_settingValues = std::move(values);
    }

    // The errors per item of a partial failure.
    using ItemErrors = QList<std::pair<RecordID, CloudError>>;
    const ItemErrors &partialErrors() const;
    static CloudError partialFailure(ItemErrors items);

    // A short English text naming the code (for logs and the tool).
    static QString codeName(Code code);

private:
    std::optional<int> m_retryAfter;
    Setting m_setting = Setting::None;
    QStringList m_settingValues;
    std::shared_ptr<const ItemErrors> m_items;
};
