/*
 * Feeds the pieces of the cloud layer that need no connection with literal texts, state codes,
 * JSON and folders, and checks the values that come back. Several tests come in pairs: the
 * function ending in _data fills a table, and Qt runs its partner once per row, where QFETCH reads
 * the columns by name. Expected enum values travel through the tables as plain ints. The
 * environment belongs to the whole process, so the tests that rely on its variables set or clear
 * them before they ask for an answer.
 */
#include "CloudDbServer.h"
#include "FileContents.h"
#include "TestMain.h"
#include "platform/clouddb/ChangeToken.h"
#include "platform/clouddb/CloudAccount.h"
#include "platform/clouddb/CloudRecord.h"
#include "platform/clouddb/PgErrors.h"
#include "platform/clouddb/PrivateFolder.h"

#include <QJsonDocument>

#include <unistd.h>

// The cloud layer's pieces that need no server: the account's service
// lookup, error reading, change tokens, stored fields, private folders.
class TestCloudParts : public QObject {
    Q_OBJECT
private slots:
    // Each row holds a service file's text, whether the wanted group is in it, and the group's
    // settings flattened to "key:value" parts joined by "|".
    void serviceFileGroups_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("settings");
        QTest::newRow("absent") << QByteArray("[other]\nhost=a\n") << false << "";
        // Blanks around a key and its value are dropped, so "  host = db.example" gives
        // host:db.example. The line splits at the first "=" alone, so "password=a=b" keeps "a=b"
        // as the value. The next group header ends the group, which is why user=z is not expected.
        QTest::newRow("found among others")
            << QByteArray("# comment\n[other]\nhost=a\n\n[quillory]\n  host = db.example\n"
                          "port=5433\n# note\npassword=a=b\n[later]\nuser=z\n")
            << true << "host:db.example|port:5433|password:a=b";
        // A group without settings is still found and gives an empty list, while an absent group
        // gives no list at all.
        QTest::newRow("empty group") << QByteArray("[quillory]\n") << true << "";
        // The first group with the name wins: the second neither replaces host=a nor adds a second
        // host.
        QTest::newRow("first of two groups")
            << QByteArray("[quillory]\nhost=a\n[quillory]\nhost=b\n") << true << "host:a";
    }
    void serviceFileGroups() {
        QFETCH(QByteArray, text);
        QFETCH(bool, found);
        QFETCH(QString, settings);
        const auto parsed = CloudAccount::parseService(text, QStringLiteral("quillory"));
        QCOMPARE(bool(parsed), found);
        // An absent group leaves nothing to dereference below, so such a row ends here.
        if (!parsed)
            return;
        // Joining the pairs in their parsed order lets one comparison catch a missing, extra or
        // reordered setting.
        QStringList flat;
        for (const auto &[key, value] : *parsed)
            flat.append(key + QLatin1Char(':') + value);
        QCOMPARE(flat.join(QLatin1Char('|')), settings);
    }

    // libpq reads a connection string as keyword='value' pairs, in which a quote or a backslash
    // inside a value must have a backslash before it. Without that, the quote in "it's" would end
    // the password early.
    void connectionStringQuotesValues() {
        const QByteArray s = CloudAccount::connectionString(
            {{QStringLiteral("host"), QStringLiteral("h")},
             {QStringLiteral("password"), QStringLiteral("it's a \\ secret")},
             {QStringLiteral("connect_timeout"), QStringLiteral("3")}});
        QCOMPARE(s, QByteArray("host='h' password='it\\'s a \\\\ secret' connect_timeout='3' "
                               "application_name='Quillory'"));
    }

    // Two service files take part: the one PGSERVICEFILE names, and pg_service.conf in the folder
    // PGSYSCONFDIR names. The test first lets the system file answer, then gives the user's file
    // the same group and expects that one to win.
    void userServiceFileComesFirst() {
        QTemporaryDir dir;
        const QString user = dir.filePath(QStringLiteral("user.conf"));
        const QString sys = dir.filePath(QStringLiteral("sys"));
        QDir().mkpath(sys);
        QFile u(user);
        u.open(QIODevice::WriteOnly);
        // The user's file exists but lacks the wanted group, so the lookup has to go on to the
        // system file and not stop at the first file it can open.
        u.write("[elsewhere]\nhost=u\n");
        u.close();
        QFile s(sys + QStringLiteral("/pg_service.conf"));
        s.open(QIODevice::WriteOnly);
        s.write("[quillory]\nhost=system\n");
        s.close();
        qputenv("PGSERVICEFILE", user.toLocal8Bit());
        qputenv("PGSYSCONFDIR", sys.toLocal8Bit());
        CloudAccount account;
        // The pair at index 0 is the group's sole setting, host, so its value tells which of the
        // two files answered.
        QCOMPARE(account.settings()->value(0).second, QStringLiteral("system"));
        // The same account is asked again after the rewrite, so an answer kept from the first call
        // would fail the next check. The system file still has its group, which makes this a test
        // of precedence.
        u.open(QIODevice::WriteOnly | QIODevice::Truncate);
        u.write("[quillory]\nhost=user\n");
        u.close();
        QCOMPARE(account.settings()->value(0).second, QStringLiteral("user"));
        // Left set, these would point later tests in this process at files that vanish with the
        // temporary folder.
        qunsetenv("PGSERVICEFILE");
        qunsetenv("PGSYSCONFDIR");
    }

    // Read with a service that sets host, port, dbname and sslmode: a
    // failure that one of them decides names it with its value.
    void connectFailuresRead_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("neededPassword");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("setting");
        QTest::addColumn<QStringList>("values");
        const int none = int(CloudError::Setting::None);
        const int address = int(CloudError::Setting::Address);
        const int database = int(CloudError::Setting::Database);
        const int tls = int(CloudError::Setting::TlsMode);
        const QStringList where{QStringLiteral("db.example.org"), QStringLiteral("6543")};
        QTest::newRow("refused") << "connection to server at \"127.0.0.1\", port 1 failed: "
                                    "Connection refused\n\tIs the server running on that host?"
                                 << false << int(CloudError::NetworkUnavailable) << address
                                 << where;
        // A missing socket file reads like a refused connection: the address settings lead to a
        // place where no server answers.
        QTest::newRow("no socket")
            << "connection to server on socket \"/x/.s.PGSQL.5432\" failed: "
               "No such file or directory"
            << false << int(CloudError::NetworkUnavailable) << address << where;
        QTest::newRow("unknown host")
            << "could not translate host name \"db.invalid\" to address: Name or service not known"
            << false << int(CloudError::NetworkUnavailable) << address << where;
        QTest::newRow("timeout") << "timeout expired" << false
                                 << int(CloudError::NetworkUnavailable) << none << QStringList();
        // This text opens like the refused one but names no setting, so the cause after "failed:"
        // has to decide, not the opening words.
        QTest::newRow("no route") << "connection to server at \"10.1.1.1\", port 5432 failed: "
                                     "No route to host"
                                  << false << int(CloudError::NetworkUnavailable) << none
                                  << QStringList();
        QTest::newRow("bad password")
            << "connection to server at \"h\" failed: FATAL:  password "
               "authentication failed for user \"a\""
            << false << int(CloudError::NotAuthenticated) << none << QStringList();
        // The one row where the flag is true; a wrong password, above, gives the same code with
        // the flag false.
        QTest::newRow("password missing")
            << "fe_sendauth: no password supplied" << true << int(CloudError::NotAuthenticated)
            << none << QStringList();
        QTest::newRow("not allowed in")
            << "FATAL:  no pg_hba.conf entry for host \"1.2.3.4\"" << false
            << int(CloudError::NotAuthenticated) << none << QStringList();
        // The word "certificate" must not lead to the TLS setting here: the server turned down the
        // login, so the result is NotAuthenticated with no setting named.
        QTest::newRow("certificate login refused")
            << "FATAL:  certificate authentication failed for user \"a\"" << false
            << int(CloudError::NotAuthenticated) << none << QStringList();
        QTest::newRow("no database") << "FATAL:  database \"notes\" does not exist" << false
                                     << int(CloudError::ServiceUnavailable) << database
                                     << QStringList{QStringLiteral("notes")};
        QTest::newRow("server without TLS") << "server does not support SSL, but SSL was required"
                                            << false << int(CloudError::NetworkUnavailable) << tls
                                            << QStringList{QStringLiteral("verify-full")};
        // This text also says "does not exist", as the missing database's does, so those words
        // alone cannot select the Database setting.
        QTest::newRow("no root certificate")
            << "root certificate file \"/root/.postgresql/root.crt\" does not exist\nEither "
               "provide the file or change sslmode to disable server certificate verification."
            << false << int(CloudError::NetworkUnavailable) << tls
            << QStringList{QStringLiteral("verify-full")};
        // Although the text speaks of a host name that does not match, sslmode is the setting
        // expected, with its value verify-full.
        QTest::newRow("wrong certificate")
            << "server certificate for \"other.example.org\" does not match host name "
               "\"db.example.org\""
            << false << int(CloudError::NetworkUnavailable) << tls
            << QStringList{QStringLiteral("verify-full")};
        // A connection that drops during the TLS exchange is a plain network failure. Mentioning
        // SSL is not enough to blame sslmode.
        QTest::newRow("lost during the handshake")
            << "SSL SYSCALL error: EOF detected" << false << int(CloudError::NetworkUnavailable)
            << none << QStringList();
        // The code is the same as for a missing database, but no setting is named, because none of
        // them decides whether the server has finished starting.
        QTest::newRow("starting") << "FATAL:  the database system is starting up" << false
                                  << int(CloudError::ServiceUnavailable) << none << QStringList();
        QTest::newRow("full") << "FATAL:  too many connections for role \"a\"" << false
                              << int(CloudError::RequestRateLimited) << none << QStringList();
    }
    void connectFailuresRead() {
        QFETCH(QString, message);
        QFETCH(bool, neededPassword);
        QFETCH(int, code);
        QFETCH(int, setting);
        QFETCH(QStringList, values);
        const CloudAccount::Settings service{
            {QStringLiteral("host"), QStringLiteral("db.example.org")},
            {QStringLiteral("port"), QStringLiteral("6543")},
            {QStringLiteral("dbname"), QStringLiteral("notes")},
            {QStringLiteral("sslmode"), QStringLiteral("verify-full")}};
        const CloudError error = PgErrors::connectFailure(message, neededPassword, service);
        QCOMPARE(int(error.cloudCode()), code);
        // Comparing the two truth values checks both directions: a rate-limited error must carry a
        // retry delay, and an error with another code must not.
        QCOMPARE(error.retryAfter().has_value(), code == CloudError::RequestRateLimited);
        QCOMPARE(int(error.setting()), setting);
        QCOMPARE(error.settingValues(), values);
    }

    // Without a value in the service, the one libpq would use.
    void unsetSettingsNameLibpqsDefaults() {
        // libpq takes its defaults from these variables, so a value in the environment of the
        // machine running the test would replace the built-in ones expected below.
        for (const char *variable : {"PGHOST", "PGHOSTADDR", "PGPORT", "PGDATABASE"})
            qunsetenv(variable);
        const CloudError refused = PgErrors::connectFailure(
            QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: Connection "
                           "refused"),
            false, {{QStringLiteral("user"), QStringLiteral("alice")}});
        QCOMPARE(refused.settingValues(),
                 (QStringList{QStringLiteral("localhost"), QStringLiteral("5432")}));
        // Without a dbname, libpq uses the user name as the database name, so that is the value
        // expected here.
        const CloudError missing =
            PgErrors::connectFailure(QStringLiteral("FATAL:  database \"alice\" does not exist"),
                                     false, {{QStringLiteral("user"), QStringLiteral("alice")}});
        QCOMPARE(missing.settingValues(), QStringList{QStringLiteral("alice")});
    }

    void statementFailuresRead_data() {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<int>("code");
        // No state code came with this failure, so the broken connection alone makes it a network
        // failure.
        QTest::newRow("lost") << QByteArray() << true << int(CloudError::NetworkFailure);
        QTest::newRow("08006") << QByteArray("08006") << false << int(CloudError::NetworkFailure);
        // The connection is broken here too, as in the "lost" row, but a known state takes
        // precedence: the result is ServiceUnavailable, not NetworkFailure.
        QTest::newRow("shutdown") << QByteArray("57P01") << true
                                  << int(CloudError::ServiceUnavailable);
        QTest::newRow("quota") << QByteArray("53400") << false << int(CloudError::QuotaExceeded);
        QTest::newRow("lock") << QByteArray("55P03") << false << int(CloudError::ZoneBusy);
        QTest::newRow("not a user")
            << QByteArray("42501") << false << int(CloudError::NotAuthenticated);
        QTest::newRow("no schema")
            << QByteArray("3F000") << false << int(CloudError::ServiceUnavailable);
        // A state without a meaning of its own for the cloud layer ends as InternalError while the
        // connection is intact.
        QTest::newRow("other") << QByteArray("22P02") << false << int(CloudError::InternalError);
    }
    void statementFailuresRead() {
        QFETCH(QByteArray, state);
        QFETCH(bool, broken);
        QFETCH(int, code);
        // The message is the same "m" for each row, so the code can depend on nothing but the
        // state and the broken flag.
        QCOMPARE(int(PgErrors::statementFailure(state, QStringLiteral("m"), broken).cloudCode()),
                 code);
    }

    void changeTokens_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("made") << ChangeToken{3, 1234}.toBytes() << true;
        QTest::newRow("foreign") << QByteArray("bplist00...") << false;
        // An incarnation of 0 is refused even though the text is otherwise well formed.
        QTest::newRow("no incarnation") << QByteArray("quillory-change-token/1:0:5") << false;
        QTest::newRow("negative") << QByteArray("quillory-change-token/1:2:-5") << false;
        // A further field makes the token invalid; it is not cut off and ignored.
        QTest::newRow("extra") << QByteArray("quillory-change-token/1:2:5:6") << false;
    }
    void changeTokens() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const auto token = ChangeToken::fromBytes(bytes);
        QCOMPARE(bool(token), valid);
        // A token that was accepted must write back exactly the bytes it was read from, so reading
        // loses nothing.
        if (token)
            QCOMPARE(token->toBytes(), bytes);
    }

    void storedFieldsRoundTrip() {
        // The time has a millisecond part, .345, so a format that stores whole seconds would fail
        // the comparison below.
        const QDateTime when =
            QDateTime::fromString(QStringLiteral("2025-03-07T10:11:12.345Z"), Qt::ISODateWithMs);
        const QMap<QString, CloudFields::StoredValue> fields{
            {QStringLiteral("s"), QStringLiteral("text")},
            {QStringLiteral("i"), qint64(9007199254740993)}, // beyond a double's integers
            {QStringLiteral("d"), 1.5},
            {QStringLiteral("t"), when},
            {QStringLiteral("a"), CloudFields::StoredAsset{12, 34}}};
        const QJsonObject json = CloudFields::toJson(fields);
        // Going through JSON text, not just the object in memory, shows whether the numbers
        // survive being printed and parsed.
        const auto back =
            CloudFields::fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object());
        QVERIFY(back);
        // The number is 2^53 + 1; passed through a double it would come back as 9007199254740992.
        // std::get throws when the variant holds another type, so the kind of the value is checked
        // along with it.
        QCOMPARE(std::get<qint64>(back->value(QStringLiteral("i"))), qint64(9007199254740993));
        QCOMPARE(std::get<QDateTime>(back->value(QStringLiteral("t"))), when);
        QCOMPARE(std::get<CloudFields::StoredAsset>(back->value(QStringLiteral("a"))).size, 34);
        // One field of an unknown kind makes the whole read fail, so a caller never gets a map
        // with that field silently left out.
        QVERIFY(!CloudFields::fromJson(
            QJsonObject{{QStringLiteral("x"), QJsonObject{{QStringLiteral("blob"), 1}}}}));
        // A bare value that does not say its kind is refused as well, even where the number itself
        // could be read.
        QVERIFY(!CloudFields::fromJson(QJsonObject{{QStringLiteral("x"), 5}}));
    }

    // A link is planted at each level in turn: the root folder, the named folder inside it, then a
    // file in that. Each level must be refused while its link stands and work once the name is
    // free or plain.
    void privateFolderRefusesLinksAndOthersFolders() {
        QTemporaryDir runtime;
        usePrivateRuntimeDir(runtime);
        QTemporaryDir elsewhere;
        // A link planted where the folder goes is not followed.
        QVERIFY(QFile::link(elsewhere.path(), runtime.filePath(QStringLiteral("quillory"))));
        // The link leads to a real folder, so a test that follows links would accept it. The link
        // itself has to be noticed.
        QVERIFY(!PrivateFolder::root());
        // This removes the link and not the folder behind it, which frees the name for the next
        // call to create the real folder.
        QFile::remove(runtime.filePath(QStringLiteral("quillory")));

        const auto root = PrivateFolder::root();
        QVERIFY(root);
        // Qt's permission flags are hexadecimal digits, not an octal mode: 0x0070 covers the group
        // and 0x0007 everybody else, so both must have no access.
        QCOMPARE(QFileInfo(*root).permissions() & 0x0077, 0);
        QVERIFY(QFile::link(elsewhere.path(), *root + QStringLiteral("/MindMapSync")));
        QVERIFY(!PrivateFolder::named(QStringLiteral("MindMapSync")));
        QFile::remove(*root + QStringLiteral("/MindMapSync"));
        const auto upload = PrivateFolder::named(QStringLiteral("MindMapSync"));
        QVERIFY(upload);

        // A file write does not go through a link to somewhere else.
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        // The link's target does not exist yet. An ordinary open for writing would follow the link
        // and create it, which is what the check for the target below would show.
        QVERIFY(QFile::link(target, *upload + QStringLiteral("/doc.json")));
        QVERIFY(!PrivateFolder::writeFile(*upload + QStringLiteral("/doc.json"), "data"));
        QVERIFY(!QFile::exists(target));
        QVERIFY(PrivateFolder::writeFile(*upload + QStringLiteral("/plain.json"), "data"));
        // Writing over a plain file is allowed. The new text is one byte shorter than "data", so a
        // write that failed to cut the old content would leave "newa".
        QVERIFY(PrivateFolder::writeFile(*upload + QStringLiteral("/plain.json"), "new"));
        QCOMPARE(contents(*upload + QStringLiteral("/plain.json")), QByteArray("new"));

        // Without a runtime folder, the cache folder serves.
        qunsetenv("XDG_RUNTIME_DIR");
        // The folder has to be worked out afresh on each call; an answer remembered from above
        // would still lie in the runtime folder.
        const auto fallback = PrivateFolder::root();
        QVERIFY(fallback);
        QVERIFY(fallback->startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    }
};

QUILLORY_TEST_MAIN(TestCloudParts)
#include "tst_cloudparts.moc"
