/*
 * Runs the command-line tool and checks its exit status and both output streams for the claude
 * engine. Every test goes through tool() with an argument list and an environment, and reads the
 * result from the returned Run. Status 0 stands for success, 1 for a well-formed request that
 * could not be met, 2 for a command line that is refused.
 */
#include "TestMain.h"
#include "ToolRun.h"
#include "engines/ClaudeClient.h"
#include "model/DocumentCoding.h"

#include <QFile>

namespace {

using Run = ToolRun;

Run tool(const QStringList &args, const QProcessEnvironment &env) {
    return runTool(args, env);
}

const QString golden = QStringLiteral(QUILLORY_FIXTURES "/golden-document.json");

} // namespace

class TestClaudeVerbs : public QObject {
    Q_OBJECT
private slots:
    void promptPrintsThePrompt() {
        QFile file(golden);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto document = DocumentCoding::decodeDocument(file.readAll());
        // Decoding may yield nothing; this stops the test before *document is read below.
        QVERIFY(document);
        const Run run = tool({QStringLiteral("prompt"), QStringLiteral("--engine"),
                              QStringLiteral("claude"), golden},
                             QProcessEnvironment::systemEnvironment());
        QCOMPARE(run.status, 0);
        // The expected text comes from buildPrompt on the same document, so a change of the
        // prompt's wording needs no change here; the tool adds just one newline.
        QCOMPARE(run.out, ClaudeClient::buildPrompt(*document) + QLatin1Char('\n'));
    }

    void generateWithoutKeySaysSo() {
        // No session bus, so no keyring: the key reads as none and nothing
        // is sent.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        const Run run = tool({QStringLiteral("generate"), QStringLiteral("--engine"),
                              QStringLiteral("claude"), golden},
                             env);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, ClaudeError::missingKey().description() + QLatin1Char('\n'));
    }

    void badLines_data() {
        QTest::addColumn<QStringList>("args");
        // Each row spoils one thing: no --engine at all, a name that is not accepted, a path with
        // no file behind it.
        QTest::newRow("no engine") << QStringList{QStringLiteral("prompt"), golden};
        QTest::newRow("unknown engine") << QStringList{
            QStringLiteral("generate"), QStringLiteral("--engine"), QStringLiteral("gpt"), golden};
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("prompt"), QStringLiteral("--engine"),
                           QStringLiteral("claude"), QStringLiteral("/nonexistent")};
    }
    void badLines() {
        QFETCH(QStringList, args);
        const Run run = tool(args, QProcessEnvironment::systemEnvironment());
        QCOMPARE(run.status, 2);
        QVERIFY(!run.err.isEmpty());
    }
};

QUILLORY_TEST_MAIN(TestClaudeVerbs)
#include "tst_claudeverbs.moc"
