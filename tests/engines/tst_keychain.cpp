#include "SecretService.h"
#include "TestMain.h"
#include "engines/Keychain.h"

#undef signals
#include <libsecret/secret.h>

namespace {

const QString claude = QString::fromLatin1(Keychain::claudeAccount);

// The same items as the app's, reached directly to set up odd cases and to
// count what is stored.
const SecretSchema *schema() {
    static const SecretSchema s = {"local.veltrane.quillory.Password",
                                   SECRET_SCHEMA_DONT_MATCH_NAME,
                                   {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

// The labels of the items stored for account, as keyring managers show
// them; none when the search failed.
std::optional<QStringList> labels(const QString &account) {
    GError *error = nullptr;
    GList *items = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error,
                                               "service", "local.veltrane.quillory", "account",
                                               account.toUtf8().constData(), nullptr);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    QStringList found;
    for (GList *item = items; item; item = item->next) {
        gchar *label = secret_retrievable_get_label(SECRET_RETRIEVABLE(item->data));
        found.append(QString::fromUtf8(label));
        g_free(label);
    }
    g_list_free_full(items, g_object_unref);
    return found;
}

int itemCount(const QString &account) {
    const std::optional<QStringList> found = labels(account);
    return found ? int(found->size()) : -1;
}

bool storeRaw(const QString &account, const QByteArray &bytes, const char *label = "test") {
    SecretValue *value = secret_value_new(bytes.constData(), bytes.size(), "text/plain");
    const gboolean ok = secret_password_store_binary_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label, value, nullptr, nullptr, "service",
        "local.veltrane.quillory", "account", account.toUtf8().constData(), nullptr);
    secret_value_unref(value);
    return ok;
}

} // namespace

class TestKeychain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QUILLORY_REQUIRE_SECRET_SERVICE(); }
    void init() {
        QVERIFY(Keychain::save(claude, QString()));
        QVERIFY(Keychain::save(QStringLiteral("other"), QString()));
    }

    void savedTextReadsBackUnchanged_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << QStringLiteral("sk-ant-api03-abcDEF_123");
        QTest::newRow("spaces inside and around") << QStringLiteral("  sk ant  key \n");
        QTest::newRow("non-Latin") << QStringLiteral("ключ-🔑-鍵");
    }
    void savedTextReadsBackUnchanged() {
        QFETCH(QString, key);
        QString failure;
        QVERIFY(Keychain::save(claude, key, &failure));
        QVERIFY(failure.isEmpty());
        QCOMPARE(Keychain::read(claude), key);
        QVERIFY(Keychain::hasClaudeKey());
        QCOMPARE(itemCount(claude), 1);
    }

    void savingTwiceLeavesOneItemWithTheSecondValue() {
        QVERIFY(Keychain::save(claude, QStringLiteral("first")));
        QVERIFY(Keychain::save(claude, QStringLiteral("second")));
        QCOMPARE(itemCount(claude), 1);
        QCOMPARE(Keychain::read(claude), QStringLiteral("second"));
    }

    void savingEmptyTextRemovesTheItem() {
        QVERIFY(Keychain::save(claude, QStringLiteral("sk-gone")));
        QVERIFY(Keychain::save(claude, QString()));
        QCOMPARE(itemCount(claude), 0);
        QCOMPARE(Keychain::read(claude), std::nullopt);
        QVERIFY(!Keychain::hasClaudeKey());
        // Removing what is not there is no failure.
        QVERIFY(Keychain::save(claude, QString()));
    }

    void itemWithEmptyDataReadsAsNoneButExists() {
        QVERIFY(storeRaw(claude, QByteArray()));
        QCOMPARE(Keychain::read(claude), std::nullopt);
        QVERIFY(Keychain::hasClaudeKey());
    }

    void invalidUtf8BecomesReplacementCharacters() {
        QVERIFY(storeRaw(claude, QByteArray("sk-\xff\xfe-x")));
        QCOMPARE(Keychain::read(claude), QStringLiteral("sk-\uFFFD\uFFFD-x"));
    }

    void accountsAreSeparate() {
        QVERIFY(Keychain::save(QStringLiteral("other"), QStringLiteral("elsewhere")));
        QVERIFY(!Keychain::hasClaudeKey());
        QCOMPARE(Keychain::read(claude), std::nullopt);
        QVERIFY(Keychain::save(claude, QStringLiteral("mine")));
        QCOMPARE(Keychain::read(QStringLiteral("other")), QStringLiteral("elsewhere"));
        QCOMPARE(Keychain::read(claude), QStringLiteral("mine"));
    }

    void savedItemCarriesAReadableLabel_data() {
        QTest::addColumn<bool>("later");
        QTest::newRow("save") << false;
        QTest::newRow("saveLater") << true;
    }
    void savedItemCarriesAReadableLabel() {
        QFETCH(bool, later);
        // An item saved before labels were readable carried the service name.
        QVERIFY(storeRaw(claude, "sk-old", "local.veltrane.quillory"));
        QCOMPARE(Keychain::read(claude), QStringLiteral("sk-old"));
        QVERIFY(Keychain::hasClaudeKey());

        if (later)
            QVERIFY(QCoro::waitFor(Keychain::saveLater(claude, QStringLiteral("sk-new"))).ok);
        else
            QVERIFY(Keychain::save(claude, QStringLiteral("sk-new")));
        QCOMPARE(labels(claude).value_or(QStringList()),
                 QStringList{QStringLiteral("Quillory Claude API key")});
        QCOMPARE(Keychain::read(claude), QStringLiteral("sk-new"));
    }

    void cleanupTestCase() {
        Keychain::save(claude, QString());
        Keychain::save(QStringLiteral("other"), QString());
    }
};

QUILLORY_TEST_MAIN(TestKeychain)
#include "tst_keychain.moc"
