// How long the window keeps a person waiting while long actions run over a
// big library: the real main window over generated documents (about 6 KB of
// JSON each, the size of a 300-word note, each with its audio file), a
// thread that asks the UI thread for an answer every 10 ms and times each
// answer, and the actions of a table of scenarios one after another, each
// checked on disk once it has finished. Goal: the UI thread answers within
// 100 ms throughout; every document the action names is changed on disk.
//   bench_responsive [COUNT [SCENARIO...]]   COUNT documents (10,000), the
//                                            named scenarios (all, in order)
// Run it under a display (xvfb-run -a works). A scenario is a row of
// scenarios() below: what it does, when it has finished and what it checks.
#include "SampleLibrary.h"
#include "app/ContentViewModel.h"
#include "model/AppSettings.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/RegularFile.h"
#include "store/MindMapStore.h"
#include "views/home/HomeViewModel.h"
#include "views/settings/SettingsViewModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Asks the UI thread for an answer, one question at a time, 10 ms after the
// last answer, and keeps the slowest: a person's click waits as long.
class UiPing {
public:
    explicit UiPing(QObject *onUiThread) : m_receiver(onUiThread) {
        m_thread = std::thread([this] { run(); });
    }
    // Stops asking; the question under way is answered first.
    ~UiPing() {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        while (!m_ended)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_thread.join();
    }
    double worstMs() const { return m_worst; }
    int answers() const { return m_answers; }

private:
    void run() {
        using Clock = std::chrono::steady_clock;
        for (;;) {
            {
                std::lock_guard lock(m_lock);
                if (m_stopping)
                    break;
                m_answered = false;
            }
            const auto asked = Clock::now();
            QMetaObject::invokeMethod(
                m_receiver,
                [this] {
                    std::lock_guard lock(m_lock);
                    m_answered = true;
                    m_changed.notify_all();
                },
                Qt::QueuedConnection);
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return m_answered; });
            lock.unlock();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
            m_worst = std::max(m_worst.load(), ms);
            ++m_answers;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_ended = true;
    }

    QObject *m_receiver;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_answered = false;
    bool m_stopping = false;
    std::atomic<bool> m_ended{false};
    std::atomic<double> m_worst{0};
    std::atomic<int> m_answers{0};
    std::thread m_thread;
};

// Runs the event loop until done() holds or timeoutMs have passed; whether
// it held.
bool waitUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The items under item, in the tree the scene draws (a view's cells are
// not its children as objects).
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

// The topmost visible item with the object name, in the window's scene.
QQuickItem *topmost(QQuickWindow *window, const QString &name) {
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    QList<QQuickItem *> found;
    collect(root, name, found);
    QQuickItem *best = nullptr;
    qreal bestY = 0;
    for (QQuickItem *item : std::as_const(found)) {
        if (!item->isVisible() || item->width() <= 0)
            continue;
        const qreal y = item->mapToScene(QPointF()).y();
        if (!best || y < bestY) {
            best = item;
            bestY = y;
        }
    }
    return best;
}

struct Rig {
    QQuickWindow *window = nullptr;
    MindMapStore *store = nullptr;
    HomeViewModel *home = nullptr;
    ContentViewModel *content = nullptr;
    int count = 0;
    // What the scenario saw before it began, for its check.
    qsizetype trashedBefore = 0;
    int clicks = 0;
    QElapsedTimer sinceLastClick;

    SettingsViewModel *settings() const { return window->findChild<SettingsViewModel *>(); }

    // Every document file in the maps folder, decoded; a text for any that
    // is not one.
    QList<MindMapDocument> documentsOnDisk(QString *problem) const {
        QList<MindMapDocument> documents;
        const QString maps = store->mapsDir();
        for (const QString &name : FolderEntries::names(maps)) {
            if (!name.endsWith(QStringLiteral(".json")))
                continue;
            const auto bytes = RegularFile::read(maps + QLatin1Char('/') + name);
            const auto document = bytes ? DocumentCoding::decodeDocument(*bytes) : std::nullopt;
            if (!document)
                *problem = name + QStringLiteral(" is no document");
            else
                documents.append(*document);
        }
        return documents;
    }

    // How many documents on disk meet the test.
    int onDisk(const std::function<bool(const MindMapDocument &)> &test, QString *problem) const {
        int n = 0;
        for (const MindMapDocument &d : documentsOnDisk(problem))
            n += test(d) ? 1 : 0;
        return n;
    }
};

struct Scenario {
    QString name;
    // Brings the window to where the action starts; not timed.
    std::function<bool(Rig &)> prepare;
    // Does what the person does: clicks, keys, calls of what a button calls.
    std::function<void(Rig &)> act;
    // Whether everything the action asked for has been done.
    std::function<bool(Rig &)> finished;
    // Empty when the files on disk are as the action leaves them; else what
    // is wrong.
    std::function<QString(Rig &)> check;
};

QString expectAll(int found, int wanted, const char *what) {
    return found == wanted ? QString()
                           : QStringLiteral("%1 of %2 documents %3 on disk")
                                 .arg(found)
                                 .arg(wanted)
                                 .arg(QString::fromLatin1(what));
}

bool isMasked(const MindMapDocument &d) {
    return d.masked.value_or(false);
}

// The actions in the order they run; each starts from where the one before
// left the library. Add a row for another action that must not hold up
// the window.
QList<Scenario> scenarios() {
    return {
        {QStringLiteral("select all + mask"),
         [](Rig &r) {
             r.home->beginSelecting();
             r.home->toggleSelectAll();
             return r.home->selectedCount() == r.count;
         },
         [](Rig &r) { r.home->maskSelected(true); },
         [](Rig &r) {
             return std::all_of(r.store->maps().cbegin(), r.store->maps().cend(), isMasked);
         },
         [](Rig &r) {
             QString problem;
             const int n = r.onDisk(isMasked, &problem);
             return problem.isEmpty() ? expectAll(n, r.count, "masked") : problem;
         }},
        {QStringLiteral("unmask"), [](Rig &r) { return r.home->selectedCount() == r.count; },
         [](Rig &r) { r.home->maskSelected(false); },
         [](Rig &r) {
             return std::none_of(r.store->maps().cbegin(), r.store->maps().cend(), isMasked);
         },
         [](Rig &r) {
             QString problem;
             const int n = r.onDisk([](const MindMapDocument &d) { return !d.masked; }, &problem);
             return problem.isEmpty() ? expectAll(n, r.count, "unmasked") : problem;
         }},
        // The selection to the Trash in one go, as the card menu's delete
        // does with one document.
        {QStringLiteral("trash"),
         [](Rig &r) {
             r.home->endSelecting();
             return r.store->maps().size() == r.count;
         },
         [](Rig &r) {
             QSet<QUuid> ids;
             for (const MindMapDocument &d : r.store->maps())
                 ids.insert(d.id);
             r.store->moveToTrash(ids);
         },
         [](Rig &r) { return r.store->maps().isEmpty() && r.store->trash().size() == r.count; },
         [](Rig &r) {
             QString problem;
             const int n =
                 r.onDisk([](const MindMapDocument &d) { return bool(d.deletedAt); }, &problem);
             return problem.isEmpty() ? expectAll(n, r.count, "in the Trash") : problem;
         }},
        // Twenty clicks 0.3 s apart on the Trash's first Restore button,
        // each taken as the UI thread gets to it, on the row that is first
        // by then.
        {QStringLiteral("restore 20 quick clicks"),
         [](Rig &r) {
             r.content->openSettings();
             r.trashedBefore = r.store->trash().size();
             return waitUntil([&] { return topmost(r.window, QStringLiteral("restoreButton")); },
                              600000);
         },
         [](Rig &r) {
             r.clicks = 0;
             const auto click = [&r] {
                 if (QQuickItem *button = topmost(r.window, QStringLiteral("restoreButton")))
                     QMetaObject::invokeMethod(button, "clicked");
                 if (++r.clicks == 20)
                     r.sinceLastClick.start();
             };
             auto *timer = new QTimer(r.window);
             timer->setInterval(300);
             auto posted = std::make_shared<int>(0);
             QObject::connect(timer, &QTimer::timeout, r.window, [&r, timer, click, posted] {
                 // Posted as a click is: it waits while the UI thread is busy.
                 QMetaObject::invokeMethod(r.window, click, Qt::QueuedConnection);
                 if (++*posted == 20)
                     timer->deleteLater();
             });
             timer->start();
         },
         // Done when all twenty are restored, or 5 s after the last click
         // (the clicks that were lost stay lost).
         [](Rig &r) {
             return r.clicks >= 20 && (r.store->trash().size() <= r.trashedBefore - 20 ||
                                       r.sinceLastClick.elapsed() > 5000);
         },
         [](Rig &r) {
             QString problem;
             const int live =
                 r.onDisk([](const MindMapDocument &d) { return !d.deletedAt; }, &problem);
             if (!problem.isEmpty())
                 return problem;
             if (r.store->trash().size() != r.trashedBefore - 20)
                 return QStringLiteral("%1 restored for 20 clicks")
                     .arg(r.trashedBefore - r.store->trash().size());
             return expectAll(live, 20, "restored");
         }},
        {QStringLiteral("empty the Trash"),
         [](Rig &r) {
             r.trashedBefore = r.store->trash().size();
             if (!r.settings())
                 return false;
             r.settings()->setConfirmingEmpty(true);
             return true;
         },
         [](Rig &r) { r.settings()->emptyTrash(); },
         [](Rig &r) { return r.store->trash().isEmpty(); },
         [](Rig &r) {
             QString problem;
             const int left = r.onDisk([](const MindMapDocument &) { return true; }, &problem);
             if (!problem.isEmpty())
                 return problem;
             const qsizetype audio = FolderEntries::names(r.store->audioDir()).size();
             if (left != 20 || audio != 20)
                 return QStringLiteral("%1 documents and %2 audio files left, not 20 each")
                     .arg(left)
                     .arg(audio);
             return QString();
         }},
    };
}

// A document of about 6 KB of JSON with its (small) audio file.
MindMapDocument libraryDocument(int n, const QString &audio) {
    MindMapDocument d = sampleDocument(n, 2300);
    QFile file(audio + QLatin1Char('/') + d.recordings.first().audioFileName);
    if (file.open(QIODevice::WriteOnly))
        file.write("audio");
    return d;
}

} // namespace

int main(int argc, char *argv[]) {
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted.append(QString::fromLocal8Bit(argv[i]));
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QGuiApplication app(argc, argv);
    const QString audio = DataFolder::path() + QStringLiteral("/Audio");
    QDir().mkpath(audio);
    writeSampleLibrary(DataFolder::path() + QStringLiteral("/Maps"), count,
                       [&](int n) { return libraryDocument(n, audio); });

    Rig rig;
    rig.count = count;
    rig.store = &MindMapStore::shared();
    if (rig.store->maps().size() != count) {
        std::fprintf(stderr, "the store loaded %d of %d documents\n", int(rig.store->maps().size()),
                     count);
        return 1;
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("screen"), QStringLiteral("home")},
                                 {QStringLiteral("screenPart"), QString()}});
    engine.load(QUrl(QStringLiteral("qrc:/Quillory/app/Main.qml")));
    rig.window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!rig.window)
        return 1;
    auto *contentView = rig.window->findChild<QQuickItem *>(QStringLiteral("contentView"));
    rig.home = rig.window->findChild<HomeViewModel *>();
    rig.content =
        contentView ? contentView->property("model").value<ContentViewModel *>() : nullptr;
    if (!rig.home || !rig.content || !waitUntil([&] { return rig.window->isExposed(); }, 10000)) {
        std::fprintf(stderr, "no home screen\n");
        return 1;
    }
    waitUntil([] { return false; }, 1000);

    std::printf("%d documents; the UI thread's slowest answer while each action runs (goal "
                "100 ms):\n",
                count);
    std::fflush(stdout);
    int result = 0;
    for (const Scenario &scenario : scenarios()) {
        if (!wanted.isEmpty() && !wanted.contains(scenario.name))
            continue;
        QElapsedTimer preparing;
        preparing.start();
        if (!scenario.prepare(rig)) {
            std::printf("  %-24s could not start within %.0f ms\n", qPrintable(scenario.name),
                        preparing.nsecsElapsed() / 1e6);
            result = 1;
            continue;
        }
        const double preparedMs = preparing.nsecsElapsed() / 1e6;
        waitUntil([] { return false; }, 500);
        QElapsedTimer timer;
        timer.start();
        double worst = 0;
        bool ended = false;
        int answers = 0;
        {
            UiPing ping(&app);
            // Answers come in while it runs: a ping asked before the action
            // began is answered first.
            waitUntil([] { return false; }, 50);
            scenario.act(rig);
            ended = waitUntil([&] { return scenario.finished(rig); }, 600000);
            waitUntil([] { return false; }, 50);
            worst = ping.worstMs();
            answers = ping.answers();
        }
        const double total = timer.nsecsElapsed() / 1e6;
        // Anything still being written is given time before the disk is read.
        waitUntil([] { return false; }, 500);
        const QString problem =
            ended ? scenario.check(rig) : QStringLiteral("not finished within 600 s");
        std::printf("  %-24s worst answer %8.1f ms (%d answers), done after %8.1f ms (made "
                    "ready in %.0f ms)%s%s\n",
                    qPrintable(scenario.name), worst, answers, total, preparedMs,
                    problem.isEmpty() ? "" : ": ", qPrintable(problem));
        std::fflush(stdout);
        if (!problem.isEmpty())
            result = 1;
    }
    return result;
}
