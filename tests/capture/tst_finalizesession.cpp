/*
 * Checks that a recording session's segments and call clips are joined into one .m4a file, and
 * what is left on disk when they cannot be. The tests write short files of silence and tones into
 * a journal folder, run the finalizing, joining or moving code or the command-line tool on them,
 * and inspect the folders afterwards. Where a join succeeds they decode it to 16 kHz mono and look
 * for the tone at the sample where the segment lengths and clip offsets put it. A fresh pair of
 * folders for each test and data row lets a test account for every file it finds there.
 */
#include "MediaFixtures.h"
#include "TestMain.h"
#include "capture/MergeAudio.h"
#include "capture/RecordingJournal.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/CafReader.h"
#include "platform/audio/CafWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <vector>

using Samples = std::vector<qint16>;

namespace {

// Samples per second of both the written CAF files and the decoded result, so positions in the two
// can be compared directly: 15 s is sample 240,000.
constexpr int rate = 16000;

Samples silence(double seconds) {
    // The length is cut to whole samples. Parentheses are needed, as braces would be read as a
    // list of two samples.
    return Samples(qsizetype(seconds * rate), 0);
}

// The peak of 12,000 gives an RMS of about 8,485, well above the 2,000 that loud() asks for.
// Different frequencies make files of equal length differ in their bytes.
Samples tone(double seconds, double frequency = 1000) {
    Samples s(qsizetype(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(12000 * std::sin(2 * M_PI * frequency * double(i) / rate));
    return s;
}

// Puts b after a in time; it does not mix them. The left side is taken by value, so the caller's
// samples stay as they were.
Samples operator+(Samples a, const Samples &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool writeCaf(const QString &path, const Samples &samples) {
    CafWriter writer;
    // Closing counts as part of the write: a file that could not be closed properly is reported as
    // a failure, too.
    return writer.open(path) && writer.write(samples.data(), qint64(samples.size())) &&
           writer.close();
}

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // The file is flushed and closed as f goes out of scope, so the next reader sees all the
    // bytes.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path) {
    QFile f(path);
    // A missing file reads as empty, so comparing it with contents that are not empty fails as it
    // should.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole file decoded to 16 kHz mono, as the application reads audio.
Samples decodeAll(const QString &path) {
    AudioFileReader reader;
    if (!reader.open(path))
        return {};
    Samples all;
    Samples block(4096);
    qint64 n;
    // Zero is the end of the sound and a negative count a failed read. Either one ends the loop
    // with what was decoded so far, so a test has to check the length to notice a short result.
    while ((n = reader.read(block.data(), qint64(block.size()))) > 0)
        all.insert(all.end(), block.begin(), block.begin() + n);
    return all;
}

// The sum stops at the end of the sound but is still divided by the full count, so the part of a
// window past the end counts as silence. The lower bound of 1 avoids dividing by zero.
double rms(const Samples &s, qsizetype from, qsizetype count) {
    double sum = 0;
    for (qsizetype i = from; i < from + count && i < qsizetype(s.size()); ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / std::max<qsizetype>(count, 1));
}

// Levels from 300 to 2000 are neither loud nor quiet, so a faint remnant of a tone passes neither
// check. An empty sound is never loud but always quiet, so quiet() proves something only once the
// length is known.
bool loud(const Samples &s, qsizetype from, qsizetype count) {
    return rms(s, from, count) > 2000;
}
bool quiet(const Samples &s, qsizetype from, qsizetype count) {
    return rms(s, from, count) < 300;
}

// The first sample of a 10 ms window that holds the tone.
qsizetype onset(const Samples &s, qsizetype from = 0) {
    // A window is loud as soon as about ten of its 160 samples hold a 1 kHz tone. The index found
    // can therefore lie some 150 samples ahead of the tone, which is why the tests accept a
    // difference of 160.
    for (qsizetype i = from; i + 160 <= qsizetype(s.size()); i += 8) {
        if (loud(s, i, 160))
            return i;
    }
    // No window was loud, or the sound is shorter than one window.
    return -1;
}

// The join's error, or an empty text when it succeeded. (QCoro::waitFor
// does not return when the awaited task throws, so the failure is caught
// inside a coroutine.)
QCoro::Task<QString> mergeError(QList<JoinPart> parts, QString output) {
    // The coroutine takes its parameters by value, so its own frame keeps them alive while the
    // join is suspended.
    auto merging = mergeAudio(parts, output);
    try {
        co_await std::move(merging);
    } catch (const Failure &error) {
        // A failure without a description still needs some text, because an empty result means
        // success to the callers.
        co_return error.description().isEmpty() ? QStringLiteral("failed") : error.description();
    }
    co_return QString();
}

// Hidden files are listed as well, so a leftover partial file with a leading dot would be noticed.
// A folder that does not exist gives an empty list, and sorting by name lets two listings be
// compared.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// The test functions share only the folders below. m_root lasts as long as the test object, so
// earlier rounds' folders remain beside the current ones until the end.
class TestFinalizeSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_journal;
    QString m_audio;
    // Numbers the folders: the first test gets journal1 and audio1, the next test or data row
    // journal2 and audio2.
    int m_round = 0;

    QString journalFile(const QString &name) const { return QDir(m_journal).filePath(name); }

    RecordingJournal::FinalizedSession finalize(const RecordingSession &session) {
        // Runs the event loop until the task is done, so the tests can stay plain functions. The
        // destination comes before the journal in the arguments; both are plain strings, so
        // swapping them would compile.
        return QCoro::waitFor(RecordingJournal::finalizeSession(session, m_audio, m_journal));
    }

    // The one joined file of a successful finalize, decoded.
    Samples joinedAudio(const RecordingJournal::FinalizedSession &result) {
        // Anything but a single .m4a directly in the audio folder gives an empty sound. Callers
        // check the length or a loud stretch before they rely on quiet(), which an empty sound
        // would pass.
        if (result.files.size() != 1 || !result.files[0].endsWith(QStringLiteral(".m4a")) ||
            QFileInfo(result.files[0]).dir() != QDir(m_audio))
            return {};
        return decodeAll(result.files[0]);
    }

private slots:
    // Qt Test calls this before every test function and every data row.
    void init() {
        ++m_round;
        m_journal = m_root.filePath(QStringLiteral("journal%1").arg(m_round));
        m_audio = m_root.filePath(QStringLiteral("audio%1").arg(m_round));
        QVERIFY(QDir().mkpath(m_journal));
        QVERIFY(QDir().mkpath(m_audio));
    }

    void clipLandsAtItsOffsetIntoItsSegment() {
        // The first clip of the recording belongs to the third segment and
        // starts 10 s into it, after 5 s of earlier segments.
        RecordingSession session;
        session.segmentFiles = {QStringLiteral("s1.caf"), QStringLiteral("s2.caf"),
                                QStringLiteral("s3.caf")};
        session.callClips =
            QList<CallClip>{{QStringLiteral("s3.caf"), QStringLiteral("s3-call1.caf"), 10.0}};
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), silence(2)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s2.caf")), silence(3)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s3.caf")), silence(14)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s3-call1.caf")), tone(1)));

        const auto result = finalize(session);
        // 2 + 3 + 14 s; the clip lies within its segment and adds nothing.
        QCOMPARE(result.duration, 19.0);
        const Samples out = joinedAudio(result);
        // 19 s is 304,000 samples. Fewer would mean lost sound; fewer than 1024 more are accepted
        // as padding at the end of the encoded file.
        QVERIFY2(out.size() >= 19 * rate && out.size() < 19 * rate + 1024,
                 qPrintable(QString::number(out.size())));
        // 5 s of earlier segments and the 10 s offset put the tone at sample 240,000. An offset
        // counted from the start of the recording would put it at 160,000.
        QVERIFY2(std::abs(onset(out) - 15 * rate) <= 160, qPrintable(QString::number(onset(out))));
        // The clip ends at 16 s. From 20 ms later, the next 2 s must be silent again.
        QVERIFY(quiet(out, 16 * rate + 320, 2 * rate));
        // Finalizing leaves the journal as it is; the caller removes it.
        QCOMPARE(filesIn(m_journal).size(), 4);
    }

    // A clip of 3 s belongs to a segment of 1 s, so its last 2 s must not be heard over the
    // segment that follows.
    void longClipIsCutAtItsSegmentsEnd() {
        RecordingSession session;
        session.segmentFiles = {QStringLiteral("s1.caf"), QStringLiteral("s2.caf")};
        session.callClips =
            QList<CallClip>{{QStringLiteral("s1.caf"), QStringLiteral("s1-call1.caf"), 0.0}};
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), silence(1)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s2.caf")), silence(2)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1-call1.caf")), tone(3)));

        const Samples out = joinedAudio(finalize(session));
        QVERIFY(out.size() >= 3 * rate);
        // The tone is checked from sample 160 to 15,680 and the silence from 16,320 to 48,000,
        // leaving a margin around the cut at 16,000.
        QVERIFY(loud(out, 160, rate - 480));
        QVERIFY(quiet(out, rate + 320, 2 * rate - 320));
    }

    // The limit is 4096 bytes of file size: a piece of that size is left out, one byte more is
    // used. A size of 0 in a row means that the file keeps its full length.
    void smallPiecesAreLeftOut_data() {
        QTest::addColumn<int>("segmentBytes");
        QTest::addColumn<int>("clipBytes");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<bool>("clipHeard");
        QTest::newRow("segment of 4096 bytes") << 4096 << 0 << false << false;
        // The clip is not heard here although its file is whole: 4097 bytes hold less than 0.13 s
        // of segment, and the clip starts at 0.5 s, past the segment's end.
        QTest::newRow("segment of 4097 bytes") << 4097 << 0 << true << false;
        QTest::newRow("clip of 4096 bytes") << 0 << 4096 << true << false;
        QTest::newRow("clip of 4097 bytes") << 0 << 4097 << true << true;
    }
    void smallPiecesAreLeftOut() {
        QFETCH(int, segmentBytes);
        QFETCH(int, clipBytes);
        QFETCH(bool, joined);
        QFETCH(bool, clipHeard);
        RecordingSession session;
        session.segmentFiles = {QStringLiteral("s1.caf")};
        session.callClips =
            QList<CallClip>{{QStringLiteral("s1.caf"), QStringLiteral("s1-call1.caf"), 0.5}};
        // Files cut to an exact size, as a recording stopped early leaves them.
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), silence(segmentBytes ? 1 : 2)));
        // One second is 32,000 bytes of samples, so resizing shortens the file and leaves its
        // header stating the old length.
        if (segmentBytes)
            QVERIFY(QFile::resize(journalFile(QStringLiteral("s1.caf")), segmentBytes));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1-call1.caf")), tone(1)));
        if (clipBytes)
            QVERIFY(QFile::resize(journalFile(QStringLiteral("s1-call1.caf")), clipBytes));

        const auto result = finalize(session);
        // Without a usable segment nothing is filed, not even the clip, whose file is whole in
        // this row.
        if (!joined) {
            QVERIFY(result.files.isEmpty());
            QCOMPARE(result.duration, 0.0);
            QVERIFY(filesIn(m_audio).isEmpty());
            return;
        }
        const Samples out = joinedAudio(result);
        QVERIFY(!out.empty());
        // onset() is -1 when the clip was left out; otherwise the tone starts at 0.5 s, sample
        // 8,000.
        QCOMPARE(onset(out) >= 0, clipHeard);
        if (clipHeard)
            QVERIFY(std::abs(onset(out) - rate / 2) <= 160);
    }

    // In the first row the size field holds -1, which CAF uses for a data chunk of unknown length.
    // In the second it still states the full 3 s.
    void segmentCutShortIsJoinedToItsLastSample_data() {
        QTest::addColumn<bool>("sizeUnknown");
        QTest::newRow("writer never closed") << true;
        QTest::newRow("stated size beyond the file") << false;
    }
    void segmentCutShortIsJoinedToItsLastSample() {
        QFETCH(bool, sizeUnknown);
        RecordingSession session;
        session.segmentFiles = {QStringLiteral("s1.caf"), QStringLiteral("s2.caf")};
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), silence(1)));
        const QString cut = journalFile(QStringLiteral("s2.caf"));
        QVERIFY(writeCaf(cut, silence(1) + tone(2)));
        const auto info = CafReader::probe(cut);
        QVERIFY(info);
        // A crash mid-write: 2.5 s of samples and half of the next one.
        const qint64 whole = qint64(2.5 * rate);
        // 40,000 samples of two bytes and one byte more: the odd byte is no whole sample and must
        // not keep the rest from being read.
        QVERIFY(QFile::resize(cut, info->dataOffset + 2 * whole + 1));
        if (sizeUnknown) {
            // The file is closed at the end of this block, so the changed bytes are written out
            // before the session is finalized.
            QFile f(cut);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // In CAF, the 8-byte size and a 4-byte edit count stand right before the samples, so
            // the size begins 12 bytes ahead of them.
            QVERIFY(f.seek(info->dataOffset - 12)); // the data chunk's size field
            QVERIFY(f.write(QByteArray(8, '\xff')) == 8);
        }

        const Samples out = joinedAudio(finalize(session));
        // 16,000 samples of the first segment and 40,000 of the cut one make 56,000. The tone runs
        // to the end of the cut segment, so the loud stretch from 55,200 to 55,840 shows that its
        // tail was kept.
        const qint64 expected = rate + whole;
        QVERIFY2(qint64(out.size()) >= expected && qint64(out.size()) < expected + 1024,
                 qPrintable(QString::number(out.size())));
        QVERIFY(loud(out, expected - 800, 640));
    }

    // The raw files get a second name in the audio folder; their journal
    // names go only when the session is removed after filing, and taking
    // the result back leaves the session as it was.
    void failedJoinLinksTheRawFilesInOrder_data() {
        QTest::addColumn<bool>("filed");
        QTest::newRow("filed") << true;
        QTest::newRow("taken back") << false;
    }

    void failedJoinLinksTheRawFilesInOrder() {
        QFETCH(bool, filed);
        RecordingSession session;
        session.segmentFiles = {QStringLiteral("s1.caf"), QStringLiteral("s2.caf"),
                                QStringLiteral("s3.caf")};
        // The clips of s1 are listed with the one of s3 between them, so the order of the result
        // cannot simply be the order of this list.
        session.callClips =
            QList<CallClip>{{QStringLiteral("s1.caf"), QStringLiteral("s1-call1.caf"), 0.1},
                            {QStringLiteral("s3.caf"), QStringLiteral("s3-call1.caf"), 0.0},
                            {QStringLiteral("s1.caf"), QStringLiteral("s1-call2.caf"), 0.5}};
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), tone(1)));
        // At 6000 bytes the file is over the size limit, so it is not left out as too small but
        // makes the join fail.
        QVERIFY(
            writeBytes(journalFile(QStringLiteral("s2.caf")), QByteArray(6000, 'z'))); // not audio
        QVERIFY(writeCaf(journalFile(QStringLiteral("s3.caf")), tone(2, 500)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1-call1.caf")), tone(1, 300)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1-call2.caf")), tone(1, 700)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s3-call1.caf")), tone(1, 900)));
        // Each segment is followed by its own clips, then comes the next segment.
        const QStringList order{QStringLiteral("s1.caf"),       QStringLiteral("s1-call1.caf"),
                                QStringLiteral("s1-call2.caf"), QStringLiteral("s2.caf"),
                                QStringLiteral("s3.caf"),       QStringLiteral("s3-call1.caf")};
        QList<QByteArray> contents;
        for (const QString &name : order)
            contents << readBytes(journalFile(name));

        const auto result = finalize(session);
        QCOMPARE(result.duration, 3.0); // what can be measured of the segments
        QCOMPARE(result.files.size(), order.size());
        // Every piece must be readable under both names at this point: the new one in the audio
        // folder and the old one in the journal.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QVERIFY(result.files[i].endsWith(QStringLiteral(".caf")));
            QCOMPARE(QFileInfo(result.files[i]).dir(), QDir(m_audio));
            QCOMPARE(readBytes(result.files[i]), contents[i]);
            QCOMPARE(readBytes(journalFile(order[i])), contents[i]);
        }
        QCOMPARE(filesIn(m_audio).size(), order.size()); // no .m4a, no partial file

        // Each way removes one set of names and must leave the contents readable through the
        // other.
        if (filed) {
            RecordingJournal::removeFiledSession(session, m_journal);
            QVERIFY(filesIn(m_journal).isEmpty());
            for (qsizetype i = 0; i < order.size(); ++i)
                QCOMPARE(readBytes(result.files[i]), contents[i]);
        } else {
            RecordingJournal::withdrawFiles(session, result.files, m_journal);
            QVERIFY(filesIn(m_audio).isEmpty());
            for (qsizetype i = 0; i < order.size(); ++i)
                QCOMPARE(readBytes(journalFile(order[i])), contents[i]);
        }
    }

    // A destination that can take neither the join nor the pieces takes
    // none of them: the session stays whole in the journal, to be filed
    // later, and nothing goes to the system Trash.
    void filesThatCannotBePlacedStayInTheJournal() {
        RecordingSession session;
        session.segmentFiles = {QStringLiteral("s1.caf"), QStringLiteral("s2.caf")};
        session.callClips =
            QList<CallClip>{{QStringLiteral("s1.caf"), QStringLiteral("s1-call1.caf"), 0.0}};
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), tone(1)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1-call1.caf")), tone(1)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s2.caf")), tone(1)));
        const QStringList before = filesIn(m_journal);
        // This folder is never created, so neither a joined file nor a raw piece can be placed in
        // it.
        const QString gone = m_root.filePath(QStringLiteral("no-such-folder"));
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(QDir().mkpath(data)); // as in any home, the Trash's parent exists

        // Called directly, since finalize() passes the audio folder, which exists.
        const auto result =
            QCoro::waitFor(RecordingJournal::finalizeSession(session, gone, m_journal));
        QVERIFY(result.files.isEmpty());
        // The two segments are still measured, 1 s each, although no file was placed.
        QCOMPARE(result.duration, 2.0);
        QCOMPARE(filesIn(m_journal), before);
        QVERIFY(filesIn(data + QStringLiteral("/Trash/files")).isEmpty());
        // The session still has pieces to join, so it can be finalized again later.
        QVERIFY(!RecordingJournal::joinPieces(session, m_journal).isEmpty());
    }

    // The new name is an uppercase UUID with the old suffix, so pieces of the same name from
    // different sessions do not collide. A second move of the same path fails, as the source is
    // gone.
    void moveToFolderNamesTheFileAfresh() {
        QVERIFY(writeBytes(journalFile(QStringLiteral("piece.caf")), "abc"));
        const auto moved =
            RecordingJournal::moveToFolder(journalFile(QStringLiteral("piece.caf")), m_audio);
        QVERIFY(moved);
        QVERIFY(QFileInfo(*moved).fileName().contains(QRegularExpression(QStringLiteral(
            "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.caf$"))));
        QCOMPARE(readBytes(*moved), QByteArray("abc"));
        QVERIFY(!QFile::exists(journalFile(QStringLiteral("piece.caf"))));
        QVERIFY(!RecordingJournal::moveToFolder(journalFile(QStringLiteral("piece.caf")), m_audio));
    }

    void mergeReplacesOutputSkipsBadClipsAndSilentSegments() {
        const QString output = QDir(m_audio).filePath(QStringLiteral("joined.m4a"));
        // An older file at the output path, whose bytes must not survive in the result.
        QVERIFY(writeBytes(output, QByteArray(50000, 'x')));
        const QString video = QDir(m_journal).filePath(QStringLiteral("video-only.mp4"));
        QString error;
        QVERIFY2(MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"),
                                        QStringLiteral("-i"),
                                        QStringLiteral("color=c=red:s=64x48:r=5:d=2"),
                                        QStringLiteral("-c:v"), QStringLiteral("mpeg4"), video},
                                       &error),
                 qPrintable(error));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), silence(1)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("s3.caf")), silence(2)));
        QVERIFY(writeCaf(journalFile(QStringLiteral("heard.caf")), tone(0.5)));
        QVERIFY(writeBytes(journalFile(QStringLiteral("broken.caf")), QByteArray(9000, 'q')));

        // The segment without audio is left out with its clip, and the third
        // segment starts where the first ended.
        const QList<JoinPart> parts{{journalFile(QStringLiteral("s1.caf")),
                                     {{journalFile(QStringLiteral("broken.caf")), 0.0}}},
                                    {video, {{journalFile(QStringLiteral("heard.caf")), 0.0}}},
                                    {journalFile(QStringLiteral("s3.caf")),
                                     {{journalFile(QStringLiteral("missing.caf")), 0.0},
                                      {journalFile(QStringLiteral("heard.caf")), 1.0}}}};
        // A timer of 0 ms fires on each pass of the event loop. If the join blocked this thread,
        // the count would stay at 0.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(0);
        const QString joinError = QCoro::waitFor(mergeError(parts, output));
        QVERIFY2(joinError.isEmpty(), qPrintable(joinError));
        QVERIFY(ticks > 0); // the main thread went on while the join ran

        const Samples out = decodeAll(output);
        // 1 s and 2 s make 48,000 samples; the 2 s of video add none.
        QVERIFY2(out.size() >= 3 * rate && out.size() < 3 * rate + 1024,
                 qPrintable(QString::number(out.size())));
        // The tone starts 1 s into the third part, which itself starts at 1 s. Had the clip of the
        // video been used, the tone would be heard at 1 s already.
        QVERIFY(std::abs(onset(out) - 2 * rate) <= 160);
        QCOMPARE(filesIn(m_audio), QStringList{QStringLiteral("joined.m4a")});
    }

    // Unlike an unusable clip, which is skipped, an unusable segment makes the whole join fail.
    void mergeFailsWithoutLeavingAFile_data() {
        QTest::addColumn<QString>("segment");
        QTest::newRow("segment is not audio") << "broken.caf";
        QTest::newRow("segment is missing") << "missing.caf";
        QTest::newRow("no audio at all") << "video-only.mp4";
    }
    void mergeFailsWithoutLeavingAFile() {
        QFETCH(QString, segment);
        QVERIFY(writeCaf(journalFile(QStringLiteral("good.caf")), silence(1)));
        QVERIFY(writeBytes(journalFile(QStringLiteral("broken.caf")), QByteArray(9000, 'q')));
        QVERIFY(MediaFixtures::ffmpeg(
            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("color=c=red:s=64x48:r=5:d=1"), QStringLiteral("-c:v"),
             QStringLiteral("mpeg4"), journalFile(QStringLiteral("video-only.mp4"))}));
        QList<JoinPart> parts{{journalFile(segment), {}}};
        // With a good segment first, the failure comes from a later part, and no partial output
        // may remain. The video stays alone, because beside a good segment it would merely be
        // skipped.
        if (segment != QStringLiteral("video-only.mp4"))
            parts.prepend({journalFile(QStringLiteral("good.caf")), {}});
        const QString output = QDir(m_audio).filePath(QStringLiteral("joined.m4a"));
        QVERIFY(!QCoro::waitFor(mergeError(parts, output)).isEmpty());
        QVERIFY(filesIn(m_audio).isEmpty());
    }

    void toolFinalizesAJournalSession() {
        QTemporaryDir dataHome;
        // The tool is given only the data folder and finds the journal at this path below it.
        const QString journal = dataHome.filePath(QStringLiteral("Quillory/In Progress"));
        const QString out = dataHome.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(journal));
        QVERIFY(QDir().mkpath(out));
        RecordingSession session;
        session.segmentFiles = {QStringLiteral("s1.caf"), QStringLiteral("s2.caf")};
        QVERIFY(writeCaf(journal + QStringLiteral("/s1.caf"), tone(1)));
        QVERIFY(writeCaf(journal + QStringLiteral("/s2.caf"), tone(2)));
        // The tool runs as a process of its own and knows the session only from what is saved
        // here.
        RecordingJournal::saveSession(session, journal);
        const QString id = session.id.toString(QUuid::WithoutBraces).toUpper();

        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("--data-dir"), dataHome.path(), QStringLiteral("journal"),
                    QStringLiteral("finalize"), id, QStringLiteral("--to"), out});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The tool prints the path of the joined file, then the duration of 1 s + 2 s with three
        // decimals.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(out) && lines[0].endsWith(QStringLiteral(".m4a")));
        QCOMPARE(lines[1], QString(QStringLiteral("duration 3.000")));
        QVERIFY(decodeAll(lines[0]).size() >= 3 * rate);

        // An id that belongs to no session must end with status 1. The process object can be
        // started again because its first run has finished.
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("--data-dir"), dataHome.path(), QStringLiteral("journal"),
                    QStringLiteral("finalize"), QUuid::createUuid().toString(),
                    QStringLiteral("--to"), out});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 1);
    }
};

QUILLORY_TEST_MAIN(TestFinalizeSession)
#include "tst_finalizesession.moc"
