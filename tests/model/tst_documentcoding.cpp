/*
 * Pins down the JSON form of a MindMapDocument in both directions. Encoding is held to a golden
 * file byte for byte, to a member order and to fixed value forms, and must give nothing at all for
 * a number JSON cannot express. Decoding is tried on documents with members missing, null or of
 * the wrong type, built by minimalDocument from one valid document, and a failure must come with
 * an error text. Random edits of the golden file then compare decoding from bytes with decoding
 * from a QJsonObject. The last test runs the command-line tool and expects the same bytes as the
 * encoder gives.
 */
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

// QUILLORY_FIXTURES has to expand to a string literal, since the path is joined to it at compile
// time.
const QString golden = QStringLiteral(QUILLORY_FIXTURES "/golden-document.json");

QByteArray readFile(const QString &path) {
    QFile f(path);
    // QVERIFY cannot be used here, because on failure it returns without a value and this function
    // returns bytes. A missing file therefore ends the whole run.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// Gives a valid document of the eight required members, with changes. extra is applied before
// drop, so a key named in both ends up absent; minimalDocument({}, {"id"}) leaves the other seven.
QByteArray minimalDocument(const QJsonObject &extra = {}, const QStringList &drop = {}) {
    QJsonObject o{
        {QStringLiteral("id"), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")},
        {QStringLiteral("title"), QStringLiteral("T")},
        {QStringLiteral("createdAt"), QStringLiteral("2026-01-02T03:04:05Z")},
        {QStringLiteral("updatedAt"), QStringLiteral("2026-01-02T03:04:05Z")},
        {QStringLiteral("recordings"), QJsonArray()},
        {QStringLiteral("note"), QJsonObject{{QStringLiteral("overview"), QStringLiteral("")},
                                             {QStringLiteral("sections"), QJsonArray()},
                                             {QStringLiteral("actionItems"), QJsonArray()}}},
        {QStringLiteral("nodes"), QJsonArray()},
        {QStringLiteral("state"), QJsonObject{{QStringLiteral("idle"), QJsonObject()}}}};
    // insert replaces a member of the same name, which is how a row swaps in a bad title or
    // another state.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    for (const QString &key : drop)
        o.remove(key);
    return QJsonDocument(o).toJson();
}

QByteArray withState(const QJsonValue &state) {
    return minimalDocument({{QStringLiteral("state"), state}});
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
        // The message holds quotes and a slash, so the byte comparison below also covers how these
        // are escaped.
        QCOMPARE(document->state,
                 ProcessingState::failed(QStringLiteral("Claude said: \"no\" / retry")));
        const auto encoded = DocumentCoding::encode(*document, DocumentCoding::Layout::Pretty);
        QVERIFY(encoded);
        // This holds only while the golden file is in the encoder's own form, down to order,
        // indentation and last byte. A deliberate change to the pretty layout needs a new golden
        // file.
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
        // Looks for a closing quote followed by a spaced colon instead of any space, as the
        // strings in the document may hold spaces themselves.
        QVERIFY(!compact->contains("\" : "));
        QCOMPARE(DocumentCoding::decodeDocument(*compact), document);
    }

    void memberOrderAndValueForms() {
        MindMapDocument d;
        // Given in lower case with braces; the text below must hold it in upper case without them.
        d.id = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
        d.title = QStringLiteral("a/b");
        d.titleLocked = true;
        d.coverColor = 3;
        d.coverColorModern = 9007199254740993; // beyond a double's precision
        d.createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
        Recording r;
        r.isText = true;
        r.duration = 2.5;
        Recording imported;
        imported.sourceName = QStringLiteral("Team call.mp4");
        d.recordings = {r, imported};
        d.nodes = {{QStringLiteral("n"), QStringLiteral("p"), QStringLiteral("l")}};
        const QByteArray text = *DocumentCoding::encode(d, DocumentCoding::Layout::Compact);
        // Compares first occurrences. A missing first name fails by the explicit test, and a
        // missing second one fails too, since indexOf then gives -1 and no position is below that.
        auto before = [&](const char *a, const char *b) {
            return text.indexOf(a) >= 0 && text.indexOf(a) < text.indexOf(b);
        };
        // The pairs checked here are in alphabetical order, within the document, a recording and a
        // node alike.
        QVERIFY(before("\"coverColor\"", "\"coverColorModern\""));
        QVERIFY(before("\"nodes\"", "\"note\""));
        QVERIFY(before("\"title\"", "\"titleLocked\""));
        QVERIFY(before("\"audioFileName\"", "\"date\""));
        QVERIFY(before("\"id\":\"", "\"isText\""));
        QVERIFY(before("\"label\"", "\"parentId\""));
        QVERIFY(text.contains("\"title\":\"a\\/b\""));
        QVERIFY(text.contains("\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\""));
        QVERIFY(text.contains("\"createdAt\":\"2026-03-04T05:06:07Z\""));
        // The number is 2^53 + 1. Had it passed through a double on the way it would read
        // 9007199254740992.
        QVERIFY(text.contains("\"coverColorModern\":9007199254740993"));
        QVERIFY(text.contains("\"duration\":2.5"));
        // Only an import's recording names its source.
        QCOMPARE(text.count("\"sourceName\""), 1);
        QVERIFY(text.contains("\"sourceName\":\"Team call.mp4\""));
        QVERIFY(text.contains("\"state\":{\"idle\":{}}"));
        // Members that are not set are left out altogether, not written as null.
        QVERIFY(!text.contains("deletedAt") && !text.contains("masked") &&
                !text.contains("builtRecordingIds"));

        // The fraction of a second is dropped: read back, the document differs.
        const auto back = DocumentCoding::decodeDocument(text);
        QVERIFY(back);
        QCOMPARE(back->coverColorModern, d.coverColorModern);
        QCOMPARE(back->recordings[0].sourceName, std::nullopt);
        QCOMPARE(back->recordings[1].sourceName, imported.sourceName);
        // 05:06:07.890 reads back as 05:06:07.000. The fraction is cut off and not rounded, which
        // would have given 05:06:08.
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

    // JSON has no way to write NaN or an infinity, so a document holding one cannot be encoded.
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
        // The bad recording comes second, after one that is fine, so encoding has to give up the
        // whole document and not return what it had up to then.
        d.recordings = {Recording(), r};
        QVERIFY(!DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
        QVERIFY(!DocumentCoding::encode(d, DocumentCoding::Layout::Compact));
    }

    void optionalMembersMissingOrNullReadAsAbsent() {
        const QJsonObject nulls{{QStringLiteral("titleLocked"), QJsonValue::Null},
                                {QStringLiteral("deletedAt"), QJsonValue::Null},
                                {QStringLiteral("masked"), QJsonValue::Null},
                                {QStringLiteral("coverColor"), QJsonValue::Null},
                                {QStringLiteral("coverColorModern"), QJsonValue::Null},
                                {QStringLiteral("builtRecordingIds"), QJsonValue::Null}};
        // Both inputs must read the same: without the members, and with each of them present as
        // null.
        for (const QByteArray &json : {minimalDocument(), minimalDocument(nulls)}) {
            const auto d = DocumentCoding::decodeDocument(json);
            QVERIFY(d);
            QVERIFY(!d->titleLocked && !d->deletedAt && !d->masked && !d->coverColor &&
                    !d->coverColorModern && !d->builtRecordingIds);
            const QByteArray back = *DocumentCoding::encode(*d, DocumentCoding::Layout::Compact);
            // A null that was read is not written back as null; the member disappears. The search
            // is for the bare name, so it would be caught anywhere in the text.
            for (auto it = nulls.begin(); it != nulls.end(); ++it)
                QVERIFY(!back.contains(it.key().toUtf8()));
        }
        // A parentless node: missing or null parentId.
        const auto d = DocumentCoding::decodeDocument(minimalDocument(
            {{QStringLiteral("nodes"),
              QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a")},
                                     {QStringLiteral("label"), QStringLiteral("A")}},
                         QJsonObject{{QStringLiteral("id"), QStringLiteral("b")},
                                     {QStringLiteral("label"), QStringLiteral("B")},
                                     {QStringLiteral("parentId"), QJsonValue::Null}}}}}));
        QVERIFY(d);
        QVERIFY(!d->nodes[0].parentId && !d->nodes[1].parentId);
        // Neither node has a parent, and the root is the first of them in the list.
        QCOMPARE(d->rootNode()->id, QStringLiteral("a"));
    }

    void malformedDocumentsFail_data() {
        QTest::addColumn<QByteArray>("json");
        const QStringList required{QStringLiteral("id"),         QStringLiteral("title"),
                                   QStringLiteral("createdAt"),  QStringLiteral("updatedAt"),
                                   QStringLiteral("recordings"), QStringLiteral("note"),
                                   QStringLiteral("nodes"),      QStringLiteral("state")};
        // Drops one required member at a time, giving eight rows that differ from a valid document
        // in that alone.
        for (const QString &key : required)
            QTest::newRow(qPrintable(QStringLiteral("missing ") + key))
                << minimalDocument({}, {key});
        QTest::newRow("title null")
            << minimalDocument({{QStringLiteral("title"), QJsonValue::Null}});
        // What is wrong here is the length: the last group has 11 digits where a UUID has 12.
        QTest::newRow("lower/short uuid") << minimalDocument(
            {{QStringLiteral("id"), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964F")}});
        // QUuid::fromString accepts braces, so the decoder has to be stricter than that function
        // alone.
        QTest::newRow("uuid with braces") << minimalDocument(
            {{QStringLiteral("id"), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")}});
        QTest::newRow("bad date") << minimalDocument(
            {{QStringLiteral("createdAt"), QStringLiteral("2026-01-02 03:04:05")}});
        // A time without Z or an offset would depend on the reader's own time zone, so it is
        // refused.
        QTest::newRow("date without zone") << minimalDocument(
            {{QStringLiteral("createdAt"), QStringLiteral("2026-01-02T03:04:05")}});
        // The form is right but February has no 30th day, so checking the pattern alone would not
        // be enough.
        QTest::newRow("impossible date") << minimalDocument(
            {{QStringLiteral("updatedAt"), QStringLiteral("2026-02-30T03:04:05Z")}});
        QTest::newRow("number title") << minimalDocument({{QStringLiteral("title"), 3}});
        // A fractional number is refused for a whole-number member instead of being rounded to 1
        // or 2.
        QTest::newRow("fractional cover") << minimalDocument({{QStringLiteral("coverColor"), 1.5}});
        QTest::newRow("string masked")
            << minimalDocument({{QStringLiteral("masked"), QStringLiteral("true")}});
        QTest::newRow("bad built id") << minimalDocument(
            {{QStringLiteral("builtRecordingIds"), QJsonArray{QStringLiteral("nope")}}});
        QTest::newRow("node without label") << minimalDocument(
            {{QStringLiteral("nodes"),
              QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}}}}});
        QTest::newRow("note missing actionItems") << minimalDocument(
            {{QStringLiteral("note"), QJsonObject{{QStringLiteral("overview"), QStringLiteral("")},
                                                  {QStringLiteral("sections"), QJsonArray()}}}});
        // The error lies four levels down, in a point of a section of the note, and still fails
        // the whole document; the bad point is not skipped.
        QTest::newRow("point not a string") << minimalDocument(
            {{QStringLiteral("note"),
              QJsonObject{{QStringLiteral("overview"), QStringLiteral("")},
                          {QStringLiteral("sections"),
                           QJsonArray{QJsonObject{{QStringLiteral("heading"), QStringLiteral("h")},
                                                  {QStringLiteral("points"), QJsonArray{1}}}}},
                          {QStringLiteral("actionItems"), QJsonArray()}}}});
        // A recording without its transcript fails the document too, instead of being dropped from
        // the list.
        QTest::newRow("recording missing transcript") << minimalDocument(
            {{QStringLiteral("recordings"),
              QJsonArray{QJsonObject{
                  {QStringLiteral("id"), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")},
                  {QStringLiteral("date"), QStringLiteral("2026-01-02T03:04:05Z")},
                  {QStringLiteral("duration"), 1},
                  {QStringLiteral("audioFileName"), QStringLiteral("a.m4a")}}}}});
        // This one is valid JSON, but a document has to be an object.
        QTest::newRow("array at top") << QByteArray("[]");
        QTest::newRow("not json") << QByteArray("{\"id\":");
        QTest::newRow("empty") << QByteArray();
    }
    void malformedDocumentsFail() {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!DocumentCoding::decodeDocument(json, &error));
        // Returning nothing is not enough: in each of these cases the caller must also get a text
        // to show.
        QVERIFY(!error.isEmpty());
    }

    // A state is an object with one key naming the case and an object as that key's value. The
    // failed case keeps its message there under "_0".
    void stateObjects_data() {
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("kind");
        // Serves two purposes: the state's message in rows that decode, and the expected error in
        // rows that do not. Where a failing row leaves it empty, the error text is not compared.
        QTest::addColumn<QString>("messageOrError");
        const QString invalidCount = QStringLiteral("Invalid number of keys found, expected one.");
        using C = ProcessingState::Case;
        QTest::newRow("idle") << QJsonValue(QJsonObject{{QStringLiteral("idle"), QJsonObject()}})
                              << true << int(C::Idle) << QString();
        QTest::newRow("idle content ignored")
            << QJsonValue(
                   QJsonObject{{QStringLiteral("idle"), QJsonObject{{QStringLiteral("x"), 1}}}})
            << true << int(C::Idle) << QString();
        QTest::newRow("transcribing")
            << QJsonValue(QJsonObject{{QStringLiteral("transcribing"), QJsonObject()}}) << true
            << int(C::Transcribing) << QString();
        // Only keys that name a case are counted. Here "other" is passed over and one remains;
        // "paused" alone counts as none and idle with summarizing as two, and both of those fail.
        QTest::newRow("summarizing with stranger key")
            << QJsonValue(QJsonObject{{QStringLiteral("summarizing"), QJsonObject()},
                                      {QStringLiteral("other"), 1}})
            << true << int(C::Summarizing) << QString();
        QTest::newRow("failed") << QJsonValue(QJsonObject{{QStringLiteral("failed"),
                                                           QJsonObject{{QStringLiteral("_0"),
                                                                        QStringLiteral("boom")}}}})
                                << true << int(C::Failed) << QStringLiteral("boom");
        QTest::newRow("failed without _0")
            << QJsonValue(QJsonObject{{QStringLiteral("failed"), QJsonObject()}}) << false << 0
            << QString();
        QTest::newRow("failed _0 not text")
            << QJsonValue(
                   QJsonObject{{QStringLiteral("failed"), QJsonObject{{QStringLiteral("_0"), 1}}}})
            << false << 0 << QString();
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << false << 0 << invalidCount;
        QTest::newRow("two cases")
            << QJsonValue(QJsonObject{{QStringLiteral("idle"), QJsonObject()},
                                      {QStringLiteral("summarizing"), QJsonObject()}})
            << false << 0 << invalidCount;
        QTest::newRow("unknown case only")
            << QJsonValue(QJsonObject{{QStringLiteral("paused"), QJsonObject()}}) << false << 0
            << invalidCount;
        // The one key is a known case, so the count is right; it fails because the value is not an
        // object.
        QTest::newRow("case value not an object")
            << QJsonValue(QJsonObject{{QStringLiteral("idle"), true}}) << false << 0 << QString();
        QTest::newRow("state is text")
            << QJsonValue(QStringLiteral("idle")) << false << 0 << QString();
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
            // kind is checked only for rows that decode, so the 0 in failing rows means nothing.
            QCOMPARE(int(d->state.kind()), kind);
            QCOMPARE(d->state.message(), messageOrError);
        } else if (!messageOrError.isEmpty()) {
            QCOMPARE(error, messageOrError);
        }
    }

    void datesInOtherIsoFormsAreRead() {
        // 05:04:05.250 at +02:00 is 03:04:05.250 in UTC, 250 ms after updatedAt. Reading keeps the
        // fraction of a second, although writing drops it.
        const auto d = DocumentCoding::decodeDocument(minimalDocument(
            {{QStringLiteral("createdAt"), QStringLiteral("2026-01-02T05:04:05.250+02:00")},
             {QStringLiteral("updatedAt"), QStringLiteral("2026-01-02T03:04:05Z")}}));
        QVERIFY(d);
        QCOMPARE(d->createdAt, d->updatedAt.addMSecs(250));
    }

    // Every cut and every single-byte change of the golden file either decodes
    // or fails cleanly; none may crash. Each reads as Qt's parser and the
    // object reader read it: the same document, or the same failure.
    void truncatedAndMutatedCopiesNeverCrash() {
        const QByteArray bytes = readFile(golden);
        // Starts at empty input and stops one byte short of the whole file. The last cut must fail
        // as well, so the golden file has to end with its closing brace: with a newline after it,
        // the cut copy would still be a complete document.
        for (int cut = 0; cut < bytes.size(); ++cut)
            QVERIFY(!DocumentCoding::decodeDocument(bytes.left(cut)));
        // The fixed seed makes the same 4000 edits on each run, so a failure can be repeated.
        QRandomGenerator random(20261216);
        const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '0', 'x', '\\', ' ', '\0'};
        int decoded = 0;
        for (int i = 0; i < 4000; ++i) {
            QByteArray copy = bytes;
            const int at = random.bounded(int(copy.size()));
            // A list of single characters gets no terminator, so sizeof is the number of entries,
            // 12, and the closing NUL is one of the replacements. The byte drawn may equal the one
            // it replaces, leaving the copy unchanged.
            copy[at] = replacements[random.bounded(int(sizeof replacements))];
            QString error;
            const auto d = DocumentCoding::decodeDocument(copy, &error);
            QJsonParseError parseError;
            const QJsonDocument parsed = QJsonDocument::fromJson(copy, &parseError);
            // Where Qt cannot parse the copy, or finds something other than an object at the top,
            // only the failure itself is required and the error text is left open.
            if (parseError.error != QJsonParseError::NoError || !parsed.isObject()) {
                QVERIFY(!d);
            } else {
                QString expectedError;
                // The overload taking Qt's parsed object serves as the reference. Decoding the
                // bytes must agree with it in the document and, where that fails, in the error
                // text.
                const auto expected =
                    DocumentCoding::decodeDocument(parsed.object(), &expectedError);
                QCOMPARE(d, expected);
                QCOMPARE(error, expectedError);
            }
            if (d) {
                ++decoded;
                // What decodes must also encode, so no edit may let in a value that could not be
                // saved again.
                QVERIFY(DocumentCoding::encode(*d, DocumentCoding::Layout::Pretty).has_value());
            }
        }
        QVERIFY(decoded > 0); // harmless edits (inside strings) still read
    }

    void toolCheckPrintsTheCanonicalForm() {
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("doc"), QStringLiteral("check"), golden});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        // The bytes must match exactly, so the tool may not add a newline of its own at the end.
        QCOMPARE(tool.readAllStandardOutput(), readFile(golden));

        QTemporaryDir dir;
        QFile bad(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // An empty state object is well-formed JSON, so the tool fails on the content and not in
        // the parser.
        bad.write(withState(QJsonObject()));
        // Closing writes out what is still buffered, which has to happen before the tool opens the
        // file.
        bad.close();
        // The same QProcess can be started again because the wait above has seen the earlier run
        // end.
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("doc"), QStringLiteral("check"), bad.fileName()});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(
            tool.readAllStandardError().contains("Invalid number of keys found, expected one."));
        // On failure the message goes to standard error and nothing to standard output, so a
        // caller that redirects the output gets no part of a document.
        QVERIFY(tool.readAllStandardOutput().isEmpty());

        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("doc"), QStringLiteral("compact"), golden});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(tool.readAllStandardOutput(),
                 *DocumentCoding::encode(*DocumentCoding::decodeDocument(readFile(golden)),
                                         DocumentCoding::Layout::Compact));
    }
};

QUILLORY_TEST_MAIN(TestDocumentCoding)
#include "tst_documentcoding.moc"
