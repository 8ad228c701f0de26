/*
 * Runs the `store` verbs against a temporary home folder and compares both the printed report and
 * the files left behind. Each test builds documents in memory, writes them with `seed`, calls the
 * tool and then looks through a newly loaded store or at the raw files. `dataFolder` and `tool`
 * both start from `m_home`, so test and tool work on the same data. `init` and `cleanup` give each
 * test, and each data row, its own folder.
 */
#include "FileContents.h"
#include "TestMain.h"
#include "ToolRun.h"
#include "model/DocumentCoding.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Run = ToolRun;

// Times are fixed and in UTC, so comparisons of dates depend neither on the clock nor on the
// machine's time zone.
QDateTime at(int hour) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, 0), Qt::UTC);
}

// Makes a recording that already has a transcript. The audio file it names is created later, by
// `seed`.
Recording recording(const QString &audioFileName) {
    Recording r;
    r.date = at(7);
    r.audioFileName = audioFileName;
    r.transcript = QStringLiteral("words");
    r.duration = 3;
    return r;
}

} // namespace

// The tool's store verbs on a data folder of their own, checked through the
// files they leave behind.
class TestStoreVerbs : public QObject {
    Q_OBJECT

    QTemporaryDir *m_home = nullptr;
    QString dataFolder() const { return m_home->filePath(QStringLiteral("Quillory")); }
    QString audioPath(const QString &name) const {
        return dataFolder() + QStringLiteral("/Audio/") + name;
    }
    QString documentFile(const QUuid &id) const {
        return dataFolder() + QStringLiteral("/Maps/") + DocumentCoding::uuidText(id) +
               QStringLiteral(".json");
    }

    Run tool(const QStringList &args) const { return runToolIn(m_home->path(), args); }

    // What a fresh load of the data folder holds.
    MindMapStore load() const { return MindMapStore(dataFolder()); }

    // The store is local to this function and gone before the tool opens the same folder.
    void seed(const QList<MindMapDocument> &documents) {
        MindMapStore store(dataFolder());
        for (const MindMapDocument &d : documents) {
            store.save(d);
            for (const Recording &r : d.recordings) {
                // An empty file is enough, since the tests look at whether audio exists and where,
                // not at what it holds. `QFile` creates no folders, so the Audio folder has to
                // exist by now.
                QFile audio(audioPath(r.audioFileName));
                QVERIFY(audio.open(QIODevice::WriteOnly));
            }
        }
    }

private slots:
    void init() {
        // Drops settings such as the theme that one test stores, which would otherwise decide
        // which colour field a later test changes.
        UserDefaults::shared().clear();
        m_home = new QTemporaryDir;
    }
    // Qt Test calls this after a failed test too. Deleting the object removes the folder with all
    // its files.
    void cleanup() { delete m_home; }

    // A title can hold anything; the listing shows it on its own line, with
    // nothing the terminal would act on.
    void listEscapesWhatATerminalWouldActOn_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain, with non-ASCII") << QStringLiteral("Caf\u00E9 plan \U0001F600")
                                               << QStringLiteral("Caf\u00E9 plan \U0001F600");
        // The escape character is shown as `\e`. What follows it stays as it is, because without
        // the escape it is ordinary text.
        QTest::newRow("colour sequence")
            << QStringLiteral("\x1B[31mred\x1B[0m") << QStringLiteral("\\e[31mred\\e[0m");
        QTest::newRow("title-setting sequence with bell")
            << QStringLiteral("\x1B]0;owned\x07x") << QStringLiteral("\\e]0;owned\\x07x");
        QTest::newRow("line breaks and tab")
            << QStringLiteral("one\ntwo\r\tthree") << QStringLiteral("one\\ntwo\\r\\tthree");
        // The title holds a backslash and an "n", not a line break. Doubling the backslash keeps
        // it apart from a real line break, which is shown with a single one.
        QTest::newRow("a backslash stays unambiguous")
            << QStringLiteral("a\\nb") << QStringLiteral("a\\\\nb");
        QTest::newRow("C1 control and delete")
            << QStringLiteral("x") + QChar(0x9B) + QStringLiteral("2Jy") + QChar(0x7F)
            << QStringLiteral("x\\u009B2Jy\\x7F");
        QTest::newRow("right-to-left override")
            << QStringLiteral("invoice\u202Efdp.exe") << QStringLiteral("invoice\\u202Efdp.exe");
    }
    void listEscapesWhatATerminalWouldActOn() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        MindMapDocument d;
        d.title = title;
        d.recordings = {recording(QStringLiteral("a.m4a"))};
        seed({d});
        const Run run = tool({QStringLiteral("store"), QStringLiteral("list")});
        QCOMPARE(run.status, 0);
        // The whole output is compared, so a line break that got through from the title would show
        // up as an extra line.
        QCOMPARE(run.out, QStringLiteral("maps (1):\n") + DocumentCoding::uuidText(d.id) +
                              QStringLiteral("\tidle\t") + shown +
                              QStringLiteral("\ntrash (0):\n"));
    }

    void renameMaskAndColourReportWhatChanged() {
        MindMapDocument d;
        d.title = QStringLiteral("Weekly");
        d.createdAt = d.updatedAt = at(8);
        d.coverColor = 2;
        seed({d});
        const QString id = DocumentCoding::uuidText(d.id);
        // The theme must be set before the colour calls, as it decides which of the two colour
        // fields they write.
        UserDefaults::shared().setValue(QStringLiteral("appTheme"), QStringLiteral("modern"));

        QCOMPARE(tool({QStringLiteral("store"), QStringLiteral("rename"), id,
                       QStringLiteral("  Plans \n")})
                     .out,
                 id + QStringLiteral("\tchanged\n"));
        // The title was trimmed when it was stored, so the same name without the blanks is no
        // change.
        QCOMPARE(
            tool({QStringLiteral("store"), QStringLiteral("rename"), id, QStringLiteral("Plans")})
                .out,
            id + QStringLiteral("\tunchanged\n"));
        QCOMPARE(
            tool({QStringLiteral("store"), QStringLiteral("color"), id, QStringLiteral("3")}).out,
            id + QStringLiteral("\tchanged\n"));
        QCOMPARE(
            tool({QStringLiteral("store"), QStringLiteral("color"), id, QStringLiteral("3")}).out,
            id + QStringLiteral("\tunchanged\n"));
        QCOMPARE(tool({QStringLiteral("store"), QStringLiteral("mask"), id}).out,
                 id + QStringLiteral("\tchanged\n"));

        // Copied out of the store, which is a temporary and gone at the end of this statement.
        MindMapDocument after = *load().findMap(d.id);
        QCOMPARE(after.title, QStringLiteral("Plans"));
        QCOMPARE(after.titleLocked, true);
        // Under the modern theme the new colour goes into its own field, and the 2 chosen before
        // stays in `coverColor`.
        QCOMPARE(after.coverColorModern, 3);
        QCOMPARE(after.coverColor, 2);
        QCOMPARE(after.masked, true);
        // Renaming, colouring and masking don't count as edits: the document keeps its time of
        // last update.
        QCOMPARE(after.updatedAt, d.updatedAt);

        QCOMPARE(tool({QStringLiteral("store"), QStringLiteral("unmask"), id}).status, 0);
        // Unmasking takes the key out of the file instead of writing it as false.
        QVERIFY(!contents(documentFile(d.id)).contains("\"masked\""));
        QCOMPARE(
            tool({QStringLiteral("store"), QStringLiteral("color"), id, QStringLiteral("none")})
                .status,
            0);
        QCOMPARE(load().findMap(d.id)->coverColorModern, std::nullopt);
    }

    void badIdsChangeNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // A freshly made id is well formed but belongs to no document, unlike "nonsense" below,
        // which is no id at all. Both give status 1.
        const QString unknown = DocumentCoding::uuidText(QUuid::createUuid());
        QTest::newRow("unknown id")
            << QStringList{QStringLiteral("rename"), unknown, QStringLiteral("X")} << 1;
        // The good id comes first, so a tool that masked documents while still checking the list
        // would have changed this one before it met the bad id.
        QTest::newRow("one bad id of two")
            << QStringList{QStringLiteral("mask"), QStringLiteral("@known"),
                           QStringLiteral("nonsense")}
            << 1;
        QTest::newRow("trashed document")
            << QStringList{QStringLiteral("color"), QStringLiteral("@trashed"), QStringLiteral("1")}
            << 1;
        QTest::newRow("restore a live one")
            << QStringList{QStringLiteral("restore"), QStringLiteral("@known")} << 1;
        // A colour below zero and a missing title are faults of the command line and give status
        // 2, even though the document exists.
        QTest::newRow("negative colour")
            << QStringList{QStringLiteral("color"), QStringLiteral("@known"), QStringLiteral("-1")}
            << 2;
        QTest::newRow("missing title")
            << QStringList{QStringLiteral("rename"), QStringLiteral("@known")} << 2;
    }
    void badIdsChangeNothing() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        MindMapDocument known;
        known.createdAt = known.updatedAt = at(8);
        MindMapDocument trashed = known;
        // The copy needs an id of its own, since files are named by id and both documents would
        // otherwise share one.
        trashed.id = QUuid::createUuid();
        trashed.deletedAt = at(9);
        seed({known, trashed});
        // The rows use placeholders because the documents, and with them their ids, are made anew
        // for each row.
        args.replaceInStrings(QStringLiteral("@known"), DocumentCoding::uuidText(known.id));
        args.replaceInStrings(QStringLiteral("@trashed"), DocumentCoding::uuidText(trashed.id));
        // Comparing raw bytes also catches a file that was rewritten with a different date or
        // layout but the same visible values.
        const QByteArray knownBefore = contents(documentFile(known.id));
        const QByteArray trashedBefore = contents(documentFile(trashed.id));

        const Run run = tool(QStringList{QStringLiteral("store")} + args);
        QCOMPARE(run.status, status);
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(contents(documentFile(known.id)), knownBefore);
        QCOMPARE(contents(documentFile(trashed.id)), trashedBefore);
    }

    void discardTrashRestoreAndEmptyTrash() {
        MindMapDocument builtDoc;
        builtDoc.title = QStringLiteral("Built");
        builtDoc.createdAt = builtDoc.updatedAt = at(8);
        builtDoc.recordings = {recording(QStringLiteral("One.m4a")),
                               recording(QStringLiteral("Two.m4a"))};
        // The node makes this document a built one, while the draft below has none. That decides
        // whether `discard-unbuilt` keeps the document or puts it in the trash.
        builtDoc.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Built")}};
        MindMapDocument draft;
        draft.title = QStringLiteral("Draft");
        draft.createdAt = draft.updatedAt = at(9);
        draft.recordings = {recording(QStringLiteral("Draft.m4a"))};
        seed({builtDoc, draft});
        const QString builtId = DocumentCoding::uuidText(builtDoc.id);
        const QString draftId = DocumentCoding::uuidText(draft.id);

        QCOMPARE(tool({QStringLiteral("store"), QStringLiteral("discard-unbuilt"), builtId}).out,
                 QStringLiteral("kept\n"));
        // The audio of the discarded recording is moved, not deleted: it leaves the Audio folder
        // and turns up in the trash beside the data folder.
        QVERIFY(!QFile::exists(audioPath(QStringLiteral("Two.m4a"))));
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("Trash/files/Two.m4a"))));
        QCOMPARE(load().findMap(builtDoc.id)->recordings.size(), 1);

        // Nothing of the draft was ever built, so the document goes to the trash as a whole.
        QCOMPARE(tool({QStringLiteral("store"), QStringLiteral("discard-unbuilt"), draftId}).out,
                 QStringLiteral("trashed\n"));
        QCOMPARE(load().trash().size(), 1);
        QCOMPARE(tool({QStringLiteral("store"), QStringLiteral("restore"), draftId}).out,
                 draftId + QStringLiteral("\trestored\n"));
        QVERIFY(load().trash().isEmpty());
        // Restoring and trashing again leaves one document in the trash, which is the 1 that
        // emptying it reports below.
        QCOMPARE(tool({QStringLiteral("store"), QStringLiteral("trash"), draftId}).out,
                 draftId + QStringLiteral("\ttrashed\n"));

        const Run empty = tool({QStringLiteral("store"), QStringLiteral("empty-trash")});
        QCOMPARE(empty.status, 0);
        QCOMPARE(empty.out, QStringLiteral("deleted 1\n"));
        QVERIFY(!QFile::exists(documentFile(draft.id)));
        QVERIFY(!QFile::exists(audioPath(QStringLiteral("Draft.m4a"))));
        // Emptying the trash deletes the draft's audio for good, whereas the audio of a discarded
        // recording went to this folder.
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("Trash/files/Draft.m4a"))));
        QVERIFY(QFile::exists(audioPath(QStringLiteral("One.m4a"))));
        // The built document, its remaining recording and that recording's audio are untouched by
        // emptying the trash.
        QCOMPARE(load().maps().size(), 1);
    }
};

QUILLORY_TEST_MAIN(TestStoreVerbs)
#include "tst_storeverbs.moc"
