// The cloud database over the local socket of a throw-away PostgreSQL
// server (scripts/clouddb-server): 1,000 document records saved in batches
// of 50 and fetched as zone changes (time per record), and one 60-minute
// M4A asset saved and fetched (throughput), against psql's \copy of the
// same bytes in and out. Goal: the asset at least half \copy's throughput.
#include "ThrowAwayServer.h"
#include "platform/async/RunToEnd.h"
#include "platform/clouddb/CloudDatabase.h"
#include "sync/CloudForm.h"
#include "sync/CloudLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Each document gets three recordings with 40 repeats of a 44-character sentence (1,760 characters
// each, 5,280 in all) and a flat tree of 40 nodes, so the text outweighs the structure.
MindMapDocument sampleDocument(int n) {
    MindMapDocument d;
    d.title = QStringLiteral("Planning session %1").arg(n);
    for (int i = 0; i < 3; ++i) {
        Recording r;
        r.duration = 600;
        r.audioFileName = r.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
        r.transcript = QStringLiteral("We went through the plan and who does what. ").repeated(40);
        d.recordings.append(r);
    }
    // The root has no parent and goes in first; the 39 ideas after it all name it by the id
    // "root".
    d.nodes.append({QStringLiteral("root"), std::nullopt, d.title});
    for (int i = 1; i < 40; ++i)
        d.nodes.append({QStringLiteral("n%1").arg(i), QStringLiteral("root"),
                        QStringLiteral("Idea %1").arg(i)});
    return d;
}

// Decimal megabytes per second: 50,000,000 bytes in 500,000,000 ns is 50 / 0.5 = 100.
double mbPerSecond(qint64 bytes, qint64 nanoseconds) {
    return (bytes / 1e6) / (nanoseconds / 1e9);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    QTemporaryDir runtime;
    usePrivateRuntime(runtime.path());
    // Declared after both temporary folders, so it is destroyed before them; its own folder lies
    // inside `work`.
    ThrowAwayServer server(work.filePath(QStringLiteral("server")));
    if (!server.start())
        return 1;
    // From here on only a failed ffmpeg changes the exit status. A missed goal is printed, and the
    // program still returns 0.
    int status = 0;
    {
        // psql is given the same service name and service file further down, so both sides of the
        // comparison connect through the same entry.
        CloudDatabase db(CloudAccount{QStringLiteral("quillory"),
                                      server.dir() + QStringLiteral("/alice-socket.conf")});
        Async::runToEnd(db.modifyRecordZones({CloudLayout::mapsZone, CloudLayout::audioZone}, {}));

        // 1,000 document records.
        const QString uploads = work.filePath(QStringLiteral("uploads"));
        QDir().mkpath(uploads);
        QList<CloudRecord> records;
        qint64 jsonBytes = 0;
        for (int i = 0; i < 1000; ++i) {
            const MindMapDocument d = sampleDocument(i);
            // All records are built before the timer starts, so encoding them is no part of the
            // save time. The extra uploadJSON call only feeds the average size printed below.
            records.append(*CloudLayout::mapRecord(d, uploads));
            jsonBytes += CloudForm::uploadJSON(d)->size();
        }
        QElapsedTimer timer;
        timer.start();
        // 1,000 records in batches of 50 make 20 calls, each run to its end before the next
        // begins.
        for (const auto &batch : CloudForm::chunked(records, 50))
            Async::runToEnd(db.modifyRecords(batch, {}, SavePolicy::AllKeys, true));
        const qint64 saveNs = timer.nsecsElapsed();
        timer.restart();
        int fetched = 0;
        // Without a token the first call asks for the zone's changes from the beginning. Each
        // page's token then goes into the next call, until a page says that no more is coming; the
        // time covers all pages.
        std::optional<QByteArray> token;
        for (;;) {
            const ZoneChanges page =
                Async::runToEnd(db.recordZoneChanges(CloudLayout::mapsZone, token));
            fetched += page.modifications.size();
            token = page.token;
            if (!page.moreComing)
                break;
        }
        const qint64 fetchNs = timer.nsecsElapsed();
        // Divides by the 1,000 records first and by 1,024 second: 6,144,000 bytes in all would
        // print as 6.0 KB.
        std::printf("documents: 1000 records (%.1f KB JSON each)\n", jsonBytes / 1000.0 / 1024);
        std::printf("  save (batches of 50): %.3f ms per record\n", saveNs / 1e6 / 1000);
        // The fetch is divided by the number of modifications that arrived, which is printed
        // beside it, and not by the 1,000 saved.
        std::printf("  fetch as changes (%d): %.3f ms per record\n", fetched,
                    fetchNs / 1e6 / fetched);

        // One hour of audio.
        const QString m4a = work.filePath(QStringLiteral("hour.m4a"));
        // One hour of mono noise at a requested 128 kbit/s is about 3,600 x 16,000 bytes = 57.6
        // MB.
        if (!runProgram(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                         QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("anoisesrc=d=3600:r=44100:a=0.3"), QStringLiteral("-ac"),
                         QStringLiteral("1"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                         QStringLiteral("-b:a"), QStringLiteral("128k"), m4a})) {
            std::fprintf(stderr, "ffmpeg could not make the audio file\n");
            status = 1;
        } else {
            const qint64 size = QFileInfo(m4a).size();
            timer.restart();
            // The audio record is built inside the timed call, so the cost of making it counts
            // towards the save.
            Async::runToEnd(db.modifyRecords(
                {CloudLayout::audioRecord(QStringLiteral("hour.m4a"), work.path())}, {},
                SavePolicy::AllKeys, true));
            const qint64 upNs = timer.nsecsElapsed();
            timer.restart();
            qint64 downloaded = 0;
            {
                // The size is read while the fetched record is still alive, and the block ends
                // before the clock is read, so releasing the result counts as well.
                const auto back = Async::runToEnd(
                    db.records({{CloudLayout::audioZone, QStringLiteral("hour.m4a")}}));
                downloaded = QFileInfo(back[0].record->asset(CloudLayout::fileKey)->fileURL).size();
            }
            const qint64 downNs = timer.nsecsElapsed();

            // The same bytes through psql \copy: 2 MiB chunks as hex bytea.
            const QString copyFile = work.filePath(QStringLiteral("hour.copy"));
            {
                QFile in(m4a);
                QFile out(copyFile);
                in.open(QIODevice::ReadOnly);
                out.open(QIODevice::WriteOnly);
                // One row in COPY's text format: chunk number, tab, data. COPY reads the two
                // backslashes as one, which leaves the \x that starts a hex bytea; chunk 0 holding
                // the bytes 01 AB is written as 0, tab, \\x01ab. This conversion happens before
                // the timer restarts.
                for (int n = 0; !in.atEnd(); ++n)
                    out.write(QByteArray::number(n) + "\t\\\\x" + in.read(2 << 20).toHex() + '\n');
            }
            QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
            penv.insert(QStringLiteral("PGSERVICEFILE"),
                        server.dir() + QStringLiteral("/alice-socket.conf"));
            const QString psql = server.psql();
            // EXTERNAL storage keeps the server from trying to compress the chunks, which would
            // slow the copy. The grant lets quillory_alice use a table that the administrator
            // made.
            server.admin(QStringLiteral(
                "CREATE TABLE public.copy_bench (chunk_no int, data bytea); "
                "ALTER TABLE public.copy_bench ALTER COLUMN data SET STORAGE EXTERNAL; "
                "GRANT ALL ON public.copy_bench TO quillory_alice"));
            timer.restart();
            // This time includes psql's own start and its connection, whereas `db` has already
            // served calls by now.
            runProgram(psql,
                       {QStringLiteral("-X"), QStringLiteral("-q"),
                        QStringLiteral("service=quillory"), QStringLiteral("-c"),
                        QStringLiteral("\\copy public.copy_bench FROM '") + copyFile +
                            QStringLiteral("'")},
                       penv);
            const qint64 copyInNs = timer.nsecsElapsed();
            timer.restart();
            // Rows have no order of their own in a table, so sorting by chunk number is what
            // brings the chunks out in the file's order.
            runProgram(psql,
                       {QStringLiteral("-X"), QStringLiteral("-q"),
                        QStringLiteral("service=quillory"), QStringLiteral("-c"),
                        QStringLiteral(
                            "\\copy (SELECT data FROM public.copy_bench ORDER BY chunk_no) TO '") +
                            work.filePath(QStringLiteral("hour.out")) + QStringLiteral("'")},
                       penv);
            const qint64 copyOutNs = timer.nsecsElapsed();

            const double up = mbPerSecond(size, upNs);
            const double down = mbPerSecond(downloaded, downNs);
            // Both copy rates count the audio's raw bytes, not the hex text, which is twice as
            // long, so they compare directly with the asset's rates.
            const double copyIn = mbPerSecond(size, copyInNs);
            const double copyOut = mbPerSecond(size, copyOutNs);
            std::printf("asset: 60-minute M4A, %.1f MB\n", size / 1e6);
            std::printf("  save:  %.0f MB/s (psql \\copy in:  %.0f MB/s) -> %.2fx\n", up, copyIn,
                        up / copyIn);
            std::printf("  fetch: %.0f MB/s (psql \\copy out: %.0f MB/s) -> %.2fx\n", down, copyOut,
                        down / copyOut);
            // Each direction must pass by itself: with \copy at 100 MB/s both ways, 60 up and 45
            // down is not met. The size check keeps a short download from passing on speed.
            const bool met = up >= copyIn / 2 && down >= copyOut / 2 && downloaded == size;
            std::printf("goal (at least half of \\copy both ways): %s\n", met ? "met" : "NOT met");
        }
    }
    return status;
}
