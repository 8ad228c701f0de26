/*
 * Runs the tool's key verb with a secret service and again with no session bus in reach, and
 * checks that the key is stored in the keyring or not at all. The tests share one keyring, so each
 * of the first two removes the key before it ends. After a key is set, filesHolding() searches the
 * test's home for its text, and the output is searched as well, since the tool may show only the
 * key's beginning.
 */
#include "SecretService.h"
#include "TestMain.h"
#include "ToolRun.h"

#include <QDirIterator>
#include <QTemporaryDir>

namespace {

using Run = ToolRun;

Run tool(const QStringList &args,
         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
         const QByteArray &input = QByteArray()) {
    return runTool(args, env, input);
}

// Every file under the test's private home (data, config and cache folders)
// that holds text.
QStringList filesHolding(const QString &root, const QByteArray &text) {
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Files that cannot be opened are passed over without a report.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

} // namespace

class TestKeyVerb : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this first; a skip or failure here keeps the tests below from running.
    void initTestCase() { QUILLORY_REQUIRE_SECRET_SERVICE(); }

    void setGetClear() {
        Run run =
            tool({QStringLiteral("key"), QStringLiteral("set"), QStringLiteral("sk-test-123")});
        QCOMPARE(run.status, 0);
        QVERIFY(!run.out.contains(QStringLiteral("sk-test-123")) &&
                !run.err.contains(QStringLiteral("sk-test-123")));

        run = tool({QStringLiteral("key"), QStringLiteral("get")});
        QCOMPARE(run.status, 0);
        // Seven characters are shown: sk-test out of sk-test-123.
        QCOMPARE(run.out, QStringLiteral("saved sk-test\n"));

        // The key is in the keyring only: not in the data or config folders.
        const QString home =
            qEnvironmentVariable("XDG_CONFIG_HOME").section(QLatin1Char('/'), 0, -2);
        // section(0, -2) drops the last part of the path, so /h/config is searched from /h and the
        // sibling folders are covered.
        QCOMPARE(filesHolding(home, "sk-test-123"), QStringList());

        run = tool({QStringLiteral("key"), QStringLiteral("clear")});
        QCOMPARE(run.status, 0);
        run = tool({QStringLiteral("key"), QStringLiteral("get")});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QStringLiteral("none\n"));
    }

    void setFromStandardInputIsTrimmedLikeTheSettingsField() {
        // With no key among the arguments it is read from standard input. Untrimmed, the seven
        // characters shown below would begin with two spaces instead of being sk-from.
        QCOMPARE(tool({QStringLiteral("key"), QStringLiteral("set")},
                      QProcessEnvironment::systemEnvironment(), "  sk-from-stdin \n")
                     .status,
                 0);
        QCOMPARE(tool({QStringLiteral("key"), QStringLiteral("get")}).out,
                 QStringLiteral("saved sk-from\n"));
        // Blank input removes the key, as an emptied field does.
        QCOMPARE(tool({QStringLiteral("key"), QStringLiteral("set"), QStringLiteral("  ")}).status,
                 0);
        QCOMPARE(tool({QStringLiteral("key"), QStringLiteral("get")}).out,
                 QStringLiteral("none\n"));
    }

    void withoutASecretServiceNothingIsStoredAnywhere() {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The path lies in a new, empty folder, so no bus answers there.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + dir.path() + QStringLiteral("/no-bus"));
        env.remove(QStringLiteral("DISPLAY")); // no bus started on the side either

        const Run set = tool(
            {QStringLiteral("key"), QStringLiteral("set"), QStringLiteral("sk-test-456")}, env);
        QCOMPARE(set.status, 1);
        QVERIFY(set.err.startsWith(QStringLiteral("The key could not be saved in the keyring.")));
        QVERIFY(!set.err.contains(QStringLiteral("sk-test-456")) &&
                !set.out.contains(QStringLiteral("sk-test-456")));

        const Run get = tool({QStringLiteral("key"), QStringLiteral("get")}, env);
        // An unreachable keyring reads like an empty one: none, with status 1.
        QCOMPARE(get.status, 1);
        QCOMPARE(get.out, QStringLiteral("none\n"));

        const QString home =
            qEnvironmentVariable("XDG_CONFIG_HOME").section(QLatin1Char('/'), 0, -2);
        QCOMPARE(filesHolding(home, "sk-test-456"), QStringList());
    }
};

QUILLORY_TEST_MAIN(TestKeyVerb)
#include "tst_keyverb.moc"
