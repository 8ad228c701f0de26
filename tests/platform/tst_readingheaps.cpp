#include "TestMain.h"
#include "platform/files/ReadingHeaps.h"

#include <QFile>
#include <QSemaphore>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The span of one thread's heap in glibc, and the alignment of its start.
constexpr std::uintptr_t heapSpan = 2 * 4 * 1024 * 1024 * sizeof(long);

struct Mapping {
    QByteArray permissions;
    QByteArray flags;
};

// The mapping that holds address, as /proc/self/smaps gives it.
Mapping mappingAt(std::uintptr_t address) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    Mapping found;
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        bool isStart = false;
        bool isEnd = false;
        const std::uintptr_t start = range.value(0).toULongLong(&isStart, 16);
        const std::uintptr_t end = range.value(1).toULongLong(&isEnd, 16);
        if (range.size() == 2 && isStart && isEnd) {
            if (inside)
                break;
            inside = start <= address && address < end;
            found.permissions = fields.value(1);
        } else if (inside && line.startsWith("VmFlags:")) {
            found.flags = line.mid(8).simplified();
        }
    }
    return inside ? found : Mapping{};
}

// A thread that has allocated from its own heap and waits until it is
// destroyed.
class HeapThread {
public:
    explicit HeapThread(bool advise) {
        m_thread = std::thread([this, advise] {
            if (advise)
                ReadingHeaps::adviseThisThread();
            void *block = std::malloc(64);
            m_block = reinterpret_cast<std::uintptr_t>(block);
            m_made.release();
            m_done.acquire();
            std::free(block);
        });
        m_made.acquire();
    }
    ~HeapThread() {
        m_done.release();
        m_thread.join();
    }
    HeapThread(const HeapThread &) = delete;
    HeapThread &operator=(const HeapThread &) = delete;

    std::uintptr_t block() const { return m_block; }
    std::uintptr_t heapStart() const { return m_block & ~(heapSpan - 1); }

private:
    std::thread m_thread;
    std::uintptr_t m_block = 0;
    QSemaphore m_made;
    QSemaphore m_done;
};

} // namespace

class TestReadingHeaps : public QObject {
    Q_OBJECT

    // Every thread keeps its heap until the end: glibc hands an ended
    // thread's heap to the next thread, which would then not get a new one.
    std::vector<std::unique_ptr<HeapThread>> m_threads;

    HeapThread &startThread(bool advise) {
        m_threads.push_back(std::make_unique<HeapThread>(advise));
        return *m_threads.back();
    }

private slots:
    // A thread started while a reading lives gets a heap ready to its end;
    // once the last reading is over, heaps start small again, whatever the
    // order the readings end in.
    void newHeapIsReadyInFullWhileAReadingLives_data() {
        QTest::addColumn<int>("started");
        QTest::addColumn<int>("ended");
        QTest::addColumn<bool>("readyInFull");
        QTest::newRow("no reading") << 0 << 0 << false;
        QTest::newRow("a reading") << 1 << 0 << true;
        QTest::newRow("one of two readings over") << 2 << 1 << true;
        QTest::newRow("both readings over") << 2 << 2 << false;
    }
    void newHeapIsReadyInFullWhileAReadingLives() {
        QFETCH(int, started);
        QFETCH(int, ended);
        QFETCH(bool, readyInFull);
        std::vector<std::unique_ptr<ReadingHeaps>> readings;
        for (int i = 0; i < started; ++i)
            readings.push_back(std::make_unique<ReadingHeaps>());
        for (int i = 0; i < ended; ++i)
            readings.erase(readings.begin());

        const HeapThread &thread = startThread(false);
        QVERIFY(mappingAt(thread.block()).permissions.startsWith("rw"));
        QCOMPARE(mappingAt(thread.heapStart() + heapSpan - 1).permissions.startsWith("rw"),
                 readyInFull);
    }

    // A reader's heap takes huge pages; the main heap, which is not laid
    // out in such spans, is left as it is.
    void onlyThreadHeapsTakeHugePages() {
        if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage")))
            QSKIP("This kernel gives no huge pages.");
        const HeapThread &reader = startThread(true);
        QVERIFY(mappingAt(reader.block()).flags.split(' ').contains("hg"));
        const HeapThread &other = startThread(false);
        QVERIFY(!mappingAt(other.block()).flags.split(' ').contains("hg"));

        ReadingHeaps::adviseThisThread();
        void *block = std::malloc(64);
        const Mapping mainHeap = mappingAt(reinterpret_cast<std::uintptr_t>(block));
        std::free(block);
        QVERIFY(!mainHeap.permissions.isEmpty());
        QVERIFY(!mainHeap.flags.split(' ').contains("hg"));
    }
};

QUILLORY_TEST_MAIN(TestReadingHeaps)
#include "tst_readingheaps.moc"
