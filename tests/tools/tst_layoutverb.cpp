/*
 * Runs the `layout` verb on a three-node document and compares its printed JSON byte for byte,
 * then checks how bad calls are refused. `initTestCase` writes the document once and leaves its
 * path in `m_path`, which both tests pass to `runTool`. The user's stored orientation is shared
 * state, so `prints` resets it before each run. Good calls must leave the error text empty, and
 * refused ones must leave the output empty.
 */
#include "TestMain.h"
#include "ToolRun.h"

#include "model/DocumentCoding.h"
#include "platform/settings/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class LayoutVerbTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase() {
        MindMapDocument document;
        // Each node gives its id, its parent's id and its label. The root `r` has no parent, and
        // `a` and `b` come out as branches 0 and 1 in this order.
        document.nodes = {{QStringLiteral("r"), std::nullopt, QStringLiteral("Hello")},
                          {QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("First")},
                          {QStringLiteral("b"), QStringLiteral("r"), QStringLiteral("Next")}};
        m_path = m_dir.filePath(QStringLiteral("doc.json"));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The local `file` is closed when this function ends, so the data is flushed to disk
        // before a test reads it.
        file.write(*DocumentCoding::encode(document, DocumentCoding::Layout::Pretty));
    }

    // The result's own order, every double at full precision (18 × 1.3 + 26
    // is 49.400000000000006 in doubles); the orientation from the option,
    // else from the user's stored choice.
    void prints_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // The children are 45.5 high with 18 between them, so they span 60 to 169 and their middle
        // is 114.5. The root is centred on that: 114.5 - 49.4 / 2 = 89.8. Connectors bend at 316,
        // halfway between the root's right edge at 280 and the children's left edge at 352. The
        // size adds a margin of 60: 352 + 200 + 60 = 612 and 169 + 60 = 229.
        const QString horizontal = QStringLiteral(
            "{\"nodes\":[{\"id\":\"a\",\"depth\":1,\"branch\":0,\"frame\":[352,60,200,45.5]},"
            "{\"id\":\"b\",\"depth\":1,\"branch\":1,\"frame\":[352,123.5,200,45.5]},"
            "{\"id\":\"r\",\"depth\":0,\"branch\":-1,\"frame\":[60,89.8,220,49.400000000000006]}],"
            "\"connectors\":[{\"points\":[[280,114.5],[316,114.5],[316,82.75],[352,82.75]],"
            "\"heavy\":true},"
            "{\"points\":[[280,114.5],[316,114.5],[316,146.25],[352,146.25]],\"heavy\":true}],"
            "\"size\":[612,229]}\n");
        // Two columns at 616 wide: the root 260 wide at 84 + (472 - 260) / 2.
        const QString vertical = QStringLiteral(
            "{\"nodes\":[{\"id\":\"r\",\"depth\":0,\"branch\":-1,\"frame\":[190,60,260,49."
            "400000000000006]},"
            "{\"id\":\"a\",\"depth\":1,\"branch\":0,\"frame\":[84,179.4,220,45.5]},"
            "{\"id\":\"b\",\"depth\":1,\"branch\":1,\"frame\":[336,179.4,220,45.5]}],"
            "\"connectors\":[{\"points\":[[184,151.4],[184,179.4]],\"heavy\":true},"
            "{\"points\":[[436,151.4],[436,179.4]],\"heavy\":true},"
            "{\"points\":[[320,109.4],[320,151.4]],\"heavy\":true},"
            "{\"points\":[[184,151.4],[436,151.4]],\"heavy\":true}],"
            "\"size\":[616,284.9]}\n");
        QTest::newRow("default horizontal") << QStringList{} << QString() << horizontal;
        // The vertical rows pass a width because the expected frames are worked out for 616.
        // Nothing on this command line names the orientation, so it has to come from the stored
        // value.
        QTest::newRow("stored vertical")
            << QStringList{QStringLiteral("--width"), QStringLiteral("616")}
            << QStringLiteral("vertical") << vertical;
        QTest::newRow("option wins over the stored choice")
            << QStringList{QStringLiteral("--orientation"), QStringLiteral("horizontal")}
            << QStringLiteral("vertical") << horizontal;
        QTest::newRow("option vertical")
            << QStringList{QStringLiteral("--orientation"), QStringLiteral("vertical"),
                           QStringLiteral("--width"), QStringLiteral("616")}
            << QString() << vertical;
    }
    void prints() {
        QFETCH(QStringList, options);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // Each row starts from empty settings. Otherwise the "vertical" stored by one row would
        // still apply to a later row that expects the default.
        UserDefaults::shared().clear();
        if (!stored.isEmpty())
            UserDefaults::shared().setValue(QStringLiteral("mapOrientation"), stored);
        const ToolRun run = runTool(QStringList{QStringLiteral("layout"), m_path} + options);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, expected);
    }

    void refuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // Status 2 stands for a command line that can't be used, status 1 for a well-formed one
        // whose file can't be read.
        QTest::newRow("no file") << QStringList{QStringLiteral("layout")} << 2;
        QTest::newRow("unknown orientation")
            << QStringList{QStringLiteral("layout"), QStringLiteral("DOC"),
                           QStringLiteral("--orientation"), QStringLiteral("diagonal")}
            << 2;
        QTest::newRow("width not a number")
            << QStringList{QStringLiteral("layout"), QStringLiteral("DOC"),
                           QStringLiteral("--width"), QStringLiteral("wide")}
            << 2;
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("layout"), QStringLiteral("/nonexistent/doc.json")} << 1;
    }
    void refuses() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        // `DOC` becomes the real document's path, so those rows fail because of their option and
        // not because of a missing file. The match is case-sensitive and leaves
        // "/nonexistent/doc.json" as it is.
        args.replaceInStrings(QStringLiteral("DOC"), m_path);
        const ToolRun run = runTool(args);
        QCOMPARE(run.status, status);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
};

QUILLORY_TEST_MAIN(LayoutVerbTest)
#include "tst_layoutverb.moc"
