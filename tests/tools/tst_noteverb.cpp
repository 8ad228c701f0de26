/*
 * Starts the command-line program as a separate process on fixture files and checks its exit code
 * and the JSON it prints. Both tests go through `run`, which waits for the process, hands back its
 * standard output and stores the exit code through `status`. One test makes a note from a plain
 * transcript, the other generates again on a document that already has a note.
 */
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

class TestNoteVerb : public QObject {
    Q_OBJECT

    static QByteArray run(const QStringList &args, int *status) {
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL), args);
        tool.waitForFinished(60000);
        *status = tool.exitCode();
        return tool.readAllStandardOutput();
    }

private slots:
    void noteOnATranscript() {
        int status = -1;
        const QByteArray out =
            run({QStringLiteral("note"), QStringLiteral("--json"),
                 QStringLiteral(QUILLORY_FIXTURES "/transcripts/07-home-renovation.txt")},
                &status);
        QCOMPARE(status, 0);
        const QJsonObject note = QJsonDocument::fromJson(out).object();
        // Output that isn't a JSON object parses to an empty one, whose title is an empty string,
        // so this check also catches unreadable output.
        QVERIFY(!note.value(QStringLiteral("title")).toString().isEmpty());
        const QJsonArray actions = note.value(QStringLiteral("note"))
                                       .toObject()
                                       .value(QStringLiteral("actionItems"))
                                       .toArray();
        // `contains` compares whole values, so the action item must match this sentence exactly,
        // wherever it stands in the list.
        QVERIFY(actions.contains(
            QJsonValue(QStringLiteral("Sign the contract with Ray by next Friday"))));
        QCOMPARE(note.value(QStringLiteral("nodes"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("id"))
                     .toString(),
                 QStringLiteral("root"));
    }

    void generateMergesIntoABuiltDocument() {
        int status = -1;
        const QByteArray out =
            run({QStringLiteral("generate"), QStringLiteral("--engine"), QStringLiteral("apple"),
                 QStringLiteral(QUILLORY_FIXTURES "/golden-document.json")},
                &status);
        QCOMPARE(status, 0);
        const QJsonObject note = QJsonDocument::fromJson(out).object();
        // The existing note's title and first section are kept.
        QCOMPARE(note.value(QStringLiteral("title")).toString(),
                 QStringLiteral("Launch plan / Q3"));
        QCOMPARE(note.value(QStringLiteral("note"))
                     .toObject()
                     .value(QStringLiteral("sections"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("heading"))
                     .toString(),
                 QStringLiteral("Timeline"));

        // Engine names are case-sensitive: the same call with "Apple" in place of "apple" is
        // refused with status 2.
        run({QStringLiteral("generate"), QStringLiteral("--engine"), QStringLiteral("Apple"),
             QStringLiteral(QUILLORY_FIXTURES "/golden-document.json")},
            &status);
        QCOMPARE(status, 2);
    }
};

QUILLORY_TEST_MAIN(TestNoteVerb)
#include "tst_noteverb.moc"
