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
    void init() { m_home = std::make_unique<QTemporaryDir>(); }

    void addTextThenProcess() {
        const Run added = tool({"add-text", "  We ship the beta on Monday. Maria tests it.\n"});
        QCOMPARE(added.status, 0);
        const QString id = added.out.trimmed();
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(tool({"add-text", "Tom writes the release notes.", "--into", id}).status, 0);
        const Run blank = tool({"add-text", " \n "});
        QCOMPARE(blank.status, 1);
        QCOMPARE(tool({"add-text", "x", "--into", QUuid::createUuid().toString()}).status, 1);

        const Run processed = tool({"process", "--engine", "apple"});
        QCOMPARE(processed.status, 0);
        const QStringList lines = processed.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(id + "\tsummarizing\t"));
        QVERIFY(lines[1].startsWith(id + "\tidle\t"));

        MindMapStore store(m_home->path() + "/Quillory");
        const auto document = store.findMap(QUuid::fromString(id));
        QVERIFY(document);
        QCOMPARE(document->recordings.size(), 2);
        QCOMPARE(document->recordings[0].transcript, "We ship the beta on Monday. Maria tests it.");
        QVERIFY(document->unbuiltRecordings().isEmpty());
        QCOMPARE(document->rootNode()->label, document->title);
        QCOMPARE(tool({"process"}).out, "nothing to process\n");
    }

    void importThenProcess() {
        const QString wav = m_home->filePath("Stand-up.wav");
        QString error;
        QVERIFY2(MediaFixtures::speak("The release is ready. We test it tomorrow.", wav, &error),
                 qPrintable(error));
        const Run imported = tool({"import", wav, m_home->filePath("missing.m4a")});
        QCOMPARE(imported.status, 0);
        const QStringList lines = imported.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QString id = lines[0].section('\t', 0, 0);
        QCOMPARE(lines[0].section('\t', 1), "Stand-up");
        QVERIFY(lines[1].section('\t', 0, 0).endsWith(".wav"));
        QVERIFY(lines[1].section('\t', 1).toDouble() > 1);
        QCOMPARE(tool({"import", m_home->filePath("missing.m4a")}).status, 1);

        const Run processed = tool({"process", "--engine", "apple"});
        QCOMPARE(processed.status, 0);
        QVERIFY(processed.out.startsWith(id + "\ttranscribing\tStand-up\n"));
        QVERIFY(processed.out.endsWith(id + "\tidle\tStand-up\n"));
    }
};

QUILLORY_TEST_MAIN(TestProcessVerbs)
#include "tst_processverbs.moc"
