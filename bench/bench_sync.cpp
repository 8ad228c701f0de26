// Sync against a throw-away PostgreSQL server (scripts/clouddb-server):
//  - the first sync of 1,000 documents with audio (about 8 KB of JSON each
//    and an audio file of random bytes, which do not compress, like AAC)
//    from a fresh data folder, against psql's \copy of the same bytes into
//    tables like the cloud's (records, assets, chunks). Rounds alternate
//    between the two, each on a new user; the figures are medians.
//    Goal: at most 1.3 times \copy.
//  - the bytes the following pass receives from the server, counted by a
//    relay between the client and the server; also after a pass that sent
//    50 edits and 50 deletions. Goal: at most 10 KB.
//   bench_sync [--documents N] [--audio-kb N] [--rounds N]
#include "SampleLibrary.h"
#include "ThrowAwayServer.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudForm.h"
#include "sync/CloudSync.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// About 8 KB of JSON, its recording naming an audio file. Dated a month
// back, so that the edits and deletions made later are the newest change to
// each document.
MindMapDocument datedSampleDocument(int n) {
    // With n = 5 the document was created 30 days ago plus 5 seconds and updated 600 seconds after
    // that. The recording gets the creation date too, so no date in it is later than the update.
    MindMapDocument d = sampleDocument(n, 5200);
    d.createdAt = QDateTime::currentDateTimeUtc().addDays(-30).addSecs(n);
    d.updatedAt = d.createdAt.addSecs(600);
    d.recordings[0].date = d.createdAt;
    return d;
}

// User and system time of the whole process so far, all its threads included but not the server's
// or psql's. Callers take the difference of two readings.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Takes a copy, so the caller's list keeps the order of the rounds. An even count gives the upper
// of the two middle values: of 4 values, the one at index 2. An empty list gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Relays TCP connections from a port of its own to the server's, counting
// the bytes that come from the server.
class CountingRelay {
public:
    // The address is zeroed, so the port asked for is 0 and the kernel picks a free one, which
    // getsockname then reads back. The thread starts last, when the socket is already listening
    // and m_port is set: a client may connect as soon as the constructor returns.
    explicit CountingRelay(int serverPort) : m_serverPort(serverPort) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listen, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { loop(); });
    }
    // The loop looks at m_stop between polls, so an idle relay ends within about 50 ms. The
    // listening socket is closed after the join because the thread polls it until then.
    ~CountingRelay() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Reads and clears the count in one atomic step, so a byte that the relay thread counts at
    // that moment falls to this reading or the next and is not lost.
    qint64 takeReceived() { return m_received.exchange(0); }

private:
    void loop() {
        std::vector<std::pair<int, int>> pairs; // client, server
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (const auto &[client, server] : pairs) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
            // The timeout bounds how long a stop request goes unnoticed while no data flows. A
            // timeout gives 0 and an interrupted or failed poll gives -1; both go back to the
            // check of m_stop.
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                address.sin_port = htons(quint16(m_serverPort));
                // Each client gets a server connection of its own. If either half fails, the other
                // is closed as well, so that a client is not left waiting on a connection that
                // leads nowhere.
                if (client < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&address),
                                            sizeof address) != 0) {
                    std::perror("relay");
                    ::close(server);
                    if (client >= 0)
                        ::close(client);
                    // Skips this round's relaying for the other pairs too. Nothing is lost: poll
                    // reports unread data again in the next round.
                    continue;
                }
                pairs.emplace_back(client, server);
            }
            std::vector<std::pair<int, int>> open;
            for (size_t i = 0; i < pairs.size(); ++i) {
                const auto [client, server] = pairs[i];
                bool ok = true;
                if (fds[1 + 2 * i].revents)
                    ok = pass(client, server, false);
                if (ok && fds[2 + 2 * i].revents)
                    ok = pass(server, client, true);
                if (ok) {
                    open.emplace_back(client, server);
                } else {
                    ::close(client);
                    ::close(server);
                }
            }
            pairs = open;
        }
        for (const auto &[client, server] : pairs) {
            ::close(client);
            ::close(server);
        }
    }
    // Moves one read's worth of data, up to 64 KiB, and returns false when the pair is finished.
    // The caller then closes both sockets, so the end of one direction ends the other as well.
    bool pass(int from, int to, bool count) {
        char buffer[65536];
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        // 0 is the end of the stream and a negative value an error; the two are treated alike.
        if (n <= 0)
            return false;
        // Counted before it is written on. Once the client has received a reply, its bytes are
        // therefore already in the count that takeReceived() returns.
        if (count)
            m_received += n;
        // A write may accept only part of the buffer. With n = 1000 and a first write of 600, the
        // next one starts at byte 600 and asks for the remaining 400.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w <= 0)
                return false;
            done += w;
        }
        return true;
    }

    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    // These two are shared between the relay thread and its owner, hence atomic. The connection
    // pairs are local to loop() and need no lock.
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_received = 0;
    std::thread m_thread;
};

// One computer: its data folder, store and sync engine.
struct Computer {
    // The account is set before the store is attached. This struct keeps ownership of the store
    // and hands the engine a plain pointer.
    Computer(const QString &data, const CloudAccount &account) {
        sync = std::make_unique<CloudSync>(timerDelayedCalls(), true);
        sync->setAccount(account);
        store = std::make_unique<MindMapStore>(data);
        sync->setStore(store.get());
    }
    // Runs one pass to its end and returns the problem as text, empty when there was none; the
    // callers test it with isEmpty().
    QString syncOnce() {
        Async::runToEnd(sync->syncOnce());
        return sync->problem().value_or(QString());
    }
    std::unique_ptr<CloudSync> sync;
    std::unique_ptr<MindMapStore> store;
};

// The literal yields two backslashes and an x. COPY's text format reads a doubled backslash as
// one, which leaves the \x that begins bytea's hex form. The bytes 01 FF become \\x01ff in the
// file.
QByteArray hexBytea(const QByteArray &bytes) {
    return "\\\\x" + bytes.toHex();
}

// The rows the cloud keeps for the documents and their audio, as COPY text
// for records, assets and chunks.
void writeCopyFiles(const QString &data, const QString &folder) {
    QFile records(folder + QStringLiteral("/records.copy"));
    QFile assets(folder + QStringLiteral("/assets.copy"));
    QFile chunks(folder + QStringLiteral("/chunks.copy"));
    records.open(QIODevice::WriteOnly);
    assets.open(QIODevice::WriteOnly);
    chunks.open(QIODevice::WriteOnly);
    qint64 assetId = 0;
    // Writes one asset row and its chunk rows, and returns the new id for the record's JSON to
    // refer to. Ids count up from 1 across documents and audio alike, so they are unique within
    // the file.
    auto addAsset = [&](const QByteArray &zone, const QByteArray &name, const QByteArray &bytes) {
        ++assetId;
        assets.write(QByteArray::number(assetId) + '\t' + zone + '\t' + name + '\t' +
                     QByteArray::number(bytes.size()) + '\n');
        // Chunks hold 2 << 20 bytes, that is 2 MiB. 5 MiB gives three, starting at 0, 2 and 4 MiB,
        // the last one half full. The test for n == 0 lets empty content through once, so that it
        // still has a chunk 0.
        for (qsizetype at = 0, n = 0; at < bytes.size() || n == 0; at += 2 << 20, ++n)
            chunks.write(QByteArray::number(assetId) + '\t' + QByteArray::number(n) + '\t' +
                         hexBytea(bytes.mid(at, 2 << 20)) + '\n');
        return assetId;
    };
    for (const QFileInfo &f : QDir(data + QStringLiteral("/Maps")).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        file.open(QIODevice::ReadOnly);
        const auto document = DocumentCoding::decodeDocument(file.readAll());
        // The content is the upload form and not the file's own text, the same form whose size
        // main() adds up for the printed average.
        const QByteArray json = *CloudForm::uploadJSON(*document);
        const QByteArray name = CloudForm::idText(document->id).toUtf8();
        // The asset comes first, since the record's JSON needs its id. That JSON is made of
        // numbers and an ISO date to the second, so it holds no tab, newline or backslash that
        // COPY would want escaped.
        const qint64 id = addAsset("Maps", name, json);
        records.write(
            "Maps\t" + name + "\tMap\t{\"data\": {\"asset\": {\"id\": " + QByteArray::number(id) +
            ", \"size\": " + QByteArray::number(json.size()) + "}}, \"updatedAt\": {\"date\": \"" +
            document->updatedAt.toString(Qt::ISODate).toUtf8() + "\"}}\n");
        for (const Recording &r : document->recordings) {
            QFile audio(data + QStringLiteral("/Audio/") + r.audioFileName);
            audio.open(QIODevice::ReadOnly);
            const QByteArray bytes = audio.readAll();
            const qint64 audioId = addAsset("Audio", r.audioFileName.toUtf8(), bytes);
            records.write(
                "Audio\t" + r.audioFileName.toUtf8() +
                "\tAudio\t{\"file\": {\"asset\": {\"id\": " + QByteArray::number(audioId) +
                ", \"size\": " + QByteArray::number(bytes.size()) + "}}}\n");
        }
    }
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    int documents = 1000;
    int audioKb = 240;
    int rounds = 3;
    const QStringList args = app.arguments();
    // Options are read in pairs of name and value. An unknown name is passed over together with
    // its value, a last name without a value is ignored, and a value that is not a number becomes
    // 0.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--documents"))
            documents = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--audio-kb"))
            audioKb = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--rounds"))
            rounds = args[i + 1].toInt();
    }

    // Declared before the server, so the folders outlast it: locals are destroyed in reverse
    // order, and the server's files lie inside work.
    QTemporaryDir work;
    QTemporaryDir runtime;
    usePrivateRuntime(runtime.path());
    // Has to precede the use of UserDefaults below, so that the settings cleared are looked for in
    // the work folder and not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    UserDefaults::shared().clear();

    ThrowAwayServer server(work.filePath(QStringLiteral("server")));
    if (!server.start())
        return 1;
    // INCLUDING ALL brings the defaults, checks and indexes along, so \copy pays for keeping the
    // same indexes as the cloud's tables. Foreign keys and triggers are not copied by LIKE.
    server.admin(QStringLiteral(
        "CREATE TABLE public.bench_records (LIKE quillory.records INCLUDING ALL);"
        "CREATE TABLE public.bench_assets (LIKE quillory.assets INCLUDING ALL);"
        "CREATE TABLE public.bench_chunks (LIKE quillory.asset_chunks INCLUDING ALL);"
        "GRANT ALL ON public.bench_records, public.bench_assets, public.bench_chunks "
        "TO quillory_user"));

    // The documents and their audio, once.
    const QString data = work.filePath(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/Maps"));
    QDir().mkpath(data + QStringLiteral("/Audio"));
    qint64 jsonBytes = 0;
    for (int n = 0; n < documents; ++n) {
        const MindMapDocument d = datedSampleDocument(n);
        QFile f(data + QStringLiteral("/Maps/") + DocumentCoding::uuidText(d.id) +
                QStringLiteral(".json"));
        f.open(QIODevice::WriteOnly);
        f.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Compact));
        jsonBytes += CloudForm::uploadJSON(d)->size();
        QFile audio(data + QStringLiteral("/Audio/") + d.recordings[0].audioFileName);
        audio.open(QIODevice::WriteOnly);
        QByteArray bytes(audioKb * 1024, Qt::Uninitialized);
        // Fills the buffer in 4-byte words. A whole number of KB always divides by 4, so no byte
        // stays uninitialized: 240 KB is 245,760 bytes or 61,440 words.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                              bytes.size() / 4);
        audio.write(bytes);
    }
    writeCopyFiles(data, work.path());
    QFile copyScript(work.filePath(QStringLiteral("copy.sql")));
    copyScript.open(QIODevice::WriteOnly);
    // psql takes the rest of the line as the arguments of \copy, so each command must stay on one
    // line however long it is. The transaction around the three makes them a single commit.
    copyScript.write(QStringLiteral("BEGIN;\n"
                                    "\\copy public.bench_records (zone_name, record_name, "
                                    "record_type, fields) FROM '%1/records.copy'\n"
                                    "\\copy public.bench_assets (asset_id, zone_name, "
                                    "record_name, size) FROM '%1/assets.copy'\n"
                                    "\\copy public.bench_chunks (asset_id, chunk_no, data) "
                                    "FROM '%1/chunks.copy'\n"
                                    "COMMIT;\n")
                         .arg(work.path())
                         .toUtf8());
    // QFile buffers its writes and this one stays in scope until main() ends. Without the close,
    // psql could find the script empty or cut short.
    copyScript.close();
    std::printf("%d documents (%.1f KB of JSON each), each with %d KB of audio\n", documents,
                jsonBytes / 1024.0 / documents, audioKb);

    std::vector<double> copyTimes;
    std::vector<double> syncTimes;
    std::vector<double> syncCpu;
    int status = 0;
    QString lastRole;
    for (int round = 0; round < rounds; ++round) {
        // \copy, as a user of its own into emptied tables.
        server.admin(QStringLiteral(
            "TRUNCATE public.bench_records, public.bench_assets, public.bench_chunks"));
        const QString copyRole = server.newRole();
        QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
        // libpq looks up service=quillory in the file this variable names. The emptying of the
        // tables and the new role come before the timer and are not part of the time; the start of
        // psql and its connection are.
        penv.insert(QStringLiteral("PGSERVICEFILE"), server.socketService(copyRole));
        QElapsedTimer timer;
        timer.start();
        // -X keeps the user's psqlrc out of the run. Without ON_ERROR_STOP, psql would carry on
        // after a failed \copy and still exit with 0.
        if (!runProgram(server.psql(),
                        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("service=quillory"),
                         QStringLiteral("-f"), copyScript.fileName()},
                        penv)) {
            std::fprintf(stderr, "psql \\copy failed\n");
            status = 1;
        }
        copyTimes.push_back(timer.nsecsElapsed() / 1e9);

        // The first sync, as a new user from the same folder.
        QDir(data + QStringLiteral("/Sync")).removeRecursively();
        // With Sync and Backups gone, the folder holds the documents and audio it was made with,
        // so every round's sync starts from the same state.
        QDir(data + QStringLiteral("/Backups")).removeRecursively();
        lastRole = server.newRole();
        {
            Computer computer(
                data, CloudAccount{QStringLiteral("quillory"), server.socketService(lastRole)});
            // The readings start after the computer is built, so loading the store is in neither
            // the sync's time nor its CPU figure.
            const double cpu = cpuSeconds();
            timer.restart();
            const QString problem = computer.syncOnce();
            syncTimes.push_back(timer.nsecsElapsed() / 1e9);
            syncCpu.push_back(cpuSeconds() - cpu);
            // The count is checked as well as the problem: a pass that sent fewer documents
            // without complaint would otherwise look like a fast one.
            if (!problem.isEmpty() || computer.sync->lastCounts().pushed != documents) {
                std::fprintf(stderr, "the first sync failed: %s (%d pushed)\n", qPrintable(problem),
                             computer.sync->lastCounts().pushed);
                status = 1;
            }
        }
        std::printf("  round %d: \\copy %.2f s, first sync %.2f s (client CPU %.2f s)\n", round + 1,
                    copyTimes.back(), syncTimes.back(), syncCpu.back());
        std::fflush(stdout);
    }
    const double ratio = median(syncTimes) / median(copyTimes);
    std::printf("first sync: %.2f s (client CPU %.2f s), psql \\copy: %.2f s -> %.2fx "
                "(goal <= 1.3x: %s)\n",
                median(syncTimes), median(syncCpu), median(copyTimes), ratio,
                ratio <= 1.3 ? "met" : "NOT met");

    // The passes after it, on the last round's folder and user, over TCP
    // through the counting relay.
    {
        // The relay is declared before the computer and so destroyed after it, which lets the
        // client finish while its connections are still served.
        CountingRelay relay(server.port());
        Computer computer(
            data,
            CloudAccount{QStringLiteral("quillory"),
                         server.serviceFile(lastRole, QStringLiteral("127.0.0.1"), relay.port())});
        auto pass = [&](const char *what) {
            // Clears what came in since the last pass, so that the bytes returned are those of
            // this pass alone.
            relay.takeReceived();
            QElapsedTimer timer;
            timer.start();
            const QString problem = computer.syncOnce();
            const double seconds = timer.nsecsElapsed() / 1e9;
            const qint64 bytes = relay.takeReceived();
            const auto counts = computer.sync->lastCounts();
            std::printf(
                "  %s: %lld bytes received in %.2f s (pulled %d, pushed %d, deleted %d)%s\n", what,
                qlonglong(bytes), seconds, counts.pulled, counts.pushed, counts.deleted,
                problem.isEmpty() ? "" : qPrintable(QStringLiteral(" - ") + problem));
            if (!problem.isEmpty())
                status = 1;
            return bytes;
        };
        std::printf("passes after the first sync:\n");
        const qint64 following = pass("the following pass");

        // 50 edits and 50 deletions for good, then the pass after them.
        const QList<MindMapDocument> maps = computer.store->maps();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 50 && i < maps.size(); ++i) {
            MindMapDocument d = maps[i];
            d.title += QStringLiteral(" (edited)");
            d.updatedAt = now;
            computer.store->save(d);
        }
        QList<MindMapDocument> gone;
        for (int i = 50; i < 100 && i < maps.size(); ++i)
            gone.append(maps[i]);
        // The engine is told of the deletions, with the whole documents, before they leave the
        // store.
        computer.sync->recordDeletions(gone);
        for (const MindMapDocument &d : std::as_const(gone))
            computer.store->removeDocument(d.id);
        // The result is not kept, as this pass has changes to send and the goal is for the passes
        // that have none.
        pass("a pass sending 50 edits and 50 deletions");
        const qint64 afterChanges = pass("the pass after it");
        // The goal applies to the larger of the two quiet passes, and 10 KB is taken as 10,240
        // bytes.
        const qint64 worst = std::max(following, afterChanges);
        std::printf("following pass: at most %.1f KB received (goal <= 10 KB: %s)\n",
                    worst / 1024.0,
                    status == 0 && worst <= 10 * 1024 ? "met" : "NOT met (or a pass failed)");
    }

    // 1 after a failed \copy, sync or pass. A missed goal is printed but does not change the exit
    // status.
    return status;
}
