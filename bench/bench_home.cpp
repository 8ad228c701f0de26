// The home screen over a big library: the time from a loaded store to the
// screen's first frame, the median frame time while the grid scrolls, the
// time a keystroke in the search takes to refilter the list, and the whole
// process's CPU time for a key typed into the search field until the next
// frame, against the same keys typed into a bare TextInput (and the GUI
// thread's part of it, the application's own work without the drawing), with
// the process's CPU time for a frame in which nothing changed beside it.
// Before all that, in the fresh process, the first key of a search and a
// backspace that widens one ("review p" to "review "), each until its frame,
// as a person types them a second after the screen came up.
// Goals for 1,000 documents: first frame within 500 ms, a median of 12 ms a
// frame while scrolling and 33 ms at worst, 5 ms a refilter; at 10,000, the
// first key within 50 ms, the widening backspace and the later keys within
// twice a bare TextInput's CPU time. The pointer
// rests over the grid while it scrolls, as under a wheel, so the cards
// passing under it lift; while typing, it rests on the search field. The
// scrolling's process CPU per frame is given too: on a loaded machine it
// says more than the time.
//   bench_home               runs 1,000 documents in each theme and 10,000 in the
//                            vintage one, each in its own process
//   bench_home COUNT [THEME] runs COUNT documents in THEME (vintage or modern)
#include "FrameWait.h"
#include "SampleLibrary.h"
#include "model/AppSettings.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"
#include "ui/theme/FontService.h"
#include "ui/theme/SceneDrawing.h"
#include "views/home/HomeViewModel.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

MindMapDocument homeDocument(int n) {
    MindMapDocument d;
    d.title = sampleTitle(n);
    d.updatedAt = d.createdAt.addSecs(n);
    Recording r;
    r.duration = 60;
    r.transcript = QStringLiteral("Spoken words.");
    d.recordings.append(r);
    d.note.overview = QStringLiteral("An overview about %1.").arg(sampleWord(n / 3));
    addSampleIdeas(d, n);
    if (n % 5 == 0)
        d.coverColor = n % 22;
    return d;
}

double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double processCpuMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// The CPU time of what the key costs this thread, the GUI thread: the
// application's own work, without the drawing that the render thread and
// the software rasterizer's threads do.
double threadCpuMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// Per key: the process's CPU time and the GUI thread's.
struct KeyCosts {
    QList<double> process;
    QList<double> guiThread;
};

// One key until its frame: the time and the process's CPU time.
struct KeyCost {
    double ms = 0;
    double cpu = 0;
};

KeyCost timedKey(QQuickWindow *window, int key, const QString &text) {
    QElapsedTimer timer;
    timer.start();
    const double before = processCpuMs();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &up);
    const double ms = waitForFrame(window, timer);
    return {ms, processCpuMs() - before};
}

int keyFor(QChar c) {
    return c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_A) + (c.unicode() - 'a');
}

// Rests the pointer on the item's middle.
void pointAt(QQuickItem *item) {
    QCursor::setPos(item->window()->screen(),
                    item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// What the benchmark types into the search, a key at a time.
QString typedSearch() {
    return QStringLiteral("review plan");
}

// Types the text into the item a key at a time, then erases it; the CPU
// time for each key until the next frame. Nothing when what arrived (read by
// typedSoFar) is not the text.
KeyCosts typeAndErase(QQuickWindow *window, QQuickItem *field, const QString &text,
                      const std::function<QString()> &typedSoFar) {
    field->forceActiveFocus();
    nextFrame(window);
    KeyCosts costs;
    auto press = [&](int key, const QString &typed) {
        const double before = processCpuMs();
        const double threadBefore = threadCpuMs();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(window, &up);
        nextFrame(window);
        costs.process.append(processCpuMs() - before);
        costs.guiThread.append(threadCpuMs() - threadBefore);
    };
    for (const QChar c : text)
        press(keyFor(c), QString(c));
    if (typedSoFar() != text) {
        std::fprintf(stderr, "the keys typed gave \"%s\"\n", qPrintable(typedSoFar()));
        return {};
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        press(Qt::Key_Backspace, QString());
    return costs;
}

constexpr char bareArgument[] = "--bare-text-input";

// The keys typed into a bare TextInput as Qt Quick draws it by default, with
// distance fields; prints the medians of the process's and the GUI thread's
// CPU time per key.
int runBare() {
    int argc = 1;
    char name[] = "bench_home";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QElapsedTimer firstFrame;
    firstFrame.start();
    engine.loadData("import QtQuick\nimport QtQuick.Window\n"
                    "Window { width: 1100; height: 720; visible: true\n"
                    "  TextInput { objectName: \"bare\"; width: 300; height: 30;\n"
                    "    renderType: TextInput.QtRendering } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    auto *bare = window ? window->findChild<QQuickItem *>(QStringLiteral("bare")) : nullptr;
    if (!bare)
        return 1;
    waitForFrame(window, firstFrame);
    pointAt(bare);
    const KeyCosts keys = typeAndErase(window, bare, typedSearch(),
                                       [bare] { return bare->property("text").toString(); });
    if (keys.process.isEmpty())
        return 1;
    std::printf("%.4f %.4f\n", median(keys.process), median(keys.guiThread));
    return 0;
}

int runOne(int count, const QString &theme) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    int argc = 1;
    char name[] = "bench_home";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    AppSettings::shared().setAppTheme(theme);
    FontService::shared().registerFonts();
    FontService::useDesktopTextRendering();
    SceneDrawing::drawWithoutDepthOrStencil();
    writeSampleLibrary(DataFolder::path() + QStringLiteral("/Maps"), count, homeDocument);

    MindMapStore &store = MindMapStore::shared();
    if (store.maps().size() != count) {
        std::fprintf(stderr, "store loaded %d of %d documents\n", int(store.maps().size()), count);
        return 1;
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QElapsedTimer firstFrame;
    firstFrame.start();
    engine.loadData("import QtQuick\nimport QtQuick.Window\nimport Quillory\n"
                    "Window { width: 1100; height: 720; visible: true; color: Theme.paper\n"
                    "  HomeView { objectName: \"home\"; anchors.fill: parent } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // The part spent before the first frame starts: the view's objects and
    // the window with its graphics driver.
    const double created = firstFrame.nsecsElapsed() / 1e6;
    const double first = waitForFrame(window, firstFrame);

    auto *homeView = window->findChild<QQuickItem *>(QStringLiteral("home"));
    auto *model = homeView->property("viewModel").value<HomeViewModel *>();
    auto *grid = window->findChild<QQuickItem *>(QStringLiteral("documentGrid"));
    auto *field = window->findChild<QQuickItem *>(QStringLiteral("searchField"));
    if (!model || !grid || !field)
        return 1;

    // A second after the screen came up, a person types the first key of a
    // search and goes on to "review p", then takes the "p" back.
    pointAt(field);
    field->forceActiveFocus();
    QElapsedTimer aSecond;
    aSecond.start();
    while (aSecond.elapsed() < 1000)
        nextFrame(window);
    const QString widened = QStringLiteral("review ");
    const QString narrow = widened + QLatin1Char('p');
    const KeyCost firstKey = timedKey(window, keyFor(narrow.at(0)), narrow.left(1));
    for (qsizetype i = 1; i < narrow.size(); ++i)
        timedKey(window, keyFor(narrow.at(i)), narrow.mid(i, 1));
    const int narrowCount = grid->property("count").toInt();
    const KeyCost widening = timedKey(window, Qt::Key_Backspace, QString());
    if (model->search() != widened) {
        std::fprintf(stderr, "the keys typed gave \"%s\"\n", qPrintable(model->search()));
        return 1;
    }
    const int wideCount = grid->property("count").toInt();
    for (qsizetype i = 0; i < widened.size(); ++i)
        timedKey(window, Qt::Key_Backspace, QString());
    if (!model->search().isEmpty())
        return 1;
    grid->setProperty("contentY", grid->property("originY"));

    // Scrolling: 200 steps of 40 points down the grid, a frame each, with
    // the pointer resting over the grid's middle.
    pointAt(grid);
    // The first card to lift under it makes the shadow's picture, once in
    // the process's life: timed on its own, before the scrolling.
    double firstLift = 0;
    for (int i = 0; i < 20; ++i)
        firstLift = std::max(firstLift, nextFrame(window));
    QList<double> frames;
    QList<double> frameCpu;
    const qreal step = 40;
    for (int i = 0; i < 200; ++i) {
        const double cpuBefore = processCpuMs();
        grid->setProperty("contentY", grid->property("contentY").toReal() + step);
        frames.append(nextFrame(window));
        frameCpu.append(processCpuMs() - cpuBefore);
    }

    // Typing and erasing a search, one keystroke at a time, with the
    // pointer where it was to click into the search field.
    pointAt(field);
    for (int i = 0; i < 20; ++i)
        nextFrame(window);
    // A frame that only draws the screen again: what a keystroke costs
    // beyond it is the search's own work.
    QList<double> idleCpu;
    for (int i = 0; i < 20; ++i) {
        const double before = processCpuMs();
        nextFrame(window);
        idleCpu.append(processCpuMs() - before);
    }
    const QString typed = typedSearch();
    QList<double> refilters;
    QList<double> refilterFrames;
    auto key = [&](const QString &text) {
        QElapsedTimer timer;
        timer.start();
        model->setSearch(text);
        refilters.append(timer.nsecsElapsed() / 1e6);
        refilterFrames.append(nextFrame(window));
    };
    for (int i = 1; i <= typed.size(); ++i)
        key(typed.left(i));
    for (int i = typed.size() - 1; i >= 0; --i)
        key(typed.left(i));

    // The same keys typed into the search field, then into a bare TextInput
    // in a process of its own. The bare TextInput is drawn as Qt Quick draws
    // a window by default: with a depth and a stencil buffer, which the
    // application's windows go without, and which Qt Quick decides once per
    // process.
    const KeyCosts searchKeys =
        typeAndErase(window, field, typed, [model] { return model->search(); });
    window->hide();
    if (searchKeys.process.isEmpty())
        return 1;
    QProcess bareRun;
    bareRun.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QSG_NO_DEPTH_BUFFER"));
    bareRun.setProcessEnvironment(environment);
    bareRun.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(bareArgument)});
    bareRun.waitForFinished(-1);
    const QList<QByteArray> bareMedians = bareRun.readAllStandardOutput().trimmed().split(' ');
    if (bareRun.exitCode() != 0 || bareMedians.size() != 2)
        return 1;
    const double bareCpu = bareMedians.at(0).toDouble();
    const double bareGuiThread = bareMedians.at(1).toDouble();
    const QList<double> &homeCpu = searchKeys.process;

    std::printf(
        "%6d documents, %-7s theme: first frame %.1f ms (window and view created after %.1f ms); "
        "scrolling median %.2f ms a frame "
        "(worst %.1f; process CPU median %.2f ms a frame; the first lift's slowest frame %.1f ms); "
        "refilter median %.2f ms (worst %.2f), "
        "frame after a keystroke "
        "median %.1f ms; process CPU per key typed median %.2f ms (worst %.1f) against %.2f ms "
        "for a bare TextInput (%.2fx), of it the GUI thread's %.2f ms against %.2f ms (%.2fx); a "
        "frame with nothing changed %.2f ms\n"
        "       first key %.1f ms (process CPU %.1f ms); widening backspace (%d to %d documents) "
        "%.1f ms (process CPU %.1f ms, %.2fx a bare TextInput's key)\n",
        count, qPrintable(theme), first, created, median(frames),
        *std::max_element(frames.begin(), frames.end()), median(frameCpu), firstLift,
        median(refilters), *std::max_element(refilters.begin(), refilters.end()),
        median(refilterFrames), median(homeCpu), *std::max_element(homeCpu.begin(), homeCpu.end()),
        bareCpu, bareCpu > 0 ? median(homeCpu) / bareCpu : 0.0, median(searchKeys.guiThread),
        bareGuiThread, bareGuiThread > 0 ? median(searchKeys.guiThread) / bareGuiThread : 0.0,
        median(idleCpu), firstKey.ms, firstKey.cpu, narrowCount, wideCount, widening.ms,
        widening.cpu, bareCpu > 0 ? widening.cpu / bareCpu : 0.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && QByteArray(argv[1]) == bareArgument)
        return runBare();
    if (argc > 1)
        return runOne(QString::fromLocal8Bit(argv[1]).toInt(),
                      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("vintage"));
    int result = 0;
    for (const auto &[count, theme] : {std::pair{"1000", "vintage"}, std::pair{"1000", "modern"},
                                       std::pair{"10000", "vintage"}}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(argv[0]),
                    {QString::fromLatin1(count), QString::fromLatin1(theme)});
        child.waitForFinished(-1);
        result |= child.exitCode();
    }
    return result;
}
