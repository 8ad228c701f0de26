/*
 * Pins down the JSON form of a recording session: the exact bytes written, what survives a round
 * trip, and which inputs are refused as a whole. Most tests start from fullSession() and change
 * one field. Encoding and decoding both return an optional, and an empty one means the session
 * could not be written or the text could not be read.
 */
#include "TestMain.h"
#include "capture/RecordingSession.h"

#include <cmath>

namespace {

// Sets every optional field, so that a field forgotten in encoding, decoding or comparing shows
// up. The ids are given in different cases because the record always holds them in upper case
// here.
RecordingSession fullSession() {
    RecordingSession s;
    s.id = QUuid::fromString(QStringLiteral("5a1e0c2d-1111-4222-8333-444455556666"));
    s.mapId = QUuid::fromString(QStringLiteral("0F0E0D0C-0B0A-4908-8706-050403020100"));
    s.startedAt = QDateTime(QDate(2026, 5, 1), QTime(9, 15, 7), Qt::UTC);
    s.segmentFiles = {QStringLiteral("S-part1.caf"), QStringLiteral("S-part2.caf")};
    s.callClips =
        QList<CallClip>{{QStringLiteral("S-part1.caf"), QStringLiteral("S-part1-call1.caf"), 2.5}};
    s.callFiles =
        QMap<QString, QString>{{QStringLiteral("S-part2.caf"), QStringLiteral("old-call.caf")}};
    return s;
}

} // namespace

class TestRecordingSession : public QObject {
    Q_OBJECT
private slots:
    // Compares bytes, so key order counts: keys are alphabetical, also inside a clip, with no
    // white space and ids without braces.
    void writesTheCompactRecord() {
        RecordingSession s = fullSession();
        // 09:15:07.900 must be written as 09:15:07Z; rounding would give 09:15:08Z.
        s.startedAt = s.startedAt.addMSecs(900); // dropped, not rounded
        QCOMPARE(*RecordingSessionCoding::encode(s),
                 QByteArray("{\"callClips\":[{\"file\":\"S-part1-call1.caf\",\"offset\":2.5,"
                            "\"part\":\"S-part1.caf\"}],\"callFiles\":{\"S-part2.caf\":"
                            "\"old-call.caf\"},\"id\":\"5A1E0C2D-1111-4222-8333-444455556666\","
                            "\"mapId\":\"0F0E0D0C-0B0A-4908-8706-050403020100\",\"segmentFiles\":"
                            "[\"S-part1.caf\",\"S-part2.caf\"],\"startedAt\":"
                            "\"2026-05-01T09:15:07Z\"}"));
        // Unset optionals leave their key out altogether, while an empty segmentFiles is still
        // written as [], since a record without that key cannot be read back.
        RecordingSession bare = fullSession();
        bare.mapId.reset();
        bare.callClips.reset();
        bare.callFiles.reset();
        bare.segmentFiles.clear();
        QCOMPARE(*RecordingSessionCoding::encode(bare),
                 QByteArray("{\"id\":\"5A1E0C2D-1111-4222-8333-444455556666\",\"segmentFiles\":[],"
                            "\"startedAt\":\"2026-05-01T09:15:07Z\"}"));
    }

    void roundTripsAndCompares() {
        const RecordingSession s = fullSession();
        QCOMPARE(RecordingSessionCoding::decode(*RecordingSessionCoding::encode(s)), s);
        // Equal sessions must hash alike, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(s), qHash(fullSession()));
        RecordingSession other = s;
        // Only the offset inside one clip differs, 2.25 against 2.5, so comparison has to reach
        // into the clips.
        other.callClips->first().offset = 2.25;
        QVERIFY(other != s);
    }

    // NaN is unequal even to itself, and that carries up from the clip to the session. JSON has no
    // way to write NaN, so encoding gives no result.
    void nanOffsetIsNeverEqualAndCannotBeWritten() {
        RecordingSession s = fullSession();
        s.callClips->first().offset = std::nan("");
        const CallClip clip = s.callClips->first();
        QVERIFY(!(clip == clip));
        RecordingSession twin = fullSession();
        twin.callClips->first().offset = std::nan("");
        QVERIFY(twin != s);
        QVERIFY(!RecordingSessionCoding::encode(s));
    }

    // Each row changes one thing in a readable record. One bad value, even inside a list or map,
    // makes the whole record unreadable instead of being skipped.
    void reads_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        const QByteArray id = "\"id\":\"5a1e0c2d-1111-4222-8333-444455556666\"";
        const QByteArray rest =
            "\"startedAt\":\"2026-05-01T09:15:07Z\",\"segmentFiles\":[\"a.caf\"]";
        QTest::newRow("lower-case id") << "{" + id + "," + rest + "}" << true;
        // An explicit null reads the same as an absent key.
        QTest::newRow("null optionals")
            << "{" + id + "," + rest + ",\"mapId\":null,\"callClips\":null,\"callFiles\":null}"
            << true;
        // Keys that are not known are ignored, so a record with additional fields stays readable.
        QTest::newRow("unknown key") << "{" + id + "," + rest + ",\"extra\":[1]}" << true;
        QTest::newRow("malformed") << "{" + id + "," + rest << false;
        QTest::newRow("no segmentFiles")
            << "{" + id + ",\"startedAt\":\"2026-05-01T09:15:07Z\"}" << false;
        QTest::newRow("clip without offset")
            << "{" + id + "," + rest + ",\"callClips\":[{\"part\":\"a.caf\",\"file\":\"c.caf\"}]}"
            << false;
        QTest::newRow("date not ISO")
            << "{" + id + ",\"startedAt\":\"1 May 2026\",\"segmentFiles\":[]}" << false;
        QTest::newRow("bad id") << "{\"id\":\"42\"," + rest + "}" << false;
        QTest::newRow("bad mapId") << "{" + id + "," + rest + ",\"mapId\":\"x\"}" << false;
        QTest::newRow("segment not text")
            << "{" + id + ",\"startedAt\":\"2026-05-01T09:15:07Z\",\"segmentFiles\":[1]}" << false;
        QTest::newRow("call file not text")
            << "{" + id + "," + rest + ",\"callFiles\":{\"a.caf\":3}}" << false;
        QTest::newRow("array") << QByteArray("[]") << false;
    }
    // The readable rows all use the same segment list and set no optional, so one set of checks
    // fits them all.
    void reads() {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const auto s = RecordingSessionCoding::decode(json);
        QCOMPARE(s.has_value(), readable);
        if (s) {
            QVERIFY(!s->mapId);
            QVERIFY(!s->callClips);
            QVERIFY(!s->callFiles);
            QCOMPARE(s->segmentFiles, QStringList{QStringLiteral("a.caf")});
        }
    }
};

QUILLORY_TEST_MAIN(TestRecordingSession)
#include "tst_recordingsession.moc"
