#include "TestMain.h"
#include "model/DocumentCoding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>

#include <cmath>

namespace {

const QString golden = QStringLiteral(QUILLORY_FIXTURES "/golden-document.json");

QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

QByteArray minimalDocument(const QJsonObject &extra = {}, const QStringList &drop = {}) {
    QJsonObject o{
        {"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {"title", "T"},
        {"createdAt", "2026-01-02T03:04:05Z"},
        {"updatedAt", "2026-01-02T03:04:05Z"},
        {"recordings", QJsonArray()},
        {"note",
         QJsonObject{{"overview", ""}, {"sections", QJsonArray()}, {"actionItems", QJsonArray()}}},
        {"nodes", QJsonArray()},
        {"state", QJsonObject{{"idle", QJsonObject()}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    for (const QString &key : drop)
        o.remove(key);
    return QJsonDocument(o).toJson();
}

QByteArray withState(const QJsonValue &state) {
    return minimalDocument({{"state", state}});
}

} // namespace

class TestDocumentCoding : public QObject {
    Q_OBJECT
private slots:
    void goldenFileRoundTripsByteForByte() {
        const QByteArray bytes = readFile(golden);
        QString error;
        const auto document = DocumentCoding::decodeDocument(bytes, &error);
        QVERIFY2(document, qPrintable(error));
        QCOMPARE(document->recordings.size(), 2);
        QCOMPARE(document->state, ProcessingState::failed("Claude said: \"no\" / retry"));
        const auto encoded = DocumentCoding::encode(*document, DocumentCoding::Layout::Pretty);
        QVERIFY(encoded);
        QCOMPARE(*encoded, bytes);
        // Writing the same document twice gives identical text.
        QCOMPARE(*DocumentCoding::encode(*document, DocumentCoding::Layout::Pretty), *encoded);
    }

    void compactFormHasNoWhitespaceAndSameContent() {
        const auto document = DocumentCoding::decodeDocument(readFile(golden));
        QVERIFY(document);
        const auto compact = DocumentCoding::encode(*document, DocumentCoding::Layout::Compact);
        QVERIFY(compact);
        QVERIFY(!compact->contains('\n'));
        QVERIFY(!compact->contains("\" : "));
        QCOMPARE(DocumentCoding::decodeDocument(*compact), document);
    }

    void memberOrderAndValueForms() {
        MindMapDocument d;
        d.id = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
        d.title = QStringLiteral("a/b");
        d.titleLocked = true;
        d.coverColor = 3;
        d.coverColorModern = 9007199254740993; // beyond a double's precision
        d.createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
        Recording r;
        r.isText = true;
        r.duration = 2.5;
        d.recordings = {r};
        d.nodes = {{QStringLiteral("n"), QStringLiteral("p"), QStringLiteral("l")}};
        const QByteArray text = *DocumentCoding::encode(d, DocumentCoding::Layout::Compact);
        auto before = [&](const char *a, const char *b) {
            return text.indexOf(a) >= 0 && text.indexOf(a) < text.indexOf(b);
        };
        QVERIFY(before("\"coverColor\"", "\"coverColorModern\""));
        QVERIFY(before("\"nodes\"", "\"note\""));
        QVERIFY(before("\"title\"", "\"titleLocked\""));
        QVERIFY(before("\"audioFileName\"", "\"date\""));
        QVERIFY(before("\"id\":\"", "\"isText\""));
        QVERIFY(before("\"label\"", "\"parentId\""));
        QVERIFY(text.contains("\"title\":\"a\\/b\""));
        QVERIFY(text.contains("\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\""));
        QVERIFY(text.contains("\"createdAt\":\"2026-03-04T05:06:07Z\""));
        QVERIFY(text.contains("\"coverColorModern\":9007199254740993"));
        QVERIFY(text.contains("\"duration\":2.5"));
        QVERIFY(text.contains("\"state\":{\"idle\":{}}"));
        QVERIFY(!text.contains("deletedAt") && !text.contains("masked") &&
                !text.contains("builtRecordingIds"));

        // The fraction of a second is dropped: read back, the document differs.
        const auto back = DocumentCoding::decodeDocument(text);
        QVERIFY(back);
        QCOMPARE(back->coverColorModern, d.coverColorModern);
        QCOMPARE(back->createdAt, d.createdAt.addMSecs(-890));
        QVERIFY(*back != d);
    }

    void escapesControlCharactersAndKeepsUnicode() {
        MindMapDocument d;
        d.title = QStringLiteral("tab\there \"q\" back\\slash \u0001 caf\u00e9 \U0001F600");
        const QByteArray text = *DocumentCoding::encode(d, DocumentCoding::Layout::Compact);
        QVERIFY(text.contains(R"(tab\there \"q\" back\\slash \u0001 café 😀)"));
        QCOMPARE(DocumentCoding::decodeDocument(text)->title, d.title);
    }

    void nonFiniteDurationFailsWholeEncoding_data() {
        QTest::addColumn<double>("duration");
        QTest::newRow("nan") << std::nan("");
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }
    void nonFiniteDurationFailsWholeEncoding() {
        QFETCH(double, duration);
        MindMapDocument d;
        Recording r;
        r.duration = duration;
        d.recordings = {Recording(), r};
        QVERIFY(!DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
        QVERIFY(!DocumentCoding::encode(d, DocumentCoding::Layout::Compact));
    }

    void optionalMembersMissingOrNullReadAsAbsent() {
        const QJsonObject nulls{
            {"titleLocked", QJsonValue::Null},      {"deletedAt", QJsonValue::Null},
            {"masked", QJsonValue::Null},           {"coverColor", QJsonValue::Null},
            {"coverColorModern", QJsonValue::Null}, {"builtRecordingIds", QJsonValue::Null}};
        for (const QByteArray &json : {minimalDocument(), minimalDocument(nulls)}) {
            const auto d = DocumentCoding::decodeDocument(json);
            QVERIFY(d);
            QVERIFY(!d->titleLocked && !d->deletedAt && !d->masked && !d->coverColor &&
                    !d->coverColorModern && !d->builtRecordingIds);
            const QByteArray back = *DocumentCoding::encode(*d, DocumentCoding::Layout::Compact);
            for (auto it = nulls.begin(); it != nulls.end(); ++it)
                QVERIFY(!back.contains(it.key().toUtf8()));
        }
        // A parentless node: missing or null parentId.
        const auto d = DocumentCoding::decodeDocument(minimalDocument(
            {{"nodes",
              QJsonArray{
                  QJsonObject{{"id", "a"}, {"label", "A"}},
                  QJsonObject{{"id", "b"}, {"label", "B"}, {"parentId", QJsonValue::Null}}}}}));
        QVERIFY(d);
        QVERIFY(!d->nodes[0].parentId && !d->nodes[1].parentId);
        QCOMPARE(d->rootNode()->id, QStringLiteral("a"));
    }

    void malformedDocumentsFail_data() {
        QTest::addColumn<QByteArray>("json");
        const QStringList required{"id",         "title", "createdAt", "updatedAt",
                                   "recordings", "note",  "nodes",     "state"};
        for (const QString &key : required)
            QTest::newRow(qPrintable("missing " + key)) << minimalDocument({}, {key});
        QTest::newRow("title null") << minimalDocument({{"title", QJsonValue::Null}});
        QTest::newRow("lower/short uuid")
            << minimalDocument({{"id", "6F9619FF-8B86-D011-B42D-00C04FC964F"}});
        QTest::newRow("uuid with braces")
            << minimalDocument({{"id", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"}});
        QTest::newRow("bad date") << minimalDocument({{"createdAt", "2026-01-02 03:04:05"}});
        QTest::newRow("date without zone")
            << minimalDocument({{"createdAt", "2026-01-02T03:04:05"}});
        QTest::newRow("impossible date")
            << minimalDocument({{"updatedAt", "2026-02-30T03:04:05Z"}});
        QTest::newRow("number title") << minimalDocument({{"title", 3}});
        QTest::newRow("fractional cover") << minimalDocument({{"coverColor", 1.5}});
        QTest::newRow("string masked") << minimalDocument({{"masked", "true"}});
        QTest::newRow("bad built id")
            << minimalDocument({{"builtRecordingIds", QJsonArray{"nope"}}});
        QTest::newRow("node without label")
            << minimalDocument({{"nodes", QJsonArray{QJsonObject{{"id", "a"}}}}});
        QTest::newRow("note missing actionItems") << minimalDocument(
            {{"note", QJsonObject{{"overview", ""}, {"sections", QJsonArray()}}}});
        QTest::newRow("point not a string") << minimalDocument(
            {{"note", QJsonObject{{"overview", ""},
                                  {"sections", QJsonArray{QJsonObject{{"heading", "h"},
                                                                      {"points", QJsonArray{1}}}}},
                                  {"actionItems", QJsonArray()}}}});
        QTest::newRow("recording missing transcript") << minimalDocument(
            {{"recordings", QJsonArray{QJsonObject{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                                                   {"date", "2026-01-02T03:04:05Z"},
                                                   {"duration", 1},
                                                   {"audioFileName", "a.m4a"}}}}});
        QTest::newRow("array at top") << QByteArray("[]");
        QTest::newRow("not json") << QByteArray("{\"id\":");
        QTest::newRow("empty") << QByteArray();
    }
    void malformedDocumentsFail() {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!DocumentCoding::decodeDocument(json, &error));
        QVERIFY(!error.isEmpty());
    }

    void stateObjects_data() {
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("messageOrError");
        const QString invalidCount = QStringLiteral("Invalid number of keys found, expected one.");
        using C = ProcessingState::Case;
        QTest::newRow("idle") << QJsonValue(QJsonObject{{"idle", QJsonObject()}}) << true
                              << int(C::Idle) << QString();
        QTest::newRow("idle content ignored")
            << QJsonValue(QJsonObject{{"idle", QJsonObject{{"x", 1}}}}) << true << int(C::Idle)
            << QString();
        QTest::newRow("transcribing") << QJsonValue(QJsonObject{{"transcribing", QJsonObject()}})
                                      << true << int(C::Transcribing) << QString();
        QTest::newRow("summarizing with stranger key")
            << QJsonValue(QJsonObject{{"summarizing", QJsonObject()}, {"other", 1}}) << true
            << int(C::Summarizing) << QString();
        QTest::newRow("failed") << QJsonValue(QJsonObject{{"failed", QJsonObject{{"_0", "boom"}}}})
                                << true << int(C::Failed) << QStringLiteral("boom");
        QTest::newRow("failed without _0")
            << QJsonValue(QJsonObject{{"failed", QJsonObject()}}) << false << 0 << QString();
        QTest::newRow("failed _0 not text")
            << QJsonValue(QJsonObject{{"failed", QJsonObject{{"_0", 1}}}}) << false << 0
            << QString();
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << false << 0 << invalidCount;
        QTest::newRow("two cases")
            << QJsonValue(QJsonObject{{"idle", QJsonObject()}, {"summarizing", QJsonObject()}})
            << false << 0 << invalidCount;
        QTest::newRow("unknown case only")
            << QJsonValue(QJsonObject{{"paused", QJsonObject()}}) << false << 0 << invalidCount;
        QTest::newRow("case value not an object")
            << QJsonValue(QJsonObject{{"idle", true}}) << false << 0 << QString();
        QTest::newRow("state is text") << QJsonValue("idle") << false << 0 << QString();
    }
    void stateObjects() {
        QFETCH(QJsonValue, state);
        QFETCH(bool, ok);
        QFETCH(int, kind);
        QFETCH(QString, messageOrError);
        QString error;
        const auto d = DocumentCoding::decodeDocument(withState(state), &error);
        QCOMPARE(d.has_value(), ok);
        if (ok) {
            QCOMPARE(int(d->state.kind()), kind);
            QCOMPARE(d->state.message(), messageOrError);
        } else if (!messageOrError.isEmpty()) {
            QCOMPARE(error, messageOrError);
        }
    }

    void datesInOtherIsoFormsAreRead() {
        const auto d = DocumentCoding::decodeDocument(
            minimalDocument({{"createdAt", "2026-01-02T05:04:05.250+02:00"},
                             {"updatedAt", "2026-01-02T03:04:05Z"}}));
        QVERIFY(d);
        QCOMPARE(d->createdAt, d->updatedAt.addMSecs(250));
    }

    // Every cut and every single-byte change of the golden file either decodes
    // or fails cleanly; none may crash.
    void truncatedAndMutatedCopiesNeverCrash() {
        const QByteArray bytes = readFile(golden);
        for (int cut = 0; cut < bytes.size(); ++cut)
            QVERIFY(!DocumentCoding::decodeDocument(bytes.left(cut)));
        QRandomGenerator random(20261216);
        const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '0', 'x', '\\', ' ', '\0'};
        int decoded = 0;
        for (int i = 0; i < 4000; ++i) {
            QByteArray copy = bytes;
            const int at = random.bounded(int(copy.size()));
            copy[at] = replacements[random.bounded(int(sizeof replacements))];
            if (const auto d = DocumentCoding::decodeDocument(copy)) {
                ++decoded;
                QVERIFY(DocumentCoding::encode(*d, DocumentCoding::Layout::Pretty).has_value());
            }
        }
        QVERIFY(decoded > 0); // harmless edits (inside strings) still read
    }

    void toolCheckPrintsTheCanonicalForm() {
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL), {"doc", "check", golden});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(tool.readAllStandardOutput(), readFile(golden));

        QTemporaryDir dir;
        QFile bad(dir.filePath("bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(withState(QJsonObject()));
        bad.close();
        tool.start(QStringLiteral(QUILLORY_TOOL), {"doc", "check", bad.fileName()});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(
            tool.readAllStandardError().contains("Invalid number of keys found, expected one."));
        QVERIFY(tool.readAllStandardOutput().isEmpty());

        tool.start(QStringLiteral(QUILLORY_TOOL), {"doc", "compact", golden});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(tool.readAllStandardOutput(),
                 *DocumentCoding::encode(*DocumentCoding::decodeDocument(readFile(golden)),
                                         DocumentCoding::Layout::Compact));
    }
};

QUILLORY_TEST_MAIN(TestDocumentCoding)
#include "tst_documentcoding.moc"
