/*
 * Takes typed notes and audio files through the tool from entry to finished document, each test in
 * a temporary home folder of its own. The first command prints a document id, which later commands
 * and checks use to follow that document. `process` prints one tab-separated line per state
 * change: id, state, title. The typed-note test then opens the store in the same folder to see
 * what was saved.
 */
#include "MediaFixtures.h"
#include "TestMain.h"
#include "ToolRun.h"
#include "model/DocumentCoding.h"
#include "store/MindMapStore.h"

#include <QTemporaryDir>

using Run = ToolRun;

// add-text files typed notes without building them; process builds them
// with the on-device writer and reports each state change.
class TestProcessVerbs : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    Run tool(const QStringList &args) const { return runToolIn(m_home->path(), args); }

private slots:
    // Assigning the new folder destroys the previous one and removes its files, so no queued
    // document carries over into the next test.
    void init() { m_home = std::make_unique<QTemporaryDir>(); }

    void addTextThenProcess() {
        const Run added = tool({QStringLiteral("add-text"),
                                QStringLiteral("  We ship the beta on Monday. Maria tests it.\n")});
        QCOMPARE(added.status, 0);
        const QString id = added.out.trimmed();
        // The output must be an id and nothing else, since anything more would keep the trimmed
        // text from parsing as a UUID.
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(tool({QStringLiteral("add-text"), QStringLiteral("Tom writes the release notes."),
                       QStringLiteral("--into"), id})
                     .status,
                 0);
        // Text that is blank after trimming is refused with status 1, and so is a well-formed id
        // that no document has.
        const Run blank = tool({QStringLiteral("add-text"), QStringLiteral(" \n ")});
        QCOMPARE(blank.status, 1);
        QCOMPARE(tool({QStringLiteral("add-text"), QStringLiteral("x"), QStringLiteral("--into"),
                       QUuid::createUuid().toString()})
                     .status,
                 1);

        const Run processed =
            tool({QStringLiteral("process"), QStringLiteral("--engine"), QStringLiteral("apple")});
        QCOMPARE(processed.status, 0);
        const QStringList lines = processed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Both notes belong to one document and are built in one pass, hence one "summarizing" and
        // one "idle" line, not two of each. A document left behind by the refused calls above
        // would add lines here.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(id + QStringLiteral("\tsummarizing\t")));
        QVERIFY(lines[1].startsWith(id + QStringLiteral("\tidle\t")));

        MindMapStore store(m_home->path() + QStringLiteral("/Quillory"));
        const auto document = store.findMap(QUuid::fromString(id));
        QVERIFY(document);
        QCOMPARE(document->recordings.size(), 2);
        // The spaces and the line break around the typed text are gone.
        QCOMPARE(document->recordings[0].transcript,
                 QStringLiteral("We ship the beta on Monday. Maria tests it."));
        QVERIFY(document->unbuiltRecordings().isEmpty());
        QCOMPARE(document->rootNode()->label, document->title);
        // With each recording built, a second run finds no work and says so.
        QCOMPARE(tool({QStringLiteral("process")}).out, QStringLiteral("nothing to process\n"));
    }

    void importThenProcess() {
        const QString wav = m_home->filePath(QStringLiteral("Stand-up.wav"));
        QString error;
        QVERIFY2(MediaFixtures::speak(QStringLiteral("The release is ready. We test it tomorrow."),
                                      wav, &error),
                 qPrintable(error));
        // One readable file is enough for status 0, even beside a missing one. When the missing
        // file is the only argument, as further down, the status is 1.
        const Run imported =
            tool({QStringLiteral("import"), wav, m_home->filePath(QStringLiteral("missing.m4a"))});
        QCOMPARE(imported.status, 0);
        const QStringList lines = imported.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first line is the document's id and its title, taken from the file name without its
        // extension. The second is the audio file's name and its length in seconds.
        QCOMPARE(lines.size(), 2);
        const QString id = lines[0].section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(lines[0].section(QLatin1Char('\t'), 1), QStringLiteral("Stand-up"));
        QVERIFY(lines[1].section(QLatin1Char('\t'), 0, 0).endsWith(QStringLiteral(".wav")));
        QVERIFY(lines[1].section(QLatin1Char('\t'), 1).toDouble() > 1);
        QCOMPARE(tool({QStringLiteral("import"), m_home->filePath(QStringLiteral("missing.m4a"))})
                     .status,
                 1);

        const Run processed =
            tool({QStringLiteral("process"), QStringLiteral("--engine"), QStringLiteral("apple")});
        QCOMPARE(processed.status, 0);
        // Imported audio has no transcript yet, so it starts with "transcribing", where typed
        // notes started with "summarizing". The states in between are left open, and the title is
        // still the file's name at the end.
        QVERIFY(processed.out.startsWith(id + QStringLiteral("\ttranscribing\tStand-up\n")));
        QVERIFY(processed.out.endsWith(id + QStringLiteral("\tidle\tStand-up\n")));
    }
};

QUILLORY_TEST_MAIN(TestProcessVerbs)
#include "tst_processverbs.moc"
